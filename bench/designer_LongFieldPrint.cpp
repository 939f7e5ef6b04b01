#include "designer/print/KXDSheetPipeline.h"
#include "support/BenchSupport.h"
#include "support/MailingMerge.h"
#include "support/MergePrinting.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

constexpr int OneThread = 0;
constexpr int EveryCore = -1;
constexpr qsizetype Megabyte = 1 << 20;

enum TFill { OneWord, Words };

const char* FillName(TFill Fill)
{
  return Fill == OneWord ? "OneWord" : "Words";
}

// A megabyte of one letter, or of words with spaces between them.
QByteArray LongText(TFill Fill)
{
  if (Fill == OneWord)
    return QByteArray(Megabyte, 'x');
  QByteArray Text;
  Text.reserve(Megabyte + 16);
  while (Text.size() < Megabyte)
    Text += "harbour road ";
  return Text;
}

// One record whose name holds a megabyte of Fill, merged into a 60 x 10 mm
// field text of the address label beside a Code 128 of its number; its
// files are written once, in a child process.
QString LongFieldDesign(TFill Fill)
{
  const QString File = MergeFolder() + QStringLiteral("/LongField%1.vt9").arg(QLatin1String(FillName(Fill)));
  if (QFile::exists(File))
    return File;
  ChildPeakMB([&] {
    const QString Data = MergeFolder() + QStringLiteral("/LongField%1.csv").arg(QLatin1String(FillName(Fill)));
    WriteRecords(Data, "Name,Customer\n", 1, [&](QByteArray& Line, int) { Line += LongText(Fill) + ",C00000001\n"; });
    WriteMergeDesign(File, MergeFolder(), Data, QStringLiteral("LongField%1#csv").arg(QLatin1String(FillName(Fill))),
                     {{"Name", 1.5L, 60, 10, taLeftJustify}}, {"Customer", 18, 40, 6});
  });
  return File;
}

// What is wrong with the PDF of the long record, empty when nothing is: one
// sheet, the code decoded, and of the name only the first lines its box
// shows, each a line's worth of its text.
QString CheckLongFieldPdf(const QString& Pdf, TFill Fill)
{
  if (PdfPageCount(Pdf) != 1)
    return QStringLiteral("not one sheet");
  if (PageBarcodes(Pdf, 1) != QStringList{QStringLiteral("CODE-128:C00000001")})
    return QStringLiteral("the code does not read back");
  const QStringList Printed = ProgramOutput(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")})
                                  .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  // A 10 mm box of ten-point lines shows two of them whole and the top of a
  // third, cut at the box as the screen cuts it.
  constexpr int MostLines = 3;
  if (Fill == OneWord) {
    static const QRegularExpression Line(QStringLiteral("^x{20,80}$"));
    if (Printed.isEmpty() || Printed.size() > MostLines || Printed.filter(Line).size() != Printed.size())
      return QStringLiteral("the lines of x printed: ") + Printed.join(' ').left(300);
    return {};
  }
  constexpr int MostWordsPerLine = 6;
  if (Printed.isEmpty() || Printed.size() > MostLines * MostWordsPerLine)
    return QStringLiteral("the words printed: ") + Printed.join(' ').left(300);
  for (qsizetype i = 0; i < Printed.size(); ++i)
    if (Printed.at(i) != (i % 2 == 0 ? QStringLiteral("harbour") : QStringLiteral("road")))
      return QStringLiteral("the words printed: ") + Printed.join(' ').left(300);
  return {};
}

// A record of a megabyte merged into a PDF through the print driver, as the
// print window's Print does, in a process of its own: wrapping shapes each
// letter a bounded number of times, the caches of shaped lines hold what
// their bytes allow, and the lines the box cannot show are cut as the page
// cuts them.
void LongFieldToPdf(benchmark::State& State)
{
  const auto Fill = static_cast<TFill>(State.range(0));
  const int Workers = State.range(1) == EveryCore ? CoreSheetWorkers() : static_cast<int>(State.range(1));
  const QString Design = LongFieldDesign(Fill);
  const QString Pdf = MergeFolder() + QStringLiteral("/longfield.pdf");
  if (!PrintInChild(Design, Workers, Pdf, MergeFolder()).Opened) {
    State.SkipWithError("the design or its data could not be opened");
    return;
  }
  if (const QString Wrong = CheckLongFieldPdf(Pdf, Fill); !Wrong.isEmpty()) {
    const std::string Reason = Wrong.toStdString();
    State.SkipWithError(Reason.c_str());
    return;
  }
  TChildPrint Print;
  for (auto _ : State) {
    Print = PrintInChild(Design, Workers, Pdf, MergeFolder());
    State.SetIterationTime(Print.OpenSeconds + Print.PrintSeconds);
  }
  constexpr double TargetSeconds = 2;
  constexpr double TargetMB = 200;
  State.counters["workers"] = Workers;
  State.counters["open s"] = Print.OpenSeconds;
  State.counters["print s"] = Print.PrintSeconds;
  State.counters["print CPU s"] = Print.PrintCpuSeconds;
  State.counters["peak MB"] = Print.PeakMB;
  State.counters["target s"] = TargetSeconds;
  State.counters["target MB"] = TargetMB;
  if (Print.OpenSeconds + Print.PrintSeconds > TargetSeconds)
    State.SetLabel("over the time target");
  else if (Print.PeakMB > TargetMB)
    State.SetLabel("over the memory target");
}
BENCHMARK(LongFieldToPdf)
    ->ArgNames({"words", "workers"})
    ->ArgsProduct({{OneWord, Words}, {OneThread, EveryCore}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
