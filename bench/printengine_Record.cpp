#include "printengine/KXPPreview.h"
#include "support/BenchSupport.h"
#include "support/PdfRecording.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int LabelCount = 10000;
constexpr int LabelsAcross = 3;
constexpr int LabelsDown = 10;

// An address sheet of 30 labels (66.7 x 25.4 mm) on US letter paper.
void RecordLabels(TKXPPreview& Preview)
{
  Preview.SetPaperSize(Letter);
  TKXPCanvas& canvas = Preview.Canvas();
  canvas.Font().Size = 9;
  canvas.PenWidth = 0.2L;
  const TKXPClipInfo none;
  for (int label = 0; label < LabelCount; ++label) {
    const int onSheet = label % (LabelsAcross * LabelsDown);
    if (label > 0 && onSheet == 0)
      Preview.NewPage();
    const long double left = 4.8L + (onSheet % LabelsAcross) * 69.9L;
    const long double top = 12.7L + (onSheet / LabelsAcross) * 25.4L;
    canvas.Brush().Style = bsClear;
    canvas.Rectangle(left, top, left + 66.7L, top + 25.4L, KXPMillimeters);
    canvas.TextBox(left + 3, top + 2, left + 63, 0,
                   QString("Customer %1\n%2 Harbour Road\nPort Vale 3%3").arg(label).arg(label % 500).arg(label % 97),
                   taLeftJustify, tlTop, true, true, true, 0, 0, KXPMillimeters, none, none, kxpfsNone);
    canvas.Line(left + 3, top + 15, left + 63, top + 15, KXPMillimeters);
    canvas.ZipBarCode(left + 3, top + 18, left + 63, top + 22, QString("%1").arg(label, 12, 10, QChar('0')), clBlack,
                      clWhite, true, none, none);
  }
}

void BM_RecordLabels(benchmark::State& State)
{
  for (auto _ : State) {
    TKXPPreview preview;
    RecordLabels(preview);
    benchmark::DoNotOptimize(preview.NumPages());
  }
  State.counters["labels/s"] = benchmark::Counter(LabelCount, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_RecordLabels)->Unit(benchmark::kMillisecond);

void BM_RecordLabelsAndWritePdf(benchmark::State& State)
{
  RecordAndWritePdf(State, LabelCount, "labels/s", RecordLabels);
}
BENCHMARK(BM_RecordLabelsAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
