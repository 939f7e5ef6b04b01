#pragma once

#include "printengine/KXPSharedTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the merge-print benchmarks share: a data file written fast, a design of
// merged lines and a barcode on the 30-up address stock, the print of that
// design to PDF in a child process, and what the PDF tools read back from it.

constexpr int LabelsPerAddressSheet = 30;

// Writes Header and the lines of records 1 .. Count to File through one
// buffer, each line appended by AppendRecord; a million records take seconds.
void WriteRecords(const QString& File, const QByteArray& Header, int Count,
                  const std::function<void(QByteArray& Line, int Record)>& AppendRecord);

// A text line of each label merged from Field, its top below the label's.
struct TMergedLine {
  const char* Field;
  long double TopMM;
  long double WidthMM;
  long double HeightMM;
  TAlignment Alignment;
};

// A Code 128 of each label merged from Field.
struct TMergedCode {
  const char* Field;
  long double TopMM;
  long double WidthMM;
  long double HeightMM;
};

// One page of the address stock linked to Table of DataFile, the lines and
// the code 3 mm from each label's left edge, its files kept in Folder; the
// lines in the font family Family where one is given.
void WriteMergeDesign(const QString& DesignFile, const QString& Folder, const QString& DataFile, const QString& Table,
                      const std::vector<TMergedLine>& Lines, const TMergedCode& Code, const QString& Family = {});

// A merge of every record of Design into Pdf through the print driver, as the
// print window's Print does, in a program of its own started for it. Workers
// 0 prints on the calling thread alone. The print's processor time counts
// every thread's, user and system; the time after the last sheet is laid out
// is what writing the PDF adds once the layout is done. The calling thread's
// processor time is the serial stage (reading records and writing the
// document, and with no workers everything); each worker's is its own
// thread's up to the last sheet it laid out. Beside the print's own figures
// stand the whole program's: its processor time from start to end (loading
// the libraries and fonts, opening the design and its data, printing,
// ending) and its peak memory; the print's peak is the most the program held
// while it printed, the open peak the most before. SheetsPerPart, when not
// 0, sets how many sheets each part of the PDF holds. OtherProgram, when given,
// is another build of the benchmark program that prints in this one's place.
struct TChildPrint {
  bool Opened = false;
  double OpenSeconds = 0;
  double PrintSeconds = 0;
  double PrintCpuSeconds = 0;
  double AfterLayoutSeconds = 0;
  double SerialCpuSeconds = 0;
  std::vector<double> WorkerCpuSeconds;
  double ProcessCpuSeconds = 0;
  double ProcessSeconds = 0;
  double OpenPeakMB = 0;
  double PrintPeakMB = 0;
  double PeakMB = 0;
};
TChildPrint PrintInChild(const QString& Design, int Workers, const QString& Pdf, const QString& Folder,
                         int SheetsPerPart = 0, const QString& OtherProgram = {});

// The processor time of every thread of this process so far, user and system.
double ProcessCpuSeconds();
// The processor time of the calling thread so far.
double ThreadCpuSeconds();

// What Program writes to its standard output.
QString ProgramOutput(const QString& Program, const QStringList& Arguments);

int PdfPageCount(const QString& Pdf);

// The symbols zbarimg reads on page Page of Pdf, sorted.
QStringList PageBarcodes(const QString& Pdf, int Page);
