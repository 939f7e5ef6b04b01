#include "platform/PictureLoader.h"
#include "platform/metafile/MetafilePlayer.h"
#include "support/BenchSupport.h"
#include "support/CostlyMetafiles.h"
#include "support/EmfFiles.h"
#include "support/FarMappedMetafiles.h"
#include "support/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace EmfFiles;

constexpr int WidthPx = 800;
constexpr int HeightPx = 600;

// About 1 MB of an enhanced metafile as drawing programs write them: pens
// and brushes made and chosen, shapes, polygons and curves of 16-bit
// points, a path, advanced text and now and then a small bitmap.
QByteArray MegabyteMetafile()
{
  TEmfBuilder Builder;
  Builder.CreateFont(3, -14, 400, QStringLiteral("Liberation Sans")).Select(3).SetBkMode(1);
  const QImage Tile = PictureFiles::Quadrants(16, 16);
  QByteArray File;
  for (int i = 0; File.size() < 1024 * 1024; ++i) {
    const int x = (i * 37) % WidthPx;
    const int y = (i * 53) % HeightPx;
    if (i % 50 == 0)
      Builder.CreatePen(1, 0, 1 + i % 3, WmfFiles::ColorRef(i % 256, 0, 0))
          .CreateBrush(2, 0, WmfFiles::ColorRef(0, i % 256, 128))
          .Select(1)
          .Select(2);
    Builder.Rectangle(x, y, x + 30, y + 20).Ellipse(x + 5, y + 5, x + 25, y + 15);
    QList<QPoint> Star;
    for (int p = 0; p < 20; ++p)
      Star << QPoint(x + (p * 7) % 40, y + (p * 11) % 40);
    Builder.Poly(86, Star).Poly(85, {{x, y}, {x + 10, y - 20}, {x + 30, y + 20}, {x + 40, y}});
    Builder.BeginPath().MoveTo(x, y).LineTo(x + 20, y).LineTo(x, y + 20).CloseFigure().EndPath().FillPath();
    Builder.TextOut(x, y, QStringLiteral("Label %1").arg(i), 7);
    if (i % 200 == 0)
      Builder.StretchDIBits(QRect(x, y, 32, 32), Tile);
    if (i % 100 == 0)
      File = Builder.File(QRect(0, 0, WidthPx * 2540 / 96, HeightPx * 2540 / 96), 8);
  }
  return File;
}

// Made once, and drawn once before any timing: the first drawing loads the
// fonts and fills the glyph caches, which the program does once per run.
const QByteArray& Metafile()
{
  static const QByteArray Bytes = [] {
    const QByteArray Made = MegabyteMetafile();
    DecodePicture(Made);
    return Made;
  }();
  return Bytes;
}

// What inserting the picture costs: its vectors recorded and its pixels drawn.
void BM_DecodeMegabyteMetafile(benchmark::State& State)
{
  const QByteArray& Bytes = Metafile();
  for (auto _ : State)
    benchmark::DoNotOptimize(DecodePicture(Bytes).Width());
  State.SetBytesProcessed(State.iterations() * Metafile().size());
}
BENCHMARK(BM_DecodeMegabyteMetafile)->Unit(benchmark::kMillisecond);

