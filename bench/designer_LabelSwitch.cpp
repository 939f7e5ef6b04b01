#include "designer/EveryKindLabel.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "support/AddressStock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int LabelCount = 30;
constexpr int ObjectsPerLabel = 50;

// A 3 x 10 page whose 30 labels hold 50 objects of every kind each, stored in their files.
struct TFilledPage {
  QTemporaryDir Temp;
  TKXDesigner Designer;
  TKXPvLabel Strip;

  TFilledPage()
  {
    Designer.Page().LabelFiles().StoreIn(Temp.path() + "/");
    Designer.Page().LabelFiles().NumberPage(1);
    Designer.Page().FollowStoredOrientation();
    TakeSheet(Designer.Page(), AddressStock());
    Strip.SetDesigner(&Designer);
    for (int Label = 1; Label <= LabelCount; ++Label) {
      Strip.SelectLabel(Label);
      AddEveryKind(Designer, ObjectsPerLabel);
      for (const auto& Object : Designer.Objects())
        Object->SetLayer(10001);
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
