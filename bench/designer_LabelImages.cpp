#include "designer/EveryKindLabel.h"
#include "designer/KXDesigner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A sheet of 30 labels, 3 across and 10 down, each holding 50 objects of
// every kind in its own label file; label 1 is being edited.
struct TThirtyLabels {
  TThirtyLabels()
  {
    Page.SetPixelsPerInch(96);
    Page.resize(900, 700);
    Page.Tag = 1;
    TKXSheetInfo Info;
    Info.LabelName = QStringLiteral("30 up");
    Info.SheetWidth = 215.9L;
    Info.SheetHeight = 279.4L;
    Info.LabelRows = 3;
    Info.LabelCols = 10;
    Info.LeftMargin = Info.RightMargin = 4.8L;
    Info.TopMargin = Info.BottomMargin = 12.7L;
    Info.DistRows = 3.2L;
    Page.ApplySheetInfo(Info);
    Page.SetMixLblNo(1);
    Page.Sheet().SetVisible(true);
    Page.SetPrinterOrientation(QPageLayout::Portrait);
    Page.TempDir = Temp.path() + QLatin1Char('/');
    Page.CreateLabelImage = true;
    Page.SetPreviewLabelSheetSize(177, 253);
    for (int Label = 30; Label >= 1; --Label) {
      Page.DeleteAll();
      AddEveryKind(Page, 50);
      QFile File(Page.LabelTempFileName(Label));
      if (File.open(QIODevice::WriteOnly))
        Page.SaveAllObjectToStream(File);
      Page.Labels[static_cast<size_t>(Label)] = true;
    }
  }

  QTemporaryDir Temp;
  TKXDesigner Page;
};

void AllThumbnailsRegenerated(benchmark::State& State)
{
  TThirtyLabels Sheet;
  for (auto _ : State)
    Sheet.Page.AllLabelToLabelImage();
}
BENCHMARK(AllThumbnailsRegenerated)->Unit(benchmark::kMillisecond);

void CurrentLabelThumbnail(benchmark::State& State)
{
  TThirtyLabels Sheet;
  for (auto _ : State)
    Sheet.Page.CurrentLabelToLabelImage();
}
BENCHMARK(CurrentLabelThumbnail)->Unit(benchmark::kMillisecond);

} // namespace
