#pragma once

#include "document/KXDFieldDataLink.h"
#include "platform/db/DbDataset.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDbConnection;
class TKXDataGridModel;
class TKXRecordGridView;

// The linked records of the design: the main window's merge table
// tbActiveMember on the data file's connection, shown through dsActiveMember
// in the merge grid dgActiveMemberView. Ticks and repeat counts choose the
// records as a filter; the file itself is never written here. The design's
// field objects follow the record focused in the grid. A data file's table
// is read in windows of records with no index of every record, so that the
// grid, and a print made while it shows, hold as much for a million records
// as for a hundred; a sort, or an address book's order, needs that index and
// takes it. The connection is shared with the data windows: when they close
// it, or open another file on it, the records close first.
class TKXMergeSet : public QObject, public TKXDataSource {
  Q_OBJECT
public:
  // Without a connection (no data module) nothing can be linked.
  TKXMergeSet(TDbConnection* Data, QWidget* GridParent);
  ~TKXMergeSet() override;

  // The table MEMBER of an address book: Mode 1 the ticked members, 2 the
  // group GroupID (an empty group shows none), else every member.
  void OpenActiveMember(int Mode, int GroupID, const QString& ixField);
  // A table or worksheet ("[Sheet1$]") of the open data file; false with the
  // reason shown when the file has no such table.
  bool OpenActiveMember(const QString& TableName);
  // Ticked records only when AbCheck (and the user agrees when AbisMSg),
  // always without the records whose repeat count is not merged.
  void FieldStatusSet(bool AbCheck, bool AbisMSg);
  void DuplicateFieldStatusSet();
  void Close();
  // The order of the shown records: the data manager's sort.
  void SetSort(const QString& FieldName, const QString& Order);

  bool Active() const { return FTable && FTable->Active(); }
  bool HasTickedRecord();
  TDbDataset* tbActiveMember() const { return FTable.get(); }
  TDbDataset* DataSet() const override { return FTable.get(); }
  QString PackagedPictureFile(const QString& RelativeName) const override
  {
    return PackagedPictures ? PackagedPictures(RelativeName) : QString();
  }
  // Where the open design's job carries the pictures its records name.
  std::function<QString(const QString&)> PackagedPictures;
  TKXDataGridModel* dsActiveMember;
  TKXRecordGridView* dgActiveMemberView;

  // Record navigation and search, by the focused row of the grid.
  int FocusedRecord() const;
  void FocusRecord(int Row);
  // Searches the column's shown texts from mnDataFindWord, once round; false
  // when no record holds Text.
  bool Search(const QString& FieldName, const QString& Text);
  // "  Data number / total number of data : n / total".
  QString CounterText() const;

  // The wheel moves the focus three records at a time, straight to the first
  // or last record when that is nearer; the step is taken at once.
  void WheelStep(int Delta);

  QString mstrCurrentTableName;
  bool mbisSelDataDB = false;
  int mnWheelDelta = 0;
  int mnDataFindWord = 0;

signals:
  // The records were closed because the data file's connection closed or
  // opened another file under them (the data windows do so).
  void ClosedWithConnection();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // The grid reads rows by moving the cursor; values are read from the focused one.
  void GoToCurrentRecord() override;

private:
  void Bind();
  QString RepeatFilter() const;
  void ApplyFilter(const QString& Filter);

  TDbConnection* FData;
  std::unique_ptr<TDbDataset> FTable;
  // The choice of records that ticks and counts are added to: an address
  // book's group or ticks.
  QString FBaseFilter;
};
