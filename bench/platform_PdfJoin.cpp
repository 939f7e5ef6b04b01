#include "platform/PdfJoiner.h"
#include "support/BenchSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

constexpr int PartCount = 100;
constexpr int PagesPerPart = 32;

// A part as a print job's worker writes it: pages of labels with text in two
// fonts, a picture and a frame, every third page landscape.
QString WritePart(const QTemporaryDir& Folder)
{
  const QString File = Folder.filePath(QStringLiteral("part.pdf"));
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(File);
  QImage Picture(120, 80, QImage::Format_RGB32);
  Picture.fill(Qt::darkGreen);
  QPainter Painter;
  for (int Page = 0; Page < PagesPerPart; ++Page) {
    Printer.setPageOrientation(Page % 3 == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (Painter.isActive())
      Printer.newPage();
    else
      Painter.begin(&Printer);
    for (int Label = 0; Label < 10; ++Label) {
      Painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
      Painter.drawText(300, 300 + Label * 500, QStringLiteral("Customer %1").arg(Page * 10 + Label));
      Painter.setFont(QFont(QStringLiteral("Liberation Serif"), 10));
      Painter.drawText(300, 500 + Label * 500, QStringLiteral("%1 Main Street").arg(Label + 1));
      Painter.drawRoundedRect(250, 150 + Label * 500, 2500, 450, 40, 40);
      Painter.drawImage(QRect(2000, 200 + Label * 500, 300, 200), Picture);
    }
  }
  return File;
}

int JoinParts(const QString& Out, const QStringList& Parts)
{
  QFile File(Out);
  File.open(QIODevice::WriteOnly | QIODevice::Truncate);
  TPdfJoiner Joiner(File);
  for (const QString& Part : Parts)
    Joiner.Append(Part);
  Joiner.End();
  return Joiner.Pages();
}

int PagesRead(const QString& Pdf)
{
  QPDF Reader;
  Reader.setSuppressWarnings(true);
  Reader.processFile(QFile::encodeName(Pdf).constData());
  return Reader.getWarnings().empty() ? int(QPDFPageDocumentHelper(Reader).getAllPages().size()) : -1;
}

// Joins PartCount parts of PagesPerPart pages each into one document, as the
// print job's own thread does while the workers write the parts.
void BM_JoinParts(benchmark::State& State)
{
  const QTemporaryDir Folder;
  const QStringList Parts(PartCount, WritePart(Folder));
  const QString Joined = Folder.filePath(QStringLiteral("joined.pdf"));
  JoinParts(Joined, Parts);
  if (PagesRead(Joined) != PartCount * PagesPerPart) {
    State.SkipWithError("the joined document does not read back with every page");
    return;
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(JoinParts(Joined, Parts));
  State.counters["pages"] = benchmark::Counter(PartCount * PagesPerPart, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["joined_MB"] = double(QFile(Joined).size()) / (1024.0 * 1024.0);
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_JoinParts)->Unit(benchmark::kMillisecond);

} // namespace
