#include "designer/page/KXDesignContainer.h"
#include "designer/print/KXDPrintDriver.h"
#include "designer/print/KXDSheetPipeline.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

// What a merge print to PDF costs in file size when its sheets are written
// side by side in segments and joined, against the same print on one thread:
// every font is to be embedded once either way.
namespace {

constexpr int LabelsPerSheet = 30;

QString Scratch()
{
  static QTemporaryDir Dir;
  return Dir.path();
}

QString RecordName(int Record)
{
  return QStringLiteral("Addressee%1").arg(Record);
}

QString RecordCode(int Record)
{
  return QStringLiteral("N%1").arg(Record, 9, 10, QLatin1Char('0'));
}

// Records with a name, a town and a code.
QString AddressList(int Count)
{
  const QString File = Scratch() + QStringLiteral("/Addresses%1.csv").arg(Count);
  QFile Out(File);
  Out.open(QIODevice::WriteOnly);
  QTextStream Text(&Out);
  Text << "Name,Town,Code\n";
  for (int Record = 1; Record <= Count; ++Record)
    Text << RecordName(Record) << ",Harbour Town " << Record % 113 << ',' << RecordCode(Record) << '\n';
  return File;
}

// The name centred over the town, both merged from the list, and the code as a Code 128 below.
QString AddressDesign(int Count)
{
  const QString File = Scratch() + QStringLiteral("/Addresses%1.vt9").arg(Count);
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    TKXDesigner Designer;
    Designer.Page().FollowStoredOrientation();
    Designer.Page().LabelFiles().StoreIn(Scratch() + QLatin1Char('/'));
    Designer.Page().LabelFiles().NumberPage(1);
    Designer.ApplySheetInfo(AddressStock());
    Designer.SetMixLblNo(1);
    Designer.SetPrinterOrientation(QPageLayout::Portrait);
    Designer.Page().NameLinkedData(AddressList(Count), QStringLiteral("Addresses%1#csv").arg(Count));
    const long double Left = 3;
    const long double Top = 2;
    for (const auto& [Field, Row] : {std::pair{"Name", 0}, {"Town", 1}}) {
      auto* Line = static_cast<TKXData*>(Designer.AdoptObject(std::make_unique<TKXData>(Designer.Page())));
      Line->SetObjectBounds(Left, Top + Row * 6, 58, 5.5L);
      Line->SetAlignment(taCenter);
      Line->SetDataField(QString::fromLatin1(Field));
    }
    auto* Code = static_cast<TKXBarcode*>(Designer.AdoptObject(std::make_unique<TKXBarcode>(Designer.Page())));
    Code->SetObjectBounds(Left, Top + 13, 45, 8);
    Code->SetbcType(7); // Code 128
    Code->SetbcBackgroundColor(clWhite);
    Code->SetDataGubun(TKXDataGubun::dgField);
    Code->SetDataField(QStringLiteral("Code"));
    QFile Out(File);
    Out.open(QIODevice::WriteOnly);
    DesignContainer::Write(Out, 1, false, QByteArrayLiteral("9.0.0"), [&](int, QIODevice& Device) {
      return Designer.Page().Files().WriteContainerRecord(Device);
    });
  });
  return File;
}

QString Output(const QString& Program, const QStringList& Arguments)
{
  QProcess Process;
  Process.start(Program, Arguments);
  Process.waitForFinished(300000);
  return QString::fromUtf8(Process.readAllStandardOutput());
}

// Prints the design of Count records to Pdf in a child process; Workers 0 is the one-thread print.
void PrintDesign(int Count, int Workers, const QString& Pdf)
{
  const QString Driving = Scratch() + QStringLiteral("/driving/");
  QDir().mkpath(Driving);
  ChildPeakMB([&] {
    TKXPrintDriver Driver(Driving);
    if (!Driver.Open(AddressDesign(Count)).isEmpty())
      return;
    Driver.SetSheetWorkers(Workers);
    TKXPrintOptions Options;
    Options.Mode = TKXPrintMode::Data;
    Driver.PrintToPdf(Pdf, Options);
  });
}

// What is wrong with the print of Count records, empty when nothing is: its
// sheet count, the names on its first and last sheets and their barcodes.
QString Fault(const QString& Pdf, int Count)
{
  const int Sheets = (Count + LabelsPerSheet - 1) / LabelsPerSheet;
  if (!Output(QStringLiteral("pdfinfo"), {Pdf})
           .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Sheets))))
    return QStringLiteral("%1 has not %2 pages").arg(Pdf).arg(Sheets);
  for (const auto& [Sheet, Record] : {std::pair{1, 1}, {Sheets, Count}}) {
    const QString Page = QString::number(Sheet);
    const QString Text =
        Output(QStringLiteral("pdftotext"), {QStringLiteral("-f"), Page, QStringLiteral("-l"), Page, Pdf, "-"});
    if (!Text.contains(RecordName(Record)) || !Text.contains(QStringLiteral("Harbour Town")))
      return QStringLiteral("sheet %1 does not read %2").arg(Sheet).arg(RecordName(Record));
    const QString Picture = Pdf + QStringLiteral("-sheet");
    Output(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), Page, QStringLiteral("-l"), Page, Pdf, Picture});
    if (!Output(QStringLiteral("zbarimg"), {QStringLiteral("-q"), Picture + QStringLiteral(".png")})
             .contains(QStringLiteral("CODE-128:") + RecordCode(Record)))
      return QStringLiteral("sheet %1 has no barcode of %2").arg(Sheet).arg(RecordCode(Record));
  }
  return {};
}

int EmbeddedFontCount(const QString& Pdf)
{
  return static_cast<int>(Output(QStringLiteral("pdffonts"), {Pdf}).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

// The print written in segments by every core's worker and joined, timed; the
// one-thread print of the same records is made once to compare sizes with.
void JoinedPdfAgainstOneThread(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const QString Joined = Scratch() + QStringLiteral("/joined.pdf");
  const QString OneThread = Scratch() + QStringLiteral("/one-thread.pdf");
  PrintDesign(Count, 0, OneThread);
  PrintDesign(Count, CoreSheetWorkers(), Joined);
  for (const QString& Pdf : {OneThread, Joined})
    if (const QString Wrong = Fault(Pdf, Count); !Wrong.isEmpty()) {
      State.SkipWithError(Wrong.toStdString().c_str());
      return;
    }
  for (auto _ : State)
    PrintDesign(Count, CoreSheetWorkers(), Joined);
  const double JoinedKB = static_cast<double>(QFileInfo(Joined).size()) / 1024;
  const double OneThreadKB = static_cast<double>(QFileInfo(OneThread).size()) / 1024;
  State.counters["joined KB"] = JoinedKB;
  State.counters["one-thread KB"] = OneThreadKB;
  State.counters["joined/one-thread"] = JoinedKB / OneThreadKB;
  State.counters["joined fonts"] = EmbeddedFontCount(Joined);
  State.counters["one-thread fonts"] = EmbeddedFontCount(OneThread);
  State.counters["workers"] = CoreSheetWorkers();
}
BENCHMARK(JoinedPdfAgainstOneThread)
    ->ArgNames({"records"})
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
