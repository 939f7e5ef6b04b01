#include "designer/KXDRecordContent.h"
#include "designer/KXDesigner.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "document/KXDFieldDataLink.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "support/AddressStock.h"
#include "support/BenchSupport.h"

#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Records of a name, a street, a city and a customer number in a data file.
class TMailingRecords : public TKXDataSource {
public:
  explicit TMailingRecords(int Count)
  {
    const QString File = FFolder.filePath(QStringLiteral("Mailing.sqlite"));
    {
      // Filled in one transaction: one commit per row would measure the disk.
      QSqlDatabase Fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
      Fill.setDatabaseName(File);
      Fill.open();
      QSqlQuery Query(Fill);
      Query.exec(QStringLiteral(
          "CREATE TABLE Mailing (Name VARCHAR(50), Street VARCHAR(50), City VARCHAR(50), Customer VARCHAR(20))"));
      Fill.transaction();
      Query.prepare(QStringLiteral("INSERT INTO Mailing VALUES (?, ?, ?, ?)"));
      for (int Record = 0; Record < Count; ++Record) {
        Query.addBindValue(QStringLiteral("Customer %1").arg(Record));
        Query.addBindValue(QStringLiteral("%1 Harbour Road").arg(Record % 97));
        Query.addBindValue(QStringLiteral("Port Vale %1").arg(3000 + Record % 71));
        Query.addBindValue(QStringLiteral("C%1").arg(Record, 8, 10, QLatin1Char('0')));
        Query.exec();
      }
      Fill.commit();
      Fill.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    FConnection.Open(File);
    FMailing = std::make_unique<TDbDataset>(&FConnection);
    FMailing->SetTableName(QStringLiteral("Mailing"));
    // As the program opens a merge's records: a page of rows at a time.
    FMailing->SetPaged(true);
    FMailing->Open();
  }

  TDbDataset* DataSet() const override { return FMailing.get(); }
  QString Folder() const { return FFolder.path(); }

private:
  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FMailing;
};

// A page of the 30-up US letter address stock: the name, street and city as
// field texts and the customer number as a Code 128 under them.
struct TMailingPage {
  TKXDesigner Designer;

  explicit TMailingPage(TMailingRecords& Records)
  {
    Designer.Page().Tag = 1;
    Designer.ApplySheetInfo(AddressStock());
    // The label outline takes the stock's label size, so the walk steps a
    // whole label from one to the next.
    Designer.SetMixLblNo(1);
    Designer.SetPrinterOrientation(QPageLayout::Portrait);
    Designer.Page().SetDataSource(&Records);
    const long double LeftMM = Designer.Sheet().LeftMM() + 3;
    const long double TopMM = Designer.Sheet().TopMM() + 1.5L;
    const char* Fields[] = {"Name", "Street", "City"};
    for (int Line = 0; Line < 3; ++Line) {
      auto* Text = static_cast<TKXData*>(Designer.AdoptObject(std::make_unique<TKXData>(Designer.Page())));
      Text->SetObjectBounds(LeftMM, TopMM + Line * 5.5L, 60, 5);
      Text->SetDataField(QString::fromLatin1(Fields[Line]));
    }
    auto* Code = static_cast<TKXBarcode*>(Designer.AdoptObject(std::make_unique<TKXBarcode>(Designer.Page())));
    Code->SetObjectBounds(LeftMM, TopMM + 3 * 5.5L, 40, 6);
    Code->SetbcType(Code128);
    Code->SetbcBackgroundColor(clWhite);
    Code->SetDataGubun(TKXDataGubun::dgField);
    Code->SetDataField(QStringLiteral("Customer"));
  }

private:
  static constexpr int Code128 = 7;
};

// Every record on its own label of one PDF, as the print window's Print
// does: the label walk fills the sheets from the records, each finished
// sheet goes to the PDF and is dropped.
void MergeToPdf(benchmark::State& State)
{
  const int Count = static_cast<int>(State.range(0));
  TMailingRecords Records(Count);
  TMailingPage Page(Records);
  for (auto _ : State) {
    auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Device->setOutputFormat(QPrinter::PdfFormat);
    Device->setOutputFileName(Records.Folder() + QStringLiteral("/merged.pdf"));
    TKXPPrinter Printer(std::move(Device));
    TKXPPrintJob Job(Printer, QStringLiteral("Mailing"));
    TKXPPreview Paper;
    Paper.Header().SetVisible(false);
    Paper.Footer().SetVisible(false);
    Paper.Margins().SetVisible(false);
    Paper.SetPaperSize(Letter);
    Paper.RepaintWhileRecording = false;
    TKXRecordContentSource Source(Page.Designer.Page(), std::make_unique<TKXPageContentSource>(Page.Designer.Page()),
                                  TKXMergeOrder({1, Count, 1, false, {}}, 30, 0));
    TKXLabelWalk Walk(Page.Designer.Page(), Source);
    Walk.OnSheetDone = [&](int Sheet) {
      Job.AddPages(Paper, Sheet, Sheet);
      Paper.GetPage(Sheet).ClearObjects();
    };
    TKXPrintPlan Plan;
    Plan.LabelCount = Count;
    Plan.DrawSheet = false;
    Walk.Record(Paper, Plan);
    Job.Finish();
    benchmark::DoNotOptimize(Job.SheetsSent());
  }
  State.counters["labels/s"] = benchmark::Counter(Count, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(MergeToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