// Onto the page's pixels, without smoothing (argument 0) or with it (1).
void BM_PlayMegabyteMetafileAtZoom100(benchmark::State& State)
{
  const TMetafile Picture(Metafile());
  QImage Page(WidthPx, HeightPx, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    Page.fill(Qt::white);
    QPainter Painter(&Page);
    Painter.setRenderHint(QPainter::Antialiasing, State.range(0) != 0);
    Picture.Play(Painter, QRectF(0, 0, WidthPx, HeightPx));
  }
  State.SetBytesProcessed(State.iterations() * Metafile().size());
}
BENCHMARK(BM_PlayMegabyteMetafileAtZoom100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Recorded as the vectors pages and paper replay.
void BM_RecordMegabyteMetafileAsVectors(benchmark::State& State)
{
  const TMetafile Picture(Metafile());
  for (auto _ : State) {
    QPicture Vectors;
    QPainter Painter(&Vectors);
    Picture.Play(Painter, QRectF(0, 0, WidthPx, HeightPx));
    Painter.end();
    benchmark::DoNotOptimize(Vectors.size());
  }
  State.SetBytesProcessed(State.iterations() * Metafile().size());
}
BENCHMARK(BM_RecordMegabyteMetafileAsVectors)->Unit(benchmark::kMillisecond);

// Onto a PDF page at 600 dpi, as paper gets it: vectors all the way.
void BM_PlayMegabyteMetafileIntoA600DpiPage(benchmark::State& State)
{
  const TMetafile Picture(Metafile());
  for (auto _ : State) {
    QBuffer Pdf;
    Pdf.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Pdf);
    Writer.setResolution(600);
    QPainter Painter(&Writer);
    Picture.Play(Painter, QRectF(0, 0, WidthPx * 600 / 96, HeightPx * 600 / 96));
    Painter.end();
    benchmark::DoNotOptimize(Pdf.size());
  }
  State.SetBytesProcessed(State.iterations() * Metafile().size());
}
BENCHMARK(BM_PlayMegabyteMetafileIntoA600DpiPage)->Unit(benchmark::kMillisecond);

// Pictures of 1000 pixels square, whose shapes reach 3 million pixels past
// them: drawn whole, the poly-polygon took seconds.
constexpr int FarPicturePixels = 1000;

const QList<FarMappedMetafiles::TCase>& FarCases()
{
  static const QList<FarMappedMetafiles::TCase> Cases = FarMappedMetafiles::Cases(FarPicturePixels);
  return Cases;
}

// Whether Image shows Pixels of a picture drawn Scale times its size.
bool ShowsItsPixels(const QImage& Image, const QList<MetafilePixels::TPixel>& Pixels, int Scale = 1)
{
  const auto Near = [](int a, int b) { return std::abs(a - b) <= 2; };
  for (const MetafilePixels::TPixel& Pixel : Pixels) {
    const QRgb Got = Image.pixel(Pixel.At * Scale);
    if (qAlpha(Got) != qAlpha(Pixel.Want) ||
        (qAlpha(Pixel.Want) == 255 && !(Near(qRed(Got), qRed(Pixel.Want)) && Near(qGreen(Got), qGreen(Pixel.Want)) &&
                                        Near(qBlue(Got), qBlue(Pixel.Want)))))
      return false;
  }
  return true;
}

