#include "designer/KXDPageModel.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "printengine/KXPPreview.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int LabelCount = 10000;
constexpr int LabelsAcross = 3;
constexpr int LabelsDown = 10;

// The 30-up address sheet printed label by label from a page holding a
// three-line address text and a serial text, each label recorded through the
// objects' own Print as the print walk does.
void BM_PrintTextLabels(benchmark::State& State)
{
  TKXPageModel Page;
  Page.SetLabelGeometry({0, 0, 66.7L, 25.4L}, {});
  TKXLabel Address(Page);
  Address.SetObjectBounds(3, 2, 60, 14);
  Address.SetCaption(QStringLiteral("홍길동 Customer\n12 Harbour Road\nPort Vale 3071"));
  TKXFxLabel Serial(Page);
  Serial.SetObjectBounds(3, 18, 60, 5);
  Serial.SetTokenStr(QStringLiteral("No.{SERIALNO} {DATE:2}"));
  Serial.SetNumberWidth(6);
  for (auto _ : State) {
    TKXPPreview Preview;
    Preview.SetPaperSize(Letter);
    Serial.StartPrint();
    for (int Label = 0; Label < LabelCount; ++Label) {
      const int OnSheet = Label % (LabelsAcross * LabelsDown);
      if (Label > 0 && OnSheet == 0)
        Preview.NewPage();
      const long double Left = 4.8L + (OnSheet % LabelsAcross) * 69.9L;
      const long double Top = 12.7L + (OnSheet / LabelsAcross) * 25.4L;
      Address.Print(Preview, Left, Top, 0, 0);
      Serial.Print(Preview, Left, Top, 0, 0);
    }
    benchmark::DoNotOptimize(Preview.NumPages());
  }
  State.counters["labels/s"] = benchmark::Counter(LabelCount, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_PrintTextLabels)->Unit(benchmark::kMillisecond);

} // namespace
