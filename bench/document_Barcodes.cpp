#include "document/FakeSurface.h"
#include "document/KXDBarcode.h"
#include "printengine/KXPPreview.h"
#include "support/BenchSupport.h"
#include "support/PdfRecording.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int LabelCount = 10000;
constexpr int LabelsAcross = 3;
constexpr int LabelsDown = 10;

// A serial Code 128 barcode on every label of 30-up address sheets: each
// label encodes its own number, as a print run does.
void RecordSerialBarcodes(TKXPPreview& Preview)
{
  TFakeSurface surface;
  TKXBarcode barcode(surface);
  barcode.SetObjectBounds(3, 3, 50, 15);
  barcode.SetbcType(7);
  barcode.SetDataGubun(TKXDataGubun::dgSerial);
  barcode.SetPrefixStr(QStringLiteral("LBL-"));
  barcode.SetPaddingZero(true);
  barcode.SetNumberWidth(8);
  barcode.StartPrint();
  Preview.SetPaperSize(Letter);
  for (int label = 0; label < LabelCount; ++label) {
    const int onSheet = label % (LabelsAcross * LabelsDown);
    if (label > 0 && onSheet == 0)
      Preview.NewPage();
    barcode.Print(Preview, 4.8L + (onSheet % LabelsAcross) * 69.9L, 12.7L + (onSheet / LabelsAcross) * 25.4L, 0, 0);
  }
}

void BM_RecordSerialCode128(benchmark::State& State)
{
  for (auto _ : State) {
    TKXPPreview preview;
    RecordSerialBarcodes(preview);
    benchmark::DoNotOptimize(preview.NumPages());
  }
  State.counters["symbols/s"] = benchmark::Counter(LabelCount, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_RecordSerialCode128)->Unit(benchmark::kMillisecond);

void BM_RecordSerialCode128AndWritePdf(benchmark::State& State)
{
  RecordAndWritePdf(State, LabelCount, "symbols/s", RecordSerialBarcodes);
}
BENCHMARK(BM_RecordSerialCode128AndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
