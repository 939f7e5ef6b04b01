#include "designer/page/KXDPageModel.h"
#include "document/KXDData.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "platform/db/DbConnection.h"
#include "printengine/KXPPreview.h"
#include "support/BenchSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LabelCount = 10000;
constexpr int LabelsAcross = 3;
constexpr int LabelsDown = 10;

// A page holding a three-line address and a serial text on the 30-up address sheet.
struct TAddressPage {
  explicit TAddressPage(TKXDataSource* Records = nullptr)
  {
    TKXPageStock Stock = Page.Stock();
    Stock.Outline.Width = 66.7L;
    Stock.Outline.Height = 25.4L;
    Page.PutBackStock(Stock);
    Page.SetDataSource(Records);
    Serial.SetObjectBounds(3, 18, 60, 5);
    Serial.SetTokenStr(QStringLiteral("No.{SERIALNO} {DATE:2}"));
    Serial.SetNumberWidth(6);
  }

  // Every label recorded through the objects' own Print as the print walk
  // does, Address(Preview, Label, Left, Top) recording the address.
  template <typename TAddress> void PrintSheets(benchmark::State& State, TAddress Address)
  {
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
        Address(Preview, Label, Left, Top);
        Serial.Print(Preview, Left, Top, 0, 0);
      }
      benchmark::DoNotOptimize(Preview.NumPages());
    }
    State.counters["labels/s"] = benchmark::Counter(LabelCount, benchmark::Counter::kIsIterationInvariantRate);
    State.counters["peak_MB"] = PeakMemoryMB();
  }

  TKXPageModel Page;
  TKXFxLabel Serial{Page};
};

void BM_PrintTextLabels(benchmark::State& State)
{
  TAddressPage Sheet;
  TKXLabel Address(Sheet.Page);
  Address.SetObjectBounds(3, 2, 60, 14);
  Address.SetCaption(QStringLiteral("홍길동 Customer\n12 Harbour Road\nPort Vale 3071"));
  Sheet.PrintSheets(State, [&Address](TKXPPreview& Preview, int, long double Left, long double Top) {
    Address.Print(Preview, Left, Top, 0, 0);
  });
}
BENCHMARK(BM_PrintTextLabels)->Unit(benchmark::kMillisecond);

// A data file of LabelCount three-line addresses, linked as a design's records.
class TAddressRecords : public TKXDataSource {
public:
  TAddressRecords()
  {
    const QString File = FFolder.filePath(QStringLiteral("Addresses.sqlite"));
    {
      // Filled in one transaction: one commit per row would measure the disk.
      QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
      Fill.setDatabaseName(File);
      Fill.open();
      QSqlQuery Query(Fill);
      Query.exec(QStringLiteral("CREATE TABLE Addresses (Address VARCHAR(120))"));
      Fill.transaction();
      Query.prepare(QStringLiteral("INSERT INTO Addresses (Address) VALUES (?)"));
      for (int Record = 0; Record < LabelCount; ++Record) {
        Query.addBindValue(
            QStringLiteral("홍길동 Customer %1\n%2 Harbour Road\nPort Vale 3071").arg(Record).arg(Record % 97));
        Query.exec();
      }
      Fill.commit();
      Fill.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    FConnection.Open(File);
    FAddresses = std::make_unique<TDbDataset>(&FConnection);
    FAddresses->SetTableName(QStringLiteral("Addresses"));
    FAddresses->Open();
  }

  TDbDataset* DataSet() const override { return FAddresses.get(); }

private:
  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FAddresses;
};

// The same sheet with the address a field text merged from a record per
// label, as the print walk does: the records move, the field takes the
// record's value, then prints.
void BM_PrintFieldLabels(benchmark::State& State)
{
  TAddressRecords Records;
  TAddressPage Sheet(&Records);
  TKXData Address(Sheet.Page);
  Address.SetObjectBounds(3, 2, 60, 14);
  Address.SetDataField(QStringLiteral("Address"));
  Sheet.PrintSheets(State, [&](TKXPPreview& Preview, int Label, long double Left, long double Top) {
    if (Label == 0)
      Records.DataSet()->First();
    else
      Records.DataSet()->Next();
    Address.DataChange();
    Address.Print(Preview, Left, Top, 0, 0);
  });
}
BENCHMARK(BM_PrintFieldLabels)->Unit(benchmark::kMillisecond);

} // namespace
