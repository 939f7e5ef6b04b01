/*
 * Shows a large record model through a small window model, TShownRows, whose row numbers are
 * offset by the first record in sight. Scrolling leaves the rows in place and changes that offset:
 * the scroll bar, a resize, scrollTo and the cursor keys can all lead to ShowFrom, which moves the
 * window, sets the scroll bar and reselects the current record if it is in sight. FPlacing marks
 * changes the view makes itself, so that currentChanged and scrollContentsBy do not take them for
 * the user's. Structural changes in the records start over from record 0.
 */
#include "datamerge/KXRecordGridView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

// The records in sight as rows: row 0 is record First of the records.
class TKXRecordGridView::TShownRows : public QAbstractTableModel {
public:
  explicit TShownRows(QObject* Parent) : QAbstractTableModel(Parent) {}

  // Sends no model signals, so Restart has to follow, as RecordsReset does for the view.
  void SetRecords(QAbstractItemModel* Records) { FRecords = Records; }
  int First() const { return FFirst; }

  // Shows Rows records from First, telling the view what came and went.
  void Show(int First, int Rows)
  {
    // Rows come and go at the bottom whichever way the view scrolls. Moving from record 0 to 5
    // with 11 rows adds and removes nothing; rows 0 to 10 are reported as changed because they now
    // stand for records 5 to 15.
    const bool Moved = First != FFirst;
    FFirst = First;
    if (Rows < FRows) {
      beginRemoveRows({}, Rows, FRows - 1);
      FRows = Rows;
      endRemoveRows();
    } else if (Rows > FRows) {
      beginInsertRows({}, FRows, Rows - 1);
      FRows = Rows;
      endInsertRows();
    }
    if (Moved && FRows > 0) {
      emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
      emit headerDataChanged(Qt::Vertical, 0, FRows - 1);
    }
  }

  // The records changed as a whole: shown again from the first.
  void Restart(int Rows)
  {
    beginResetModel();
    FFirst = 0;
    FRows = Rows;
    endResetModel();
  }

  void RecordsChanged()
  {
    if (FRows > 0)
      emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
  }

  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent = {}) const override
  {
    return Parent.isValid() || FRecords == nullptr ? 0 : FRecords->columnCount();
  }
  QVariant data(const QModelIndex& Index, int Role) const override { return FRecords->data(Record(Index), Role); }
  Qt::ItemFlags flags(const QModelIndex& Index) const override { return FRecords->flags(Record(Index)); }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
  {
    if (FRecords == nullptr)
      return {};
    // Row 3 with FFirst 100 asks for header 103, so row headers follow the records and not the
    // window.
    return FRecords->headerData(Orientation == Qt::Vertical ? FFirst + Section : Section, Orientation, Role);
  }

private:
  QModelIndex Record(const QModelIndex& Index) const
  {
    return Index.isValid() ? FRecords->index(FFirst + Index.row(), Index.column()) : QModelIndex();
  }

  QAbstractItemModel* FRecords = nullptr;
  int FFirst = 0;
  int FRows = 0;
};

