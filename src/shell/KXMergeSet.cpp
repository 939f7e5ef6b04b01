/*
 * Opens a table of the data file read-only, filters it and shows it in a grid whose focused record
 * and the dataset's current row are kept together. Both ways of opening close the former table,
 * open the new one, choose the filter and only then bind the grid. The base filter set at opening
 * stays the ground on which the tick and repeat filters are joined. Moves by wheel, search, sort
 * or filter all go through FocusRecord, which tells the listeners of the new record.
 */
#include "shell/KXMergeSet.h"

#include "common/uCommonMessages.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/KXShownRowsFit.h"
#include "datamerge/KXTypedNumbers.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QHeaderView>
#include <QWheelEvent>

namespace {

const QString RepeatField = QStringLiteral("NUM_OF_REPEAT");
const QString TickedFilter = QStringLiteral("SelectRow=True");

QString Joined(const QString& First, const QString& Second)
{
  return First.isEmpty() ? Second : First + QStringLiteral(" AND ") + Second;
}

// Undoes bracket quoting, where a closing bracket inside the name is doubled: "[a]]b]" becomes
// "a]b". A name without both outer brackets comes back unchanged.
QString Unbracketed(const QString& Name)
{
  if (Name.startsWith(QLatin1Char('[')) && Name.endsWith(QLatin1Char(']')))
    return Name.mid(1, Name.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
  return Name;
}

} // namespace

TKXMergeSet::TKXMergeSet(TDbConnection* Data, QWidget* GridParent)
    : dsActiveMember(new TKXDataGridModel(this)), dgActiveMemberView(new TKXRecordGridView(GridParent)), FData(Data)
{
  dgActiveMemberView->setObjectName(QStringLiteral("dgActiveMemberView"));
  dsActiveMember->setObjectName(QStringLiteral("dsActiveMember"));
  dgActiveMemberView->SetRecords(dsActiveMember);
  dgActiveMemberView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgActiveMemberView->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgActiveMemberView->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click also sets where the next search begins, with the clicked record itself included.
  connect(dgActiveMemberView, &QTableView::clicked, this,
          [this](const QModelIndex& Index) { mnDataFindWord = dgActiveMemberView->RecordOf(Index); });
  // Wheel events of a scrolling view arrive at its viewport, so the filter has to sit there.
  dgActiveMemberView->viewport()->installEventFilter(this);
  connect(dgActiveMemberView, &TKXRecordGridView::CurrentRecordChanged, this, [this] { NotifyDataChange(); });
  if (FData)
    FData->AddClosingListener(this, [this] {
      if (!Active())
        return;
      // Closed before the signal, so a listener already finds the set without a table.
      Close();
      emit ClosedWithConnection();
    });
}

void TKXMergeSet::GoToCurrentRecord()
{
  dsActiveMember->GotoRow(FocusedRecord());
}

bool TKXMergeSet::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::Wheel && Watched == dgActiveMemberView->viewport()) {
    WheelStep(static_cast<QWheelEvent*>(Event)->angleDelta().y());
    // Consumes the event, so the grid does not scroll by itself on top of the step.
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

void TKXMergeSet::WheelStep(int Delta)
{
  mnWheelDelta = Delta;
  const int records = dsActiveMember->RecordCount();
  if (!Active() || records == 0 || Delta == 0)
    return;
  // Only the sign of Delta counts; a step is three records and stops at the ends. Of 10 records, 5
  // goes down to 8 and 6 to 9, while 3 goes up to 0.
  const int focused = FocusedRecord();
  if (Delta > 0)
    FocusRecord(focused < 4 ? 0 : focused - 3);
  else
    FocusRecord(focused >= records - 4 ? records - 1 : focused + 3);
}

TKXMergeSet::~TKXMergeSet()
{
  if (FData)
    FData->RemoveClosingListener(this);
  // The model is a child object and is deleted after the members, the table among them, so it must
  // let go of the table here.
  dsActiveMember->SetDataset(nullptr);
}

void TKXMergeSet::Close()
{
  // The records count as closed before the grid lets go of them, so what
  // follows the grid (the record counter) sees none.
  const std::unique_ptr<TDbDataset> Closing = std::move(FTable);
  dsActiveMember->SetDataset(nullptr);
  FBaseFilter.clear();
  mstrCurrentTableName.clear();
  mbisSelDataDB = false;
  mnDataFindWord = 0;
  NotifyActiveChange();
}

void TKXMergeSet::OpenActiveMember(int Mode, int GroupID, const QString& ixField)
{
  Close();
  if (!FData)
    return;
  FTable = std::make_unique<TDbDataset>(FData);
  FTable->SetReadOnly(true);
  FTable->SetPaged(true);
  FTable->SetTableName(QStringLiteral("MEMBER"));
  FTable->SetIndexFieldNames(ixField.isEmpty() ? QStringLiteral("GROUP_SERIAL_NUM") : ixField);
  // Mode 1 takes the ticked records, mode 2 one group, and any other mode the whole table. Mode 2
  // with group 7 gives "GROUP_SERIAL_NUM=7".
  FBaseFilter = Mode == 1 ? TickedFilter : Mode == 2 ? QStringLiteral("GROUP_SERIAL_NUM=%1").arg(GroupID) : QString();
  mstrCurrentTableName = QStringLiteral("MEMBER");
  FTable->Open();
  // In mode 1 the base filter already asks for the tick, so the probe is skipped and the condition
  // is not joined a second time.
  FieldStatusSet(Mode != 1 && HasTickedRecord(), false);
  Bind();
}

bool TKXMergeSet::OpenActiveMember(const QString& TableName)
{
  Close();
  const QString table = Unbracketed(TableName);
  // The check comes after Close, so an unknown table leaves the set closed, not on the former
  // table.
  if (!FData || !FData->GetTableNames().contains(table)) {
    ErrorBox(QStringLiteral("The data file holds no table \"%1\".").arg(table));
    return false;
  }
  FTable = std::make_unique<TDbDataset>(FData);
  FTable->SetReadOnly(true);
  FTable->SetPaged(true);
  FTable->SetWindowed(true);
  FTable->SetTableName(table);
  // Keeps the name as the caller wrote it, brackets included, while the dataset gets the plain
  // one.
  mstrCurrentTableName = TableName;
  FTable->Open();
  FieldStatusSet(HasTickedRecord(), false);
  Bind();
  return true;
}

bool TKXMergeSet::HasTickedRecord()
{
  if (!Active() || !FTable->FindField(QStringLiteral("SelectRow")))
    return false;
  const bool filtered = FTable->Filtered();
  // The filter is lifted during the probe so that it cannot hide a ticked record. It is put back
  // afterwards, and First undoes the move that Locate made.
  FTable->SetFiltered(false);
  // Reads the tick column alone, not every record.
  const bool ticked = FTable->Locate(QStringLiteral("SelectRow"), true);
  FTable->SetFiltered(filtered);
  FTable->First();
  return ticked;
}

// A whole-number count column needs only its sign checked; a column of texts
// (a workbook's) also keeps out what is not a number.
QString TKXMergeSet::RepeatFilter() const
{
  const auto count = FTable ? FTable->FindField(RepeatField) : std::nullopt;
  if (!count)
    return {};
  return IsWholeNumberType(count->DataType()) ? QStringLiteral("NUM_OF_REPEAT>0")
                                              : QStringLiteral("NUM_OF_REPEAT>0 AND NUM_OF_REPEAT<=999999999");
}

void TKXMergeSet::ApplyFilter(const QString& Filter)
{
  if (!FTable)
    return;
  FTable->SetFilter(Filter);
  FTable->SetFiltered(!Filter.isEmpty());
}

// Narrows to the ticked records when AbCheck is set and, with AbisMSg, message 69 is answered with
// 1; otherwise the ticks are disregarded. On group 7 with a whole-number count column the filter
// reads "GROUP_SERIAL_NUM=7 AND SelectRow=True AND NUM_OF_REPEAT>0".
void TKXMergeSet::FieldStatusSet(bool AbCheck, bool AbisMSg)
{
  if (AbCheck && (!AbisMSg || ShowCatalogMessage(69, nullptr) == 1)) {
    QString filter = Joined(FBaseFilter, TickedFilter);
    if (!RepeatFilter().isEmpty())
      filter = Joined(filter, RepeatFilter());
    ApplyFilter(filter);
    mbisSelDataDB = true;
    dsActiveMember->Reload();
    FocusRecord(0);
    return;
  }
  DuplicateFieldStatusSet();
}

void TKXMergeSet::DuplicateFieldStatusSet()
{
  ApplyFilter(RepeatFilter().isEmpty() ? FBaseFilter : Joined(FBaseFilter, RepeatFilter()));
  // Without the extra tick condition, the records are still the ticked ones if the table was
  // opened in mode 1.
  mbisSelDataDB = FBaseFilter == TickedFilter;
  dsActiveMember->Reload();
  FocusRecord(0);
}

void TKXMergeSet::SetSort(const QString& FieldName, const QString& Order)
{
  if (!Active() || FieldName.isEmpty() || !FTable->FindField(FieldName))
    return;
  // The field name is quoted because it may hold spaces or reserved words; Order follows it
  // unchanged.
  FTable->SetSort(TJetSql::QuoteName(FieldName) + QLatin1Char(' ') + Order);
  dsActiveMember->Reload();
  FocusRecord(0);
}

void TKXMergeSet::Bind()
{
  dsActiveMember->SetDataset(FTable.get());
  static const QStringList hidden{"IMPORTANDINDEX", "SelectRow", "MEMBER_SERIAL_NUM", "GROUP_SERIAL_NUM"};
  // Set for every column, shown ones too, because the view remembers hidden columns by position
  // and would carry them over from the former table.
  for (int column = 0; column < dsActiveMember->columnCount(); ++column)
    dgActiveMemberView->setColumnHidden(column, hidden.contains(dsActiveMember->FieldName(column)));
  FitColumnsToShownRows(*dgActiveMemberView);
  FocusRecord(0);
  NotifyActiveChange();
}

int TKXMergeSet::FocusedRecord() const
{
  // A grid without a current record counts as standing on the first.
  return std::max(0, dgActiveMemberView->CurrentRecord());
}

void TKXMergeSet::FocusRecord(int Row)
{
  const int records = dsActiveMember->RecordCount();
  if (records == 0)
    return;
  const int row = std::clamp(Row, 0, records - 1);
  int column = 0;
  // Looks for the first visible column to hold the focus; if all are hidden it ends on the last
  // one.
  while (column < dsActiveMember->columnCount() - 1 && dgActiveMemberView->isColumnHidden(column))
    ++column;
  // A real move reaches the listeners through CurrentRecordChanged, so only a focus that stayed
  // put is reported by hand below.
  const bool moved = dgActiveMemberView->SetCurrentRecord(row, column);
  dsActiveMember->GotoRow(row);
  // The same row may show another record after a new filter or sort.
  if (!moved)
    NotifyDataChange();
}

bool TKXMergeSet::Search(const QString& FieldName, const QString& Text)
{
  const int column = dsActiveMember->ColumnOfField(FieldName);
  const int records = dsActiveMember->RecordCount();
  if (column < 0 || Text.isEmpty())
    return false;
  if (mnDataFindWord >= records)
    mnDataFindWord = 0;
  // The first pass runs from the remembered place to the end, the second from the top. With 10
  // records and a start at 7 it reads 7 to 9, then 0 to 9, so an only match is found again on a
  // repeated search.
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = mnDataFindWord; row < records; ++row)
      if (dsActiveMember->DisplayText(row, column).contains(Text)) {
        FocusRecord(row);
        // The next search starts behind this hit. After a hit in the last record the place equals
        // the record count, which the check at the start turns back to 0.
        mnDataFindWord = row + 1;
        return true;
      }
    mnDataFindWord = 0;
  }
  return false;
}

QString TKXMergeSet::CounterText() const
{
  if (!Active())
    return {};
  // Records count from 0 but are shown from 1: the third of ten reads "3 / 10", and an open table
  // without records "0 / 0".
  return QStringLiteral("  Data number / total number of data : %1 / %2")
      .arg(dsActiveMember->RecordCount() == 0 ? 0 : FocusedRecord() + 1)
      .arg(dsActiveMember->RecordCount());
}
