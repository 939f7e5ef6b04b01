#include "designer/KXDPvLabel.h"
#include "designer/KXDesigner.h"
#include "support/AddressStock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int LabelCount = 30;
constexpr int ObjectsPerLabel = 50;

// The kinds a page makes without dialogs or data, in turn.
constexpr TObjectType Kinds[] = {TObjectType::otLabel,     TObjectType::otMemo,      TObjectType::otLine,
                                 TObjectType::otArrow,     TObjectType::otRect,      TObjectType::otEllipse,
                                 TObjectType::otRoundRect, TObjectType::otGradRect,  TObjectType::otWordArt,
                                 TObjectType::otFxLabel,   TObjectType::otVLabel,    TObjectType::otCDDisc,
                                 TObjectType::otTable,     TObjectType::otZipBarcode};

// A 3 x 10 page whose 30 labels hold 50 objects each, stored in their files.
struct TFilledPage {
  QTemporaryDir Temp;
  TKXDesigner Designer;
  TKXPvLabel Strip;

  TFilledPage()
  {
    Designer.TempDir = Temp.path() + "/";
    Designer.DesignerIDX = "01";
    Designer.Tag = 1;
    Designer.ApplySheetInfo(AddressStock());
    Designer.Sheet().SetVisible(true);
    Strip.SetDesigner(&Designer);
    for (int Label = 1; Label <= LabelCount; ++Label) {
      Strip.SelectLabel(Label);
      for (int i = 0; i < ObjectsPerLabel; ++i) {
        std::unique_ptr<TKXGraphic> Made = Designer.CreateObject(Kinds[i % std::size(Kinds)]);
        if (!Made)
          continue;
        TKXGraphic* Object = Designer.AdoptObject(std::move(Made));
        Object->SetObjectBounds((i % 10) * 6.0L, (i / 10) * 5.0L, 5.0L, 4.0L);
        Object->SetLayer(10001);
      }
    }
    Strip.SelectLabel(1);
  }
};

// One click in the strip: the label on the surface is stored and the next one read back.
void LabelSwitch(benchmark::State& State)
{
  TFilledPage Page;
  int Next = 2;
  for (auto _ : State) {
    Page.Strip.SelectLabel(Next);
    Next = Next % LabelCount + 1;
  }
  State.counters["objects"] = static_cast<double>(Page.Designer.ObjectCount());
}
BENCHMARK(LabelSwitch)->Unit(benchmark::kMillisecond);

} // namespace
