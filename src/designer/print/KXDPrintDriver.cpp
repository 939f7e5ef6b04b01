#include "designer/print/KXDPrintDriver.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignReading.h"
#include "designer/print/KXDPagePrinting.h"
#include "designer/print/KXDSheetPipeline.h"
#include "document/KXDFieldDataLink.h"
#include "platform/Exceptions.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrintSystem.h"
#include "printengine/KXPPrinter.h"

#include <QPrinter>
#include <QSqlQuery>

namespace {

constexpr int RecordCacheKB = 256;

} // namespace

// The records of the data file a page links to, read a page of rows at a
// time as a merge reads them, with nothing kept for each record.
class TKXPrintDriver::TLinkedRecords : public TKXDataSource {
public:
  TDbDataset* DataSet() const override { return FRecords.get(); }

  // Opens the page's data link; raises EKXError when it cannot.
  void Open(const TKXPageDataLink& Link)
  {
    FConnection.Open(Link.CurrentMDBFile);
    // A print reads each record once, going forwards: a small page cache
    // serves it, so that a file of a million records is read in what one of
    // ten thousand takes.
    QSqlQuery(FConnection.Database()).exec(QStringLiteral("PRAGMA cache_size = -%1").arg(RecordCacheKB));
    FRecords = std::make_unique<TDbDataset>(&FConnection);
    FRecords->SetTableName(Link.CurrentTableName);
    FRecords->SetPaged(true);
    FRecords->SetWindowed(true);
    FRecords->SetReadOnly(true);
    FRecords->Open();
    NotifyActiveChange();
  }

private:
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FRecords;
};

TKXPrintDriver::TKXPrintDriver(QString TempDir) : FTempDir(std::move(TempDir)), FSheetWorkers(CoreSheetWorkers()) {}

TKXPrintDriver::~TKXPrintDriver()
{
  // The objects follow their records: the pages go first.
  FPages.clear();
}

TKXPageModel& TKXPrintDriver::Page(int PageNo) const
{
  return *FPages.at(static_cast<size_t>(PageNo));
}

QString TKXPrintDriver::Open(const QString& DesignFile)
{
  FPages.clear();
  FRecords.clear();
  TKXDesignReading Reading;
  Reading.TempDir = FTempDir;
  Reading.MakePage = [this](int PageNo) -> TKXPageModel& {
    std::unique_ptr<TKXPageModel> Page = MakeDesignPage(PageNo, FTempDir);
    auto Records = std::make_unique<TLinkedRecords>();
    // Objects made while the page is read follow its records.
    Page->SetDataSource(Records.get());
    FRecords.push_back(std::move(Records));
    return *FPages.emplace_back(std::move(Page));
  };
  const TKXDesignRead Read = ReadDesignFile(DesignFile, Reading);
  switch (Read.Outcome) {
  case TKXDesignReadOutcome::Read:
    break;
  case TKXDesignReadOutcome::NotOpened:
  case TKXDesignReadOutcome::TempFolderFailed:
    return Read.Why;
  case TKXDesignReadOutcome::NotDesign:
  case TKXDesignReadOutcome::Damaged:
  case TKXDesignReadOutcome::Declined:
    return Read.Why.isEmpty() ? QStringLiteral("The design file is damaged.") : Read.Why;
  }
  try {
    for (size_t n = 0; n < FPages.size(); ++n)
      if (!FPages[n]->DataLink().CurrentMDBFile.isEmpty())
        FRecords[n]->Open(FPages[n]->DataLink());
  } catch (const EKXError& Error) {
    return Error.Message();
  }
  return QString();
}

int TKXPrintDriver::PrintToPdf(const QString& PdfFile, const TKXPrintOptions& Options)
{
  std::unique_ptr<QPrinter> Device = NewPrintDevice();
  Device->setOutputFileName(PdfFile);
  TKXPPrinter Printer(std::move(Device));
  TKXPPrintJob Job(Printer, QStringLiteral("Design"));
  if (FSheetsPerPart > 0)
    Job.SetSheetsPerPart(FSheetsPerPart);
  const TKXPrintPlanner Planner(Options);
  for (const TKXPrintRun& Run : Planner.PrintRuns(PageCount())) {
    TKXPageModel& Printed = Page(Run.Page);
    const std::unique_ptr<TKXLabelContentSource> Source = LabelSourceFor(Printed, Planner);
    SendPageToJob(Printed, *Source, Planner.PaperPlan(PlannedPage(Printed), Run.Sheets), Job, {}, {}, FSheetWorkers,
                  FOnLaidOut);
  }
  Job.Finish();
  return Job.SheetsSent();
}
