#pragma once

#include <QTableView>

#include <algorithm>

class QAbstractItemModel;

// A grid of records that holds rows only for the records in sight. A table
// view keeps a row header entry for every row of its model, eight bytes a
// record, so that a million records cost megabytes before one is read; this
// view's own model is only the rows that fit, taken from Records (a row per
// record) from the first record in sight, and its scroll bar counts records.
// Scrolling, the keys and the mouse move through every record as in a table
// view; the current record is kept by number while it is out of sight.
class TKXRecordGridView : public QTableView {
  Q_OBJECT
public:
  explicit TKXRecordGridView(QWidget* Parent = nullptr);

  // Shows the records of Records; the view reads it, never owns it.
  void SetRecords(QAbstractItemModel* Records);
  QAbstractItemModel* Records() const { return FRecords; }

  // The current record (from 0), -1 when there is none.
  int CurrentRecord() const { return FCurrent; }
  // Makes Record current in Column and scrolls it into sight; false when it
  // already was.
  bool SetCurrentRecord(int Record, int Column);
  // The first record in sight.
  int FirstShownRecord() const;
  // The record a cell of the view shows.
  int RecordOf(const QModelIndex& Index) const { return Index.isValid() ? FirstShownRecord() + Index.row() : -1; }
  // Brings the record of Index into sight as far as the view shows whole rows.
  void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;

signals:
  // The user or the program made another record current.
  void CurrentRecordChanged(int Record);

protected:
  void updateGeometries() override;
  void scrollContentsBy(int DX, int DY) override;
  void resizeEvent(QResizeEvent* Event) override;
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
  class TShownRows;

  int RecordCount() const;
  // Records fully in sight.
  int FullRows() const;
  int LastFirst() const { return std::max(0, RecordCount() - FullRows()); }
  // Shows the records from First, the current one selected when in sight.
  void ShowFrom(int First);
  void ScrollToRecord(int Record);
  void PlaceCurrent();
  void SetScrollRange();
  void RecordsReset();

  QAbstractItemModel* FRecords = nullptr;
  TShownRows* FShown;
  int FCurrent = -1;
  int FCurrentColumn = 0;
  // Set while the view itself moves its current cell or lays itself out.
  bool FPlacing = false;
};
