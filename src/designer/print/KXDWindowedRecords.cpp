/*
 * Swaps the page's data source for a windowed copy of its records while the object lives, and
 * restores the shown source on destruction.
 */
#include "designer/print/KXDWindowedRecords.h"

#include "designer/page/KXDPageModel.h"
#include "platform/db/DbDataset.h"

TKXWindowedRecords::TKXWindowedRecords(TKXPageModel& Page) : FPage(Page), FShown(Page.DataSource())
{
  if (FShown == nullptr || !FShown->Active())
    return;
  FRecords = FShown->DataSet()->WindowedCopy();
  if (FRecords)
    FPage.SetDataSource(this);
}

TKXWindowedRecords::~TKXWindowedRecords()
{
  if (FRecords)
    FPage.SetDataSource(FShown);
}

QString TKXWindowedRecords::PackagedPictureFile(const QString& RelativeName) const
{
  return FShown->PackagedPictureFile(RelativeName);
}

void TKXWindowedRecords::GoToCurrentRecord()
{
  // Asking the shown records for their record puts their cursor on it.
  FShown->CurrentRecord();
  // A record number of zero or less leaves the copy alone; otherwise MoveBy takes the difference,
  // 7 from record 3 to 10.
  const int Shown = FShown->DataSet()->RecNo();
  if (Shown > 0 && FRecords->RecNo() != Shown)
    FRecords->MoveBy(Shown - FRecords->RecNo());
}