namespace {

// Sets a flag for as long as it lives.
class TFlagSet {
public:
  // Puts back the former value instead of false, so a nested guard, such as SetScrollRange inside
  // ShowFrom, leaves the outer one in force.
  explicit TFlagSet(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
  ~TFlagSet() { FFlag = FWas; }
  TFlagSet(const TFlagSet&) = delete;
  TFlagSet& operator=(const TFlagSet&) = delete;

private:
  bool& FFlag;
  bool FWas;
};

} // namespace

TKXRecordGridView::TKXRecordGridView(QWidget* Parent) : QTableView(Parent), FShown(new TShownRows(this))
{
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  QTableView::setModel(FShown);
}

void TKXRecordGridView::SetRecords(QAbstractItemModel* Records)
{
  if (FRecords != nullptr)
    disconnect(FRecords, nullptr, this, nullptr);
  FRecords = Records;
  FShown->SetRecords(Records);
  if (FRecords != nullptr) {
    // Any of these may renumber the records, so the view restarts and forgets the current one;
    // dataChanged below keeps the place.
    connect(FRecords, &QAbstractItemModel::modelReset, this, &TKXRecordGridView::RecordsReset);
    connect(FRecords, &QAbstractItemModel::layoutChanged, this, &TKXRecordGridView::RecordsReset);
    connect(FRecords, &QAbstractItemModel::rowsInserted, this, &TKXRecordGridView::RecordsReset);
    connect(FRecords, &QAbstractItemModel::rowsRemoved, this, &TKXRecordGridView::RecordsReset);
    connect(FRecords, &QAbstractItemModel::dataChanged, this, [this] { FShown->RecordsChanged(); });
    // Records that go before the view leave it empty.
    connect(FRecords, &QObject::destroyed, this, [this] { SetRecords(nullptr); });
  }
  RecordsReset();
}

int TKXRecordGridView::RecordCount() const
{
  return FRecords != nullptr ? FRecords->rowCount() : 0;
}

int TKXRecordGridView::FullRows() const
{
  // Takes rows to have the default height: 250 pixels at 24 a row give 10. It is at least 1, so
  // paging still moves in a very low view.
  return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

int TKXRecordGridView::FirstShownRecord() const
{
  return FShown->First();
}

void TKXRecordGridView::RecordsReset()
{
  const TFlagSet Placing(FPlacing);
  // Dropped without CurrentRecordChanged, since currentChanged records and reports nothing under
  // FPlacing.
  FCurrent = -1;
  FShown->Restart(std::min(FullRows() + 1, RecordCount()));
  SetScrollRange();
}

void TKXRecordGridView::ShowFrom(int First)
{
  bool Moved = false;
  {
    const TFlagSet Placing(FPlacing);
    // With 100 records and 10 full rows, a request for 95 becomes 90. The extra row asked for
    // below fills the strip under the last full row, where a record is left for it.
    const int From = std::clamp(First, 0, LastFirst());
    Moved = From != FShown->First();
    FShown->Show(From, std::min(FullRows() + 1, RecordCount() - From));
    SetScrollRange();
  }
  PlaceCurrent();
  // Longer record numbers may need a wider row header.
  if (Moved)
    updateGeometries();
  viewport()->update();
}

void TKXRecordGridView::ScrollToRecord(int Record)
{
  // Scrolls as little as possible: with records 20 to 29 fully in sight, record 30 gives
  // ShowFrom(21) and record 15 gives ShowFrom(15).
  const int First = FShown->First();
  if (Record < First)
    ShowFrom(Record);
  else if (Record >= First + FullRows())
    ShowFrom(Record - FullRows() + 1);
}

void TKXRecordGridView::PlaceCurrent()
{
  const TFlagSet Placing(FPlacing);
  // FCurrent 42 with first record 40 is row 2. Out of sight, the selection is cleared but FCurrent
  // stays, so scrolling back selects the record again.
  const int Row = FCurrent - FShown->First();
  if (FCurrent >= 0 && Row >= 0 && Row < FShown->rowCount()) {
    const QModelIndex Cell = FShown->index(Row, FCurrentColumn);
    if (Cell != selectionModel()->currentIndex())
      selectionModel()->setCurrentIndex(Cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else if (selectionModel()->currentIndex().isValid() || selectionModel()->hasSelection()) {
    selectionModel()->clear();
  }
}

void TKXRecordGridView::SetScrollRange()
{
  const TFlagSet Placing(FPlacing);
  QScrollBar& Bar = *verticalScrollBar();
  Bar.setRange(0, LastFirst());
  Bar.setPageStep(FullRows());
  Bar.setSingleStep(1);
  // Setting the value can call scrollContentsBy, which would start ShowFrom again without
  // FPlacing.
  Bar.setValue(FShown->First());
}

bool TKXRecordGridView::SetCurrentRecord(int Record, int Column)
{
  if (Record < 0 || Record >= RecordCount())
    return false;
  // Scrolling comes first because a record out of sight has no row to make an index from;
  // currentChanged then sets FCurrent.
  ScrollToRecord(Record);
  const int Was = FCurrent;
  setCurrentIndex(FShown->index(Record - FShown->First(), Column));
  return FCurrent != Was;
}

void TKXRecordGridView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
  bool Changed = false;
  // An invalid index means the selection was cleared, not that the user left the record.
  if (!FPlacing && Current.isValid()) {
    const int Record = FShown->First() + Current.row();
    FCurrentColumn = Current.column();
    Changed = Record != FCurrent;
    FCurrent = Record;
  }
  QTableView::currentChanged(Current, Previous);
  if (Changed)
    emit CurrentRecordChanged(FCurrent);
}

void TKXRecordGridView::updateGeometries()
{
  {
    // The table view sizes its scroll bar to the rows in sight; it counts records here.
    const TFlagSet Placing(FPlacing);
    QTableView::updateGeometries();
  }
  // Its rows all start in sight: the table view's own offset would skip some.
  verticalHeader()->setOffset(0);
  SetScrollRange();
}

void TKXRecordGridView::scrollContentsBy(int DX, int DY)
{
  QTableView::scrollContentsBy(DX, 0);
  if (DY != 0 && !FPlacing)
    ShowFrom(verticalScrollBar()->value());
}

void TKXRecordGridView::scrollTo(const QModelIndex& Index, ScrollHint Hint)
{
  if (!Index.isValid())
    return;
  // Read before scrolling, because the row of Index counts from the present first record. With 10
  // full rows from record 20, row 10 is record 30; after scrolling to 21 it is row 9.
  const int Record = RecordOf(Index);
  if (!FPlacing)
    ScrollToRecord(Record);
  // The table view brings the column into sight; the rows are this view's.
  const TFlagSet Placing(FPlacing);
  QTableView::scrollTo(FShown->index(Record - FShown->First(), Index.column()), Hint);
  SetScrollRange();
}

void TKXRecordGridView::resizeEvent(QResizeEvent* Event)
{
  QTableView::resizeEvent(Event);
  // More height can pull the first record back: at 90 of 100, growing from 10 to 20 full rows
  // shows from 80.
  ShowFrom(FShown->First());
}

QModelIndex TKXRecordGridView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
  const int Records = RecordCount();
  const bool Ends = Modifiers.testFlag(Qt::ControlModifier) && (Action == MoveHome || Action == MoveEnd);
  if (Records == 0 ||
      (Action != MoveUp && Action != MoveDown && Action != MovePageUp && Action != MovePageDown && !Ends))
    return QTableView::moveCursor(Action, Modifiers);
  // Counts from the record number, not the view's index, so the keys work on from a current record
  // that is out of sight.
  const int From = std::max(FCurrent, 0);
  int Target = From;
  if (Action == MoveUp)
    Target = From - 1;
  else if (Action == MoveDown)
    Target = From + 1;
  else if (Action == MovePageUp)
    Target = From - FullRows();
  else if (Action == MovePageDown)
    Target = From + FullRows();
  else
    Target = Action == MoveHome ? 0 : Records - 1;
  Target = std::clamp(Target, 0, Records - 1);
  ScrollToRecord(Target);
  // Scrolling may have cleared the view's index, in which case the remembered column is used.
  const int Column = currentIndex().isValid() ? currentIndex().column() : FCurrentColumn;
  return FShown->index(Target - FShown->First(), Column);
}
