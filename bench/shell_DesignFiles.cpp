// A design of ten pages with 200 objects each, written as a container and
// read back into pages of its own, as saving and opening a document do.
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignContainer.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDObjectFactory.h"

#include "support/AddressStock.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int PageCount = 10;
constexpr int ObjectsPerPage = 200;

struct TDesign {
  TDesign()
  {
    for (int n = 0; n < PageCount; ++n) {
      auto Page = std::make_unique<TKXDesigner>();
      Page->Page().LabelFiles().StoreIn(Folder.path() + QLatin1Char('/'));
      Page->Page().LabelFiles().NumberPage(n + 1);
      TakeSheet(Page->Page(), AddressStock());
      Page->Page().MoveLinkedFile(QStringLiteral("members.sqlite"));
      for (int i = 0; i < ObjectsPerPage; ++i) {
        auto Object = NewDesignObject(i % 3 == 0 ? TObjectType::otRect : TObjectType::otLabel, Page->Page());
        Object->SetObjectLeft(1 + i % 20 * 3);
        Object->SetObjectTop(1 + i / 20 * 2);
        Object->SetObjectWidth(10);
        Object->SetObjectHeight(4);
        Page->Page().AdoptObject(std::move(Object));
      }
      Pages.push_back(Page.get());
      Owned.push_back(std::move(Page));
    }
  }
  QTemporaryDir Folder;
  std::vector<std::unique_ptr<TKXDesigner>> Owned;
  std::vector<TKXDesigner*> Pages;
};

QByteArray Written(TDesign& Design)
{
  QBuffer Buffer;
  Buffer.open(QIODevice::ReadWrite);
  DesignContainer::Write(Buffer, static_cast<int>(Design.Pages.size()), false, QByteArrayLiteral("9.0.0"),
                         [&](int PageNo, QIODevice& Device) {
                           return Design.Pages.at(PageNo)->Page().Files().WriteContainerRecord(Device);
                         });
  return Buffer.data();
}

void BM_SaveTenPages(benchmark::State& State)
{
  TDesign Design;
  for (auto _ : State)
    benchmark::DoNotOptimize(Written(Design));
}
BENCHMARK(BM_SaveTenPages)->Unit(benchmark::kMillisecond);

void BM_OpenTenPages(benchmark::State& State)
{
  TDesign Design;
  QByteArray Content = Written(Design);
  QTemporaryDir Temp;
  for (auto _ : State) {
    QBuffer Buffer(&Content);
    Buffer.open(QIODevice::ReadOnly);
    std::vector<std::unique_ptr<TKXDesigner>> Read;
    const TKXContainerHead Head = DesignContainer::ReadHead(Buffer);
    const bool Whole = DesignContainer::ReadPages(
        Buffer, Head, Temp.path() + QLatin1Char('/'), [&](int, QIODevice& Device, qint64 End, uint16_t Version) {
          Read.push_back(std::make_unique<TKXDesigner>());
          return Read.back()->Page().Files().ReadContainerRecord(Device, End, Version, Head.VantaMark9());
        });
    if (!Whole)
      State.SkipWithError("the design did not read back");
  }
}
BENCHMARK(BM_OpenTenPages)->Unit(benchmark::kMillisecond);

} // namespace
