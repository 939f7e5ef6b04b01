#include "printengine/KXPPrintJob.h"

#include "platform/Exceptions.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <typeinfo>

// The PDF file a job's printer writes, under a name of its own beside the
// chosen one until the job commits it: on the same disk, so that taking the
// chosen name replaces any file of that name in one step.
class TKXPPrintJob::TPdfFileOutput {
public:
  // None when the printer writes no PDF file of its own; a device of a kind
  // of its own may take sheets its own way and is left alone.
  static std::unique_ptr<TPdfFileOutput> For(QPrinter& Device)
  {
    if (typeid(Device) != typeid(QPrinter) || Device.outputFormat() != QPrinter::PdfFormat ||
        Device.outputFileName().isEmpty())
      return nullptr;
    return std::unique_ptr<TPdfFileOutput>(new TPdfFileOutput(Device));
  }

  // The printer gets its chosen name back; a file not committed goes.
  ~TPdfFileOutput()
  {
    FDevice.setOutputFileName(FChosen);
    if (!FCommitted)
      QFile::remove(FWritten);
  }
  TPdfFileOutput(const TPdfFileOutput&) = delete;
  TPdfFileOutput& operator=(const TPdfFileOutput&) = delete;

  // The written file takes the chosen name; raises EKXError when it cannot.
  void Commit()
  {
    if (std::rename(QFile::encodeName(FWritten).constData(), QFile::encodeName(FChosen).constData()) != 0)
      throw EKXError(QStringLiteral("The PDF file could not be written as %1: %2")
                         .arg(FChosen, QString::fromLocal8Bit(std::strerror(errno))));
    FCommitted = true;
  }

private:
  // Names drawn at random meet a file of the same name this often at most.
  static constexpr int MostAttempts = 16;

  explicit TPdfFileOutput(QPrinter& Device) : FDevice(Device), FChosen(Device.outputFileName())
  {
    const QFileInfo Chosen(FChosen);
    // Made new here, with the permissions any new file of the user's gets.
    for (int Attempt = 1; FWritten.isEmpty(); ++Attempt) {
      const QString Name =
          Chosen.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(Chosen.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
      QFile Reserved(Name);
      if (Reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FWritten = Name;
      else if (!QFile::exists(Name) || Attempt == MostAttempts)
        throw EKXError(QStringLiteral("The PDF file could not be written in %1: %2")
                           .arg(Chosen.absolutePath(), Reserved.errorString()));
    }
    FDevice.setOutputFileName(FWritten);
  }

  QPrinter& FDevice;
  QString FChosen;
  QString FWritten;
  bool FCommitted = false;
};

TKXPPrintJob::TKXPPrintJob(TKXPPrinter& Printer, const QString& Title)
    : FPrinter(Printer), FWriter(Printer, Title), FPdfFile(TPdfFileOutput::For(Printer.Device()))
{
}

TKXPPrintJob::~TKXPPrintJob()
{
  Stop();
}

int TKXPPrintJob::PixelsPerInch() const
{
  return FPrinter.PixelsPerInchX();
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview, int First, int Last)
{
  for (int Page = First; Page <= Last; ++Page)
    FWriter.Send(Preview, Page);
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview)
{
  AddPages(Preview, 1, Preview.NumPages());
}

void TKXPPrintJob::EndDocument(bool Deliver)
{
  FFinished = true;
  if (Deliver)
    FWriter.End();
  else
    FWriter.Abort();
}

void TKXPPrintJob::Finish()
{
  if (FFinished)
    return;
  EndDocument(true);
  if (FPdfFile) {
    // A job that sent nothing made no document: there is no file to put in place.
    if (FWriter.Sheets() > 0)
      FPdfFile->Commit();
    FPdfFile.reset();
  }
}

void TKXPPrintJob::Stop()
{
  if (FFinished)
    return;
  try {
    EndDocument(false);
  } catch (...) {
    // What was sent is given up whatever ending it raised.
  }
  FPdfFile.reset();
}
