// The two record grids over a group of 100,000 records: from opening the
// group until its last record is shown. The data manager's grid and the main
// window's merge grid both read a page of records at a time.
#include "common/UDataManagement.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "platform/Registry.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "shell/KXMergeSet.h"
#include "support/BenchSupport.h"
#include "support/FakeShellServices.h"
#include "support/LargeGroupFile.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int RecordCount = 100000;

struct TLargeGroup {
  TLargeGroup()
  {
    SetRegistryFolder(Folder.filePath("settings"));
    File = Folder.filePath("large.sqlite");
    WriteLargeGroupFile(File, "People", RecordCount, 0);
  }
  QTemporaryDir Folder;
  QString File;
};

TLargeGroup& LargeGroup()
{
  static TLargeGroup group;
  return group;
}

void ReportPages(benchmark::State& State, const TDbDataset& Dataset)
{
  State.counters["pages read"] = Dataset.PagesFetched();
  State.counters["peak MB"] = PeakMemoryMB();
}

void BM_DataManagerGridOpensAndScrollsToTheEnd(benchmark::State& State)
{
  TLargeGroup& group = LargeGroup();
  TFakeShellServices host;
  host.DataDir = group.Folder.filePath("data/");
  host.TempDir = group.Folder.filePath("temp/");
  // A catalogue of its own: the manager keeps its recent list there.
  const QString catalogue = group.Folder.filePath("Quorvel.sqlite");
  QFile(catalogue).open(QIODevice::WriteOnly);
  TfrmDM dm(&host);
  dm.connQuorvel.Open(catalogue);
  for (auto _ : State) {
    TfrmDataManager manager(dm, host);
    manager.ChangePage(3, group.File);
    manager.show();
    QCoreApplication::processEvents();
    manager.dgMember->scrollToBottom();
    QCoreApplication::processEvents();
    const int last = manager.dsMember->RecordCount() - 1;
    if (last != RecordCount - 1)
      State.SkipWithError("the group did not open whole");
    benchmark::DoNotOptimize(manager.dsMember->DisplayText(last, manager.dsMember->ColumnOfField("Name")));
    ReportPages(State, *manager.Dataset());
    dm.connData1.Close();
  }
}
BENCHMARK(BM_DataManagerGridOpensAndScrollsToTheEnd)->Unit(benchmark::kMillisecond);

void BM_MergeGridOpensAndScrollsToTheEnd(benchmark::State& State)
{
  TLargeGroup& group = LargeGroup();
  for (auto _ : State) {
    TDbConnection data;
    data.Open(group.File);
    QWidget owner;
    owner.resize(800, 600);
    TKXMergeSet merge(&data, &owner);
    merge.dgActiveMemberView->resize(owner.size());
    merge.OpenActiveMember(QStringLiteral("People"));
    owner.show();
    QCoreApplication::processEvents();
    merge.dgActiveMemberView->scrollToBottom();
    merge.FocusRecord(merge.dsActiveMember->RecordCount() - 1);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(merge.CounterText());
    ReportPages(State, *merge.tbActiveMember());
  }
}
BENCHMARK(BM_MergeGridOpensAndScrollsToTheEnd)->Unit(benchmark::kMillisecond);

} // namespace
