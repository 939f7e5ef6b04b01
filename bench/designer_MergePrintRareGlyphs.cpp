#include "support/MergePrinting.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

// What a few labels whose names carry a character only a CFF font has (a
// musical sign past U+FFFF, in Unifont Upper alone) add to a merge print to
// PDF: one label in RareEvery, against the same print without them.
namespace {

constexpr int RareEvery = 300;
constexpr int OneThread = 0;

QString Scratch()
{
  static QTemporaryDir Dir;
  return Dir.path();
}

const QString& RareSign()
{
  static const QString Sign = QString::fromUcs4(U"\U0001D11E", 1);
  return Sign;
}

bool Rare(int Record, bool WithRare)
{
  return WithRare && Record % RareEvery == 0;
}

QString RecordName(int Record, bool WithRare)
{
  return QStringLiteral("Addressee%1").arg(Record) +
         (Rare(Record, WithRare) ? QStringLiteral(" ") + RareSign() : QString());
}

QString AddressDesign(int Count, bool WithRare)
{
  const QString Name = QStringLiteral("Rare%1-%2").arg(Count).arg(WithRare);
  const QString Design = Scratch() + QLatin1Char('/') + Name + QStringLiteral(".vt9");
  if (QFile::exists(Design))
    return Design;
  const QString List = Scratch() + QLatin1Char('/') + Name + QStringLiteral(".csv");
  WriteRecords(List, "Name,Town,Code\n", Count, [WithRare](QByteArray& Line, int Record) {
    Line += RecordName(Record, WithRare).toUtf8() + ",Harbour Town " + QByteArray::number(Record % 113) + ",N" +
            QByteArray::number(Record) + '\n';
  });
  WriteMergeDesign(Design, Scratch(), List, Name + QStringLiteral("#csv"),
                   {{"Name", 2, 58, 5.5L, taCenter}, {"Town", 8, 58, 5.5L, taCenter}}, {"Code", 15, 45, 8});
  return Design;
}

// What is wrong with the print of Count records, empty when nothing is: its
// sheet count, the names on the sheets of its first and its rare labels,
// and any font listed more than once.
QString Fault(const QString& Pdf, int Count, bool WithRare)
{
  const int Sheets = (Count + LabelsPerAddressSheet - 1) / LabelsPerAddressSheet;
  if (PdfPageCount(Pdf) != Sheets)
    return QStringLiteral("%1 has not %2 pages").arg(Pdf).arg(Sheets);
  for (const int Record : {1, RareEvery, Count - Count % RareEvery}) {
    const QString Page = QString::number((Record - 1) / LabelsPerAddressSheet + 1);
    const QString Text = ProgramOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), Page,
                                        QStringLiteral("-l"), Page, Pdf, QStringLiteral("-")});
    if (!Text.contains(RecordName(Record, WithRare)))
      return QStringLiteral("sheet %1 does not read %2").arg(Page, RecordName(Record, WithRare));
  }
  // pdffonts: two heading lines, then a font a line, its name first (a subset's after its tag).
  std::set<QString> Fonts;
  const QStringList Lines = ProgramOutput(QStringLiteral("pdffonts"), {Pdf}).split('\n', Qt::SkipEmptyParts);
  static const QRegularExpression SubsetTag(QStringLiteral("^[A-Z]{6}\\+"));
  for (const QString& Line : Lines.mid(2)) {
    const QString Font = Line.section(QLatin1Char(' '), 0, 0).remove(SubsetTag);
    if (!Fonts.insert(Font).second)
      return QStringLiteral("%1 lists %2 more than once").arg(Pdf, Font);
  }
  const bool Signed = Fonts.count(QStringLiteral("UnifontUpper")) > 0;
  if (Signed != WithRare)
    return QStringLiteral("%1 %2 Unifont Upper").arg(Pdf, WithRare ? "lacks" : "holds");
  return {};
}

// The print of Count records with a rare label in every RareEvery on one
// thread, timed; beside it the least processor and wall time of a few runs
// of it over those of the same print without them, taken in turns.
void RareCffCharacterToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  const QString With = Scratch() + QStringLiteral("/with-rare.pdf");
  const QString Without = Scratch() + QStringLiteral("/without-rare.pdf");
  const QString WithDesign = AddressDesign(Count, true);
  const QString WithoutDesign = AddressDesign(Count, false);
  PrintInChild(WithoutDesign, OneThread, Without, Scratch());
  TChildPrint Print = PrintInChild(WithDesign, OneThread, With, Scratch());
  for (const auto& [Pdf, WithRare] : {std::pair{With, true}, {Without, false}})
    if (const QString Wrong = Fault(Pdf, Count, WithRare); !Wrong.isEmpty()) {
      State.SkipWithError(Wrong.toStdString().c_str());
      return;
    }
  for (auto _ : State) {
    Print = PrintInChild(WithDesign, OneThread, With, Scratch());
    State.SetIterationTime(Print.PrintSeconds);
  }
  // Processor time on a shared machine moves by a third from run to run:
  // each side is the least of a few runs, taken in turns.
  constexpr int RunsEach = 3;
  std::vector<TChildPrint> Withs{Print};
  std::vector<TChildPrint> Withouts;
  for (int Run = 0; Run < RunsEach; ++Run) {
    Withouts.push_back(PrintInChild(WithoutDesign, OneThread, Without, Scratch()));
    if (Run + 1 < RunsEach)
      Withs.push_back(PrintInChild(WithDesign, OneThread, With, Scratch()));
  }
  const auto Least = [](const std::vector<TChildPrint>& Runs, double TChildPrint::*Figure) {
    double Fewest = Runs.front().*Figure;
    for (const TChildPrint& Run : Runs)
      Fewest = std::min(Fewest, Run.*Figure);
    return Fewest;
  };
  for (const auto& [Name, Figure] : {std::pair{"CPU / without", &TChildPrint::PrintCpuSeconds},
                                     {"wall / without", &TChildPrint::PrintSeconds},
                                     {"peak MB / without", &TChildPrint::PrintPeakMB}})
    State.counters[Name] = Least(Withs, Figure) / Least(Withouts, Figure);
  State.counters["rare labels"] = Count / RareEvery;
}
BENCHMARK(RareCffCharacterToPdf)
    ->ArgNames({"records"})
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