// A small file whose shapes reach far past the picture, loaded as a picture
// is for a design: its vectors recorded and its pixels drawn.
void BM_LoadFarMappedMetafile(benchmark::State& State)
{
  const FarMappedMetafiles::TCase& Case = FarCases()[State.range(0)];
  State.SetLabel(Case.Name.toStdString());
  if (!ShowsItsPixels(DecodePicture(Case.Far).Image(), Case.Pixels)) {
    State.SkipWithError("the picture does not show what its shapes draw");
    return;
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(DecodePicture(Case.Far).Width());
}
BENCHMARK(BM_LoadFarMappedMetafile)->DenseRange(0, int(FarCases().size()) - 1)->Unit(benchmark::kMillisecond);

// Small files whose records cost far more than their bytes: strokes passing
// over the picture again and again, glyphs stacked on one spot, clips of
// many overlapping rectangles or many points, gradient shapes, fonts of
// many writing systems, raster operations, a large embedded bitmap. Each is
// loaded as a picture, at 300 bytes (argument 0), 4 KB (1) and 64 KB (2);
// its marker drawn before the costly records must show, and its peak
// memory is counted in a process of its own.
constexpr int CostlySizes[] = {300, 4 * 1024, 64 * 1024};

const QList<CostlyMetafiles::TCase>& CostlyCases(int Size)
{
  static const QList<CostlyMetafiles::TCase> Tiny = CostlyMetafiles::Cases(CostlySizes[0]);
  static const QList<CostlyMetafiles::TCase> Small = CostlyMetafiles::Cases(CostlySizes[1]);
  static const QList<CostlyMetafiles::TCase> Large = CostlyMetafiles::Cases(CostlySizes[2]);
  return Size == 0 ? Tiny : Size == 1 ? Small : Large;
}

void BM_LoadCostlyMetafile(benchmark::State& State)
{
  const CostlyMetafiles::TCase& Case = CostlyCases(int(State.range(1)))[State.range(0)];
  State.SetLabel(QStringLiteral("%1, %2 bytes").arg(Case.Name).arg(Case.File.size()).toStdString());
  if (!ShowsItsPixels(DecodePicture(Case.File).Image(), Case.Pixels)) {
    State.SkipWithError("the picture does not show what was drawn before its costly records");
    return;
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(DecodePicture(Case.File).Width());
  State.counters["peak_MB"] = ChildPeakMB([&] { DecodePicture(Case.File); });
}
BENCHMARK(BM_LoadCostlyMetafile)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(CostlyCases(0).size()) - 1, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Each costly file's recording played as a design page shows it zoomed to
// a page's size, 3000 pixels square and smoothed, as a window's worker draws
// it: the recording keeps the budget's choices of the picture's own size,
// which must hold at this size too. Its marker must show before it is timed.
// A recording played as a window's worker draws a picture zoomed to a
// page's size: 3000 pixels square, smoothed.
constexpr int PageSide = 3000;

QImage PlayedAtPageSize(const QPicture& Vectors)
{
  QImage Page(PageSide, PageSide, QImage::Format_ARGB32_Premultiplied);
  Page.fill(Qt::transparent);
  QPainter Painter(&Page);
  Painter.setRenderHint(QPainter::Antialiasing);
  DrawVectorsInto(Painter, QRectF(0, 0, PageSide, PageSide), Vectors);
  Painter.end();
  return Page;
}

void BM_PlayCostlyMetafileAtPageSize(benchmark::State& State)
{
  const CostlyMetafiles::TCase& Case = CostlyCases(int(State.range(1)))[State.range(0)];
  State.SetLabel(QStringLiteral("%1, %2 bytes").arg(Case.Name).arg(Case.File.size()).toStdString());
  const TPicture Picture = DecodePicture(Case.File);
  const auto Played = [&] { return PlayedAtPageSize(*Picture.Vector()); };
  if (!ShowsItsPixels(Played(), Case.Pixels, PageSide / CostlyMetafiles::PicturePixels)) {
    State.SkipWithError("the recording does not show what was drawn before its costly records");
    return;
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(Played().width());
}
BENCHMARK(BM_PlayCostlyMetafileAtPageSize)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(CostlyCases(0).size()) - 1, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The metafile fuzz target's seeds, the files its runs found slow among
// them, each drawn at a page's size as a window's worker draws it: a small
// picture zoomed that far covers each of its pixels thousands of times.
const QStringList& SeedFiles()
{
  static const QStringList Files = QDir(QStringLiteral(VM_METAFILE_SEEDS)).entryList(QDir::Files, QDir::Name);
  return Files;
}

// Whether Image holds any pixel that is not transparent.
bool HasInk(const QImage& Image)
{
  for (int y = 0; y < Image.height(); ++y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = 0; x < Image.width(); ++x)
      if (qAlpha(Row[x]) != 0)
        return true;
  }
  return false;
}

void BM_PlayFuzzSeedAtPageSize(benchmark::State& State)
{
  const QString Name = SeedFiles().value(int(State.range(0)));
  State.SetLabel(Name.toStdString());
  QFile File(QDir(QStringLiteral(VM_METAFILE_SEEDS)).filePath(Name));
  if (!File.open(QIODevice::ReadOnly)) {
    State.SkipWithError("the seed cannot be read");
    return;
  }
  TPicture Picture;
  try {
    Picture = DecodePicture(File.readAll());
  } catch (const EPictureError&) {
    State.SkipWithError("the seed is no picture the loader takes");
    return;
  }
  if (!Picture.Vector()) {
    State.SkipWithError("the seed is no metafile");
    return;
  }
  const auto Played = [&] { return PlayedAtPageSize(*Picture.Vector()); };
  // A seed whose picture shows ink shows it at a page's size too.
  if (HasInk(Picture.Image()) != HasInk(Played())) {
    State.SkipWithError("the recording does not show what the picture's pixels show");
    return;
  }
  for (auto _ : State)
    benchmark::DoNotOptimize(Played().width());
}
BENCHMARK(BM_PlayFuzzSeedAtPageSize)->DenseRange(0, int(SeedFiles().size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace
