/*
 * Times the making of label thumbnails on a full sheet, for all labels at once and for the current
 * one alone. Each benchmark first builds its own fixture, which fills the design surface, saves it
 * to a file per label and marks that label as having content. The timed loops then call the
 * designer's thumbnail code over and over, so building the fixture stays outside the measured
 * time.
 */
#include "designer/EveryKindLabel.h"
#include "designer/view/KXDesigner.h"
#include "support/AddressStock.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A sheet of 30 labels, 3 across and 10 down, each holding 50 objects of
// every kind in its own label file; label 1 is being edited.
struct TThirtyLabels {
  TThirtyLabels()
  {
    Page.SetPixelsPerInch(96);
    Page.resize(900, 700);
    Page.Page().FollowStoredOrientation();
    TKXSheetInfo Info;
    Info.LabelName = QStringLiteral("30 up");
    Info.SheetWidth = 215.9L;
    Info.SheetHeight = 279.4L;
    Info.LabelRows = 3;
    Info.LabelCols = 10;
    Info.LeftMargin = Info.RightMargin = 4.8L;
    Info.TopMargin = Info.BottomMargin = 12.7L;
    Info.DistRows = 3.2L;
    TakeSheet(Page.Page(), Info);
    Page.Page().LabelFiles().StoreIn(Temp.path() + QLatin1Char('/'));
    Page.LabelImages().CreateLabelImage = true;
    Page.LabelImages().SetPreviewLabelSheetSize(177, 253);
    // Counts down so that label 1 is filled last and its objects are the ones left on the surface.
    for (int Label = 30; Label >= 1; --Label) {
      Page.DeleteAll();
      AddEveryKind(Page, 50);
      // Each label's file differs from the others.
      TKXGraphic* First = Page.Objects().front().get();
      // Label 30 loses 0.30 mm of width and label 1 only 0.01 mm.
      First->SetObjectBounds(First->ObjectLeftMM(), First->ObjectTopMM(), First->ObjectWidthMM() - Label * 0.01L,
                             First->ObjectHeightMM());
      QFile File(Page.Page().LabelFiles().LabelTempFileName(Label));
      if (File.open(QIODevice::WriteOnly))
        Page.Page().LabelFiles().SaveAllObjectToStream(File);
      Page.Page().MarkLabelContent(Label, true);
    }
  }

  // Declared before the designer and so destroyed after it: the folder outlasts the designer that
  // stores its files there.
  QTemporaryDir Temp;
  TKXDesigner Page;
};

void AllThumbnailsRegenerated(benchmark::State& State)
{
  TThirtyLabels Sheet;
  for (auto _ : State)
    Sheet.Page.LabelImages().AllLabelToLabelImage();
}
BENCHMARK(AllThumbnailsRegenerated)->Unit(benchmark::kMillisecond);

// Every label file written again before each regeneration, so every label is read afresh.
void AllThumbnailsAfterEveryFileChanged(benchmark::State& State)
{
  TThirtyLabels Sheet;
  std::vector<QByteArray> Variants;
  for (int Label = 1; Label <= 2; ++Label) {
    QFile File(Sheet.Page.Page().LabelFiles().LabelTempFileName(Label));
    File.open(QIODevice::ReadOnly);
    Variants.push_back(File.readAll());
  }
  int Round = 0;
  for (auto _ : State) {
    State.PauseTiming();
    ++Round;
    // Starts at 2 because label 1 is on the surface. In round 1 label 2 gets Variants[1] and label
    // 3 Variants[0]; round 2 swaps them, so each file's content changes from one round to the
    // next.
    for (int Label = 2; Label <= 30; ++Label) {
      QFile File(Sheet.Page.Page().LabelFiles().LabelTempFileName(Label));
      if (File.open(QIODevice::WriteOnly))
        File.write(Variants[static_cast<size_t>((Label + Round) % 2)]);
    }
    State.ResumeTiming();
    Sheet.Page.LabelImages().AllLabelToLabelImage();
  }
}
BENCHMARK(AllThumbnailsAfterEveryFileChanged)->Unit(benchmark::kMillisecond);

void CurrentLabelThumbnail(benchmark::State& State)
{
  TThirtyLabels Sheet;
  for (auto _ : State)
    Sheet.Page.LabelImages().CurrentLabelToLabelImage();
}
BENCHMARK(CurrentLabelThumbnail)->Unit(benchmark::kMillisecond);

} // namespace
