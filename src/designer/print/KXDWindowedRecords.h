#pragma once

#include "document/KXDFieldDataLink.h"

#include <memory>

class TDbDataset;
class TKXPageModel;

// While it lives, a print of the page reads the records its data set shows
// through a windowed copy of it: the same records in the same order, a
// hundred at a time, with no index of every record. Records whose order needs
// that index (a sort or an index order) are read from the data set itself.
class TKXWindowedRecords : public TKXDataSource {
public:
  explicit TKXWindowedRecords(TKXPageModel& Page);
  // The page reads its own data set again.
  ~TKXWindowedRecords() override;
  TKXWindowedRecords(const TKXWindowedRecords&) = delete;
  TKXWindowedRecords& operator=(const TKXWindowedRecords&) = delete;

  TDbDataset* DataSet() const override { return FRecords.get(); }
  QString PackagedPictureFile(const QString& RelativeName) const override;

protected:
  // The design stands on the record the page's data set shows, and so does
  // the copy: what the design shows outside a merge is the same however the
  // print lays its labels out.
  void GoToCurrentRecord() override;

private:
  TKXPageModel& FPage;
  TKXDataSource* FShown;
  std::unique_ptr<TDbDataset> FRecords;
};
