/*
 * Presents the records of a table or an Access query as a cursor that can be filtered, sorted,
 * edited and linked to a master. Open loads through the connection in one of three ways: whole
 * rows, row ids whose values follow page by page, or record windows that replace the row list.
 * Outside windows, RebuildView turns FRows into FView, a list of indexes into FRows that passed
 * master and filter, in sort order; the cursor is a position in that list. Fields hold no value
 * themselves but ask CurrentValue, which picks the row being calculated, the edit buffer or the
 * current record. Edit or Insert fills the buffer, Post writes it to the table, and Notify tells
 * the listener and the detail datasets.
 */
#include "platform/db/DbDataset.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// The name under which SelectStatement asks for the row id as first column. Load looks for exactly
// this name to tell whether the rows can be written back.
const QString RowIdColumn = QStringLiteral("__vm_rowid");

// Used by Load when the table's declared columns do not fit the result: the type is then taken
// from the driver's value type, and whatever is not listed counts as text.
TFieldType FieldTypeOfValueType(int MetaType)
{
  switch (MetaType) {
  case QMetaType::Int:
  case QMetaType::LongLong:
    return TFieldType::ftInteger;
  case QMetaType::Double:
    return TFieldType::ftFloat;
  case QMetaType::QByteArray:
    return TFieldType::ftBlob;
  default:
    return TFieldType::ftWideString;
  }
}

// Undoes bracket quoting: "[a]]b]" becomes "a]b". A name without both outer brackets comes back as
// it is.
QString UnbracketName(const QString& Name)
{
  if (Name.startsWith(QLatin1Char('[')) && Name.endsWith(QLatin1Char(']')))
    return Name.mid(1, Name.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
  return Name;
}

// "SELECT * FROM one table [WHERE …] [ORDER BY …]": the queries whose records
// can be written back to their table.
std::optional<std::pair<QString, QString>> SplitSimpleQuery(const QString& Sql)
{
  // Group 1 is the table, either bracketed, with "]]" standing for a bracket inside, or a bare
  // word. Group 2 is the WHERE or ORDER tail. Since nothing else may follow the table, "SELECT *
  // FROM a, b" does not match.
  static const QRegularExpression simple(
      QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\\[(?:[^\\]]|\\]\\])*\\]|[^\\s\\[\\];,()]+)"
                     "((?:\\s+(?:where|order)\\b.*)?)\\s*;?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = simple.match(Sql);
  if (!match.hasMatch())
    return std::nullopt;
  const QString rest = match.captured(2);
  // The tail pattern takes any text after WHERE or ORDER, so a union or grouping further on has to
  // be caught here. A hit makes the query count as not simple, and its result is then read without
  // row ids.
  static const QRegularExpression joins(QStringLiteral("\\b(join|union|group\\s+by)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  if (joins.match(rest).hasMatch())
    return std::nullopt;
  return std::make_pair(UnbracketName(match.captured(1)), rest);
}

// Splits a list at semicolons and drops blank parts: "Id; Name;;" gives "Id" and "Name".
QStringList SplitNames(const QString& Names)
{
  QStringList result;
  for (const QString& name : Names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!name.trimmed().isEmpty())
      result << name.trimmed();
  return result;
}

// Reports a call made in the wrong state. Being marked as not returning, it lets callers use it as
// a guard without a return after it.
[[noreturn]] void ThrowState(const char* What)
{
  throw EDatabaseError(TDbErrorKind::Statement, QString::fromLatin1(What));
}

} // namespace

// --- TDbField -------------------------------------------------------------

const QString& TDbField::FieldName() const
{
  return FDataset->FieldDef(FIndex).Name;
}

TFieldType TDbField::DataType() const
{
  return FDataset->FieldDef(FIndex).DataType;
}

int TDbField::Size() const
{
  return FDataset->FieldDef(FIndex).Size;
}

QVariant TDbField::Value() const
{
  // Goes through CurrentValue on each call, so the same field object follows the cursor and shows
  // unsaved edits. In a paged dataset, reading a value may therefore run a query.
  return FDataset->CurrentValue(FIndex);
}

bool TDbField::IsNull() const
{
  return Value().isNull();
}

QString TDbField::AsString() const
{
  return DbValueText(Value());
}

qint64 TDbField::AsInteger() const
{
  return Value().toLongLong();
}

double TDbField::AsFloat() const
{
  return Value().toDouble();
}

bool TDbField::AsBoolean() const
{
  return DbValueIsTrue(Value());
}

QDateTime TDbField::AsDateTime() const
{
  const QVariant value = Value();
  // A value already converted to a date and time is taken as it is; otherwise its text is parsed
  // in the storage format.
  return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : DateTimeFromStorageText(value.toString());
}

QString TDbField::DisplayText() const
{
  return DbDisplayText(Value());
}

void TDbField::SetValue(const QVariant& Value) const
{
  // The check must come first: CurrentValue hands out a reference, which in browse state points at
  // the loaded record itself, so an unchecked assignment would change the record without writing
  // it to the table.
  FDataset->RequireEditing();
  FDataset->CurrentValue(FIndex) = Value;
}

// --- TDbDataset -----------------------------------------------------------

TDbDataset::TDbDataset(TDbConnection* Connection) : FConnection(Connection) {}

// A dataset going away only lets go of its master and its details: it reads
// nothing, since the connection it would read through may be closed already or
// open on another file.
TDbDataset::~TDbDataset()
{
  if (FMaster)
    std::erase(FMaster->FDetails, this);
  // A detail left without a master keeps its present view; the next RebuildView lets its rows pass
  // the master test again.
  for (TDbDataset* detail : FDetails)
    detail->FMaster = nullptr;
}

void TDbDataset::SetConnection(TDbConnection* Connection)
{
  // Loaded rows and windows belong to the old connection, so they are dropped before it is
  // exchanged.
  Close();
  FConnection = Connection;
}

// Table name and SQL exclude each other. SelectStatement and Load look at the table name first, so
// setting one clears the other.
void TDbDataset::SetTableName(const QString& TableName)
{
  Close();
  FTableName = TableName;
  FSQL.clear();
}

void TDbDataset::SetSQL(const QString& SQL)
{
  Close();
  FSQL = SQL;
  FTableName.clear();
}

void TDbDataset::SetParamValue(const QString& Name, const QVariant& Value)
{
  // Names are kept with their leading colon, so "Id" and ":Id" set the same parameter. The value
  // is used by the next query; rows already loaded stay as they are.
  FParams.insert(Name.startsWith(QLatin1Char(':')) ? Name : QLatin1Char(':') + Name, Value);
}

void TDbDataset::SetIndexFieldNames(const QString& Names)
{
  // This order becomes part of the SELECT statement, so an open dataset has to be read again,
  // whereas SetSort just reorders the view in memory.
  FIndexFieldNames = Names;
  if (Active())
    Requery();
}

bool TDbDataset::CanModify() const
{
  // Load empties FUpdateTable when the result carries no row id, which rules out writing back.
  // With windows open there are no entries in FRows for Post and Delete to work on.
  return Active() && !FReadOnly && !FUpdateTable.isEmpty() && !FWindows;
}

void TDbDataset::AddCalcField(const QString& Name, TFieldType DataType, int Size)
{
  // The definition joins FFields at the next load, behind the stored fields, so it should be added
  // before Open.
  FCalcFields.push_back({Name, DataType, Size, true});
}

// Builds the statement with the row id in front of Columns, or with the row id alone when Columns
// is empty. A query that is not simple is returned unchanged, and Columns has no effect on it.
QString TDbDataset::SelectStatement(const QString& Columns) const
{
  const QString columns = Columns.isEmpty() ? QString() : QStringLiteral(", ") + Columns;
  if (!FTableName.isEmpty()) {
    QString statement =
        QStringLiteral("SELECT _rowid_ AS [%1]%2 FROM %3").arg(RowIdColumn, columns, TJetSql::QuoteName(FTableName));
    QStringList order;
    for (const QString& name : SplitNames(FIndexFieldNames))
      order << TJetSql::QuoteName(name);
    if (!order.isEmpty())
      statement += QLatin1String(" ORDER BY ") + order.join(QLatin1String(", "));
    return statement;
  }
  if (const auto simple = SplitSimpleQuery(FSQL))
    return QStringLiteral("SELECT _rowid_ AS [%1]%2 FROM %3%4")
        .arg(RowIdColumn, columns, TJetSql::QuoteName(simple->first), simple->second);
  return FSQL;
}

// The state turns to browse after Load has succeeded, so a load that throws leaves the dataset
// inactive.
void TDbDataset::Open()
{
  if (Active())
    return;
  if (!FConnection || !FConnection->Connected())
    ThrowState("The dataset has no open connection.");
  Load();
  FState = TDataSetState::dsBrowse;
  RebuildView(std::nullopt);
  First();
}

// Drops what was loaded but keeps table or SQL, parameters, filter, sort and master link, so that
// Open can follow directly. A pending edit is given up without being posted. The compiled filter
// goes too, because it was built from the field list being cleared.
void TDbDataset::Close()
{
  FState = TDataSetState::dsInactive;
  FRows.clear();
  FView.clear();
  FFields.clear();
  FRowOfId.clear();
  FWindows.reset();
  FColumnRead.clear();
  FPagesFetched = 0;
  FWalkedPages.clear();
  FCompiledFilter.reset();
  FCursor = -1;
  FEof = FBof = true;
}

void TDbDataset::Requery()
{
  // Outside windows the bookmark is an index into FRows, so what is restored is the place in the
  // loaded order; if that place no longer exists or is filtered out, the cursor stays on the first
  // record.
  const std::optional<TDbBookmark> position = Active() && !IsEmpty() ? std::optional(GetBookmark()) : std::nullopt;
  Close();
  Open();
  if (position && BookmarkValid(*position))
    GotoBookmark(*position);
}

// Appends to FFields, so callers clear the list first.
void TDbDataset::LoadFieldsOfTable(const QString& Table)
{
  for (const TDbColumnInfo& column : FConnection->Columns(Table))
    FFields.push_back({column.Name, column.DataType, column.Size, false});
}

// Fills fields and rows, but not the view. In paged mode it reads no record values: it sets up the
// fields and, unless windows will serve the records, the list of row ids.
void TDbDataset::Load()
{
  FUpdateTable = FTableName;
  if (FUpdateTable.isEmpty())
    if (const auto simple = SplitSimpleQuery(FSQL))
      FUpdateTable = simple->first;
  if (IsPagedNow()) {
    LoadPagedFields();
    if (!WindowsFit())
      LoadRowIds();
    return;
  }

  QSqlQuery query = FConnection->Select(SelectStatement(), FParams);
  const QSqlRecord record = query.record();
  const bool hasRowId = record.count() > 0 && record.fieldName(0) == RowIdColumn;
  const int first = hasRowId ? 1 : 0;

  FFields.clear();
  if (!FUpdateTable.isEmpty())
    LoadFieldsOfTable(FUpdateTable);
  // The table's own columns are preferred since they carry declared types and sizes. They are
  // usable only if they match the result one to one by count; otherwise names and types come from
  // the result itself.
  if (static_cast<int>(FFields.size()) != record.count() - first) {
    FFields.clear();
    for (int i = first; i < record.count(); ++i)
      FFields.push_back({record.fieldName(i), FieldTypeOfValueType(record.field(i).metaType().id()), 0, false});
  }
  // Without a row id there is no way to address a record, so the update table is cleared and
  // CanModify turns false.
  if (!hasRowId)
    FUpdateTable.clear();
  // Columns up to this count come from the query. Calculated fields sit behind them and stay null
  // until CalculateRow fills them.
  const size_t stored = FFields.size();
  for (const TDbFieldDef& calc : FCalcFields)
    FFields.push_back(calc);

  FRows.clear();
  while (query.next()) {
    TRow row;
    // The value -1 marks a row that has no row id.
    row.RowId = hasRowId ? query.value(0).toLongLong() : -1;
    row.Values.resize(static_cast<qsizetype>(FFields.size()));
    for (size_t i = 0; i < stored; ++i)
      row.Values[static_cast<qsizetype>(i)] =
          ValueFromStorage(query.value(static_cast<int>(i) + first), FFields[i].DataType);
    FRows.push_back(std::move(row));
  }
  // Runs once the rows are all in place, since CalculateRow addresses a row by its index in FRows.
  if (OnCalcFields && !FCalcFields.empty())
    for (size_t i = 0; i < FRows.size(); ++i)
      CalculateRow(i);
}

void TDbDataset::LoadPagedFields()
{
  FFields.clear();
  LoadFieldsOfTable(FUpdateTable);
  for (const TDbFieldDef& calc : FCalcFields)
    FFields.push_back(calc);
}

// Creates one unloaded row per record, holding just its id, and maps the id to its index in FRows.
// Values come later, from FetchRows for whole records or from ReadColumns for single columns.
void TDbDataset::LoadRowIds()
{
  FColumnRead.assign(FFields.size(), false);
  FRows.clear();
  FRowOfId.clear();
  QSqlQuery query = FConnection->Select(SelectStatement(QString()), FParams);
  while (query.next()) {
    TRow row;
    row.RowId = query.value(0).toLongLong();
    row.Loaded = false;
    FRowOfId.insert(row.RowId, FRows.size());
    FRows.push_back(std::move(row));
  }
}

// Windows are possible when nothing needs the full row list in memory: no sort, no index order, no
// master and no calculated fields. A filter is no obstacle, because OpenWindows passes it on.
bool TDbDataset::WindowsFit() const
{
  return FWindowed && IsPagedNow() && FSort.trimmed().isEmpty() && FIndexFieldNames.trimmed().isEmpty() && !FMaster &&
         FCalcFields.empty();
}

// Opens a second, read-only dataset on the same table and connection, with the same filter, for
// reading with windows. Returns null when this dataset is not browsing or has something windows
// cannot serve. Table, modes and filter are set before Open, so the view is built once.
std::unique_ptr<TDbDataset> TDbDataset::WindowedCopy() const
{
  if (FState != TDataSetState::dsBrowse || FTableName.isEmpty() || !IsPagedNow() || !FSort.trimmed().isEmpty() ||
      !FIndexFieldNames.trimmed().isEmpty() || FMaster || !FCalcFields.empty())
    return nullptr;
  auto Copy = std::make_unique<TDbDataset>(FConnection);
  Copy->SetTableName(FTableName);
  Copy->SetReadOnly(true);
  Copy->SetPaged(true);
  Copy->SetWindowed(true);
  Copy->SetFilter(FFilter);
  Copy->SetFiltered(FFiltered);
  Copy->Open();
  return Copy;
}

// Makes a detached dataset with at most one record, taken from Record by field name. It has no
// connection, so it sets fields, rows and state directly instead of calling Open, which would
// throw. From an inactive dataset the copy is inactive; from an empty one it is open without
// records.
std::unique_ptr<TDbDataset> TDbDataset::CopyHolding(const TDbRecord& Record) const
{
  auto Copy = std::make_unique<TDbDataset>();
  Copy->SetReadOnly(true);
  if (!Active())
    return Copy;
  Copy->FFields = FFields;
  if (!IsEmpty()) {
    TRow Row;
    for (const TDbFieldDef& Field : FFields)
      Row.Values.append(Record.Value(Field.Name));
    Copy->FRows.push_back(std::move(Row));
  }
  Copy->FState = TDataSetState::dsBrowse;
  Copy->RebuildView(std::nullopt);
  return Copy;
}

// Replaces the row list by windows. RebuildView must have compiled the filter before, as a null
// filter here means that the records are not filtered.
void TDbDataset::OpenWindows()
{
  std::vector<TDbRecordWindows::TField> fields;
  for (const TDbFieldDef& field : FFields)
    fields.push_back({field.Name, field.DataType});
  const TDbFilter* filter = FFiltered && FCompiledFilter ? &*FCompiledFilter : nullptr;
  // The index of every record goes, its storage with it.
  FWindows.reset();
  // Assigning new containers gives the memory back, while clear() could keep the capacity reserved
  // for a large table.
  FRows = std::vector<TRow>();
  FView = std::vector<size_t>();
  FRowOfId = QHash<qint64, size_t>();
  FWindows = std::make_unique<TDbRecordWindows>(*FConnection, FUpdateTable, std::move(fields), filter, PageRecords);
}

// Reads whole columns for the rows not yet loaded, so that filter, sort, master link and Locate
// can compare the records without fetching them completely. Columns already read and repeated
// indexes are skipped.
void TDbDataset::ReadColumns(const std::vector<int>& Fields)
{
  if (!IsPagedNow())
    return;
  QStringList columns;
  std::vector<int> indexes;
  bool calculated = false;
  for (const int field : Fields) {
    if (FColumnRead[static_cast<size_t>(field)] || std::find(indexes.begin(), indexes.end(), field) != indexes.end())
      continue;
    if (FFields[static_cast<size_t>(field)].Calculated) {
      calculated = true;
      continue;
    }
    columns << TJetSql::QuoteName(FFields[static_cast<size_t>(field)].Name);
    indexes.push_back(field);
  }
  // A calculated field exists only for loaded rows: every row is loaded.
  if (calculated) {
    std::vector<size_t> rows;
    for (size_t i = 0; i < FRows.size(); ++i)
      if (!FRows[i].Loaded)
        rows.push_back(i);
    FetchRows(rows);
  }
  if (indexes.empty())
    return;
  // The statement returns the row id in column 0 and the wanted columns behind it, in the order of
  // indexes, as StoreValues expects. Ids unknown to FRowOfId, such as rows added since the ids
  // were read, are passed over.
  QSqlQuery query = FConnection->Select(SelectStatement(columns.join(QLatin1String(", "))), FParams);
  while (query.next()) {
    const auto found = FRowOfId.constFind(query.value(0).toLongLong());
    if (found == FRowOfId.constEnd())
      continue;
    TRow& row = FRows[*found];
    // A loaded row already has its values and keeps them.
    if (row.Loaded)
      continue;
    StoreValues(row, query, indexes);
  }
  // A row deleted behind the dataset's back reads as empty.
  for (TRow& row : FRows)
    if (!row.Loaded)
      row.Values.resize(static_cast<qsizetype>(FFields.size()));
  for (const int field : indexes)
    FColumnRead[static_cast<size_t>(field)] = true;
}

// Gives the indexes of the fields that exist in the table and appends their quoted names to
// Columns in the same order. That shared order is what lets StoreValues assign results by
// position.
std::vector<int> TDbDataset::StoredFields(QStringList& Columns) const
{
  std::vector<int> indexes;
  for (size_t i = 0; i < FFields.size(); ++i)
    if (!FFields[i].Calculated) {
      Columns << TJetSql::QuoteName(FFields[i].Name);
      indexes.push_back(static_cast<int>(i));
    }
  return indexes;
}

void TDbDataset::StoreValues(TRow& Row, const QSqlQuery& Query, const std::vector<int>& Fields) const
{
  Row.Values.resize(static_cast<qsizetype>(FFields.size()));
  // Query column 0 is the row id, hence the offset of one. With Fields {2, 5}, column 1 goes to
  // Values[2] and column 2 to Values[5].
  for (size_t i = 0; i < Fields.size(); ++i)
    Row.Values[Fields[i]] =
        ValueFromStorage(Query.value(static_cast<int>(i) + 1), FFields[static_cast<size_t>(Fields[i])].DataType);
}

// Pages are cut from the view, not from FRows, so records shown next to each other are fetched
// together even after sorting. If PageRecords were 100, position 250 would fetch positions 200 to
// 299, or fewer at the end of the view.
void TDbDataset::FetchPageOf(int ViewPosition)
{
  const size_t first = static_cast<size_t>(ViewPosition / PageRecords) * PageRecords;
  const size_t last = std::min(FView.size(), first + PageRecords);
  std::vector<size_t> rows;
  for (size_t i = first; i < last; ++i)
    if (!FRows[FView[i]].Loaded)
      rows.push_back(FView[i]);
  FetchRows(rows);
  // During a forward walk, earlier pages are released before this one is noted, which keeps the
  // number of loaded records small on a long pass.
  if (FForwardWalk) {
    DropPagesBehind(first);
    FWalkedPages.push_back(first);
  }
}

void TDbDataset::SetForwardWalk(bool Value)
{
  FForwardWalk = Value;
  // Pages loaded before the switch are not tracked, so a walk does not drop them.
  FWalkedPages.clear();
}

void TDbDataset::DropPagesBehind(size_t PageStart)
{
  // The page just before stays: a walk may step back one record.
  const auto Passed = [PageStart](size_t First) { return First + PageRecords < PageStart; };
  // Nothing is dropped while a record is being edited, because Post compares the buffer with the
  // original values in FRows.
  if (FState != TDataSetState::dsBrowse || std::none_of(FWalkedPages.begin(), FWalkedPages.end(), Passed))
    return;
  for (const size_t First : FWalkedPages) {
    if (!Passed(First))
      continue;
    const size_t Last = std::min(FView.size(), First + PageRecords);
    for (size_t i = First; i < Last; ++i) {
      TRow& Row = FRows[FView[i]];
      // The row keeps its id and its place and is merely marked as not loaded, so LoadedRow can
      // fetch it again.
      Row.Loaded = false;
      Row.Values = QVector<QVariant>();
    }
  }
  std::erase_if(FWalkedPages, Passed);
  // Whole columns read earlier are gone from the dropped rows.
  FColumnRead.assign(FFields.size(), false);
}

// Loads complete records by row id, at most PageRecords per statement. If that were 100, 250 rows
// would take three queries, the last with 50 ids, bound as :r0 to :r49. An empty list runs no
// query.
void TDbDataset::FetchRows(const std::vector<size_t>& Rows)
{
  QStringList columns;
  const std::vector<int> indexes = StoredFields(columns);
  for (size_t start = 0; start < Rows.size(); start += PageRecords) {
    const size_t end = std::min(Rows.size(), start + PageRecords);
    QStringList marks;
    QVariantMap params;
    for (size_t i = start; i < end; ++i) {
      const QString mark = QStringLiteral(":r%1").arg(i - start);
      marks << mark;
      params.insert(mark, FRows[Rows[i]].RowId);
    }
    QSqlQuery query = FConnection->Select(
        QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE _rowid_ IN (%3)")
            .arg(columns.join(QLatin1String(", ")), TJetSql::QuoteName(FUpdateTable), marks.join(QLatin1String(", "))),
        params);
    std::vector<size_t> loaded;
    while (query.next()) {
      // The IN list does not fix the order of the results, so each one is matched to its row by
      // id.
      const auto found = FRowOfId.constFind(query.value(0).toLongLong());
      if (found == FRowOfId.constEnd())
        continue;
      TRow& row = FRows[*found];
      StoreValues(row, query, indexes);
      loaded.push_back(*found);
    }
    // A row deleted behind the dataset's back reads as empty.
    for (size_t i = start; i < end; ++i) {
      TRow& row = FRows[Rows[i]];
      row.Values.resize(static_cast<qsizetype>(FFields.size()));
      // Set for each requested row, found or not, so that a missing record is not queried again on
      // each access.
      row.Loaded = true;
    }
    ++FPagesFetched;
    // Calculated after the whole batch is marked as loaded, so a handler that reads another record
    // of the batch does not start a second fetch. Rows that were not found are left out.
    for (const size_t row : loaded)
      CalculateRow(row);
  }
}

// Takes a zero-based view position, which must be in range, and fetches the page around it if
// needed. The reference points into FRows, so it does not survive anything that adds rows or
// reloads them.
TDbDataset::TRow& TDbDataset::LoadedRow(int ViewPosition)
{
  TRow& row = FRows[FView[static_cast<size_t>(ViewPosition)]];
  if (!row.Loaded)
    FetchPageOf(ViewPosition);
  return row;
}

void TDbDataset::CalculateRow(size_t Row)
{
  if (!OnCalcFields || FCalcFields.empty())
    return;
  // While FCalcRow is set, field reads and writes go to this row, whatever the cursor or state. It
  // must be cleared even when the handler throws, or later field access would still land on this
  // row.
  FCalcRow = Row;
  try {
    OnCalcFields();
  } catch (...) {
    FCalcRow.reset();
    throw;
  }
  FCalcRow.reset();
}

// --- navigation -----------------------------------------------------------

void TDbDataset::First()
{
  // The cursor is -1 when there is no record. On a filled dataset just the begin flag is set, so a
  // loop testing for the end enters its body.
  FCursor = IsEmpty() ? -1 : 0;
  FBof = true;
  FEof = IsEmpty();
  Notify();
}

void TDbDataset::Last()
{
  FCursor = RecordCount() - 1;
  FEof = true;
  FBof = IsEmpty();
  Notify();
}

void TDbDataset::Next()
{
  MoveBy(1);
}

void TDbDataset::Prior()
{
  MoveBy(-1);
}

// A pending edit is posted before moving, and an error from Post leaves the cursor where it was.
void TDbDataset::MoveBy(int Distance)
{
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    Post();
  if (IsEmpty()) {
    FEof = FBof = true;
    return;
  }
  const int target = FCursor + Distance;
  const int last = RecordCount() - 1;
  // The flags tell that the move went past an end, while the cursor stays on a record. With five
  // records and the cursor on 4, Next gives target 5: the end flag is set and the cursor remains
  // 4. Reaching the last record does not set it yet.
  FEof = target > last;
  FBof = target < 0;
  FCursor = std::clamp(target, 0, last);
  Notify();
}

// --- fields ---------------------------------------------------------------

int TDbDataset::IndexOfField(const QString& Name) const
{
  // The first match wins, so a stored field comes before a calculated one of the same name.
  for (size_t i = 0; i < FFields.size(); ++i)
    if (SameFieldName(FFields[i].Name, Name))
      return static_cast<int>(i);
  return -1;
}

TDbField TDbDataset::Fields(int Index)
{
  if (Index < 0 || Index >= FieldCount())
    throw EDatabaseError(TDbErrorKind::NoSuchField, QStringLiteral("Field index %1 out of range.").arg(Index));
  return TDbField(this, Index);
}

TDbField TDbDataset::FieldByName(const QString& Name)
{
  const int index = IndexOfField(Name);
  if (index < 0)
    throw EDatabaseError(TDbErrorKind::NoSuchField, QStringLiteral("Field '%1' not found.").arg(Name));
  return TDbField(this, index);
}

// For callers that can do without the field: a missing name gives an empty optional, where
// FieldByName throws.
std::optional<TDbField> TDbDataset::FindField(const QString& Name)
{
  const int index = IndexOfField(Name);
  return index < 0 ? std::nullopt : std::optional(TDbField(this, index));
}

// RecordNo counts from 1 in view order, and the cursor does not move. A number out of range gives
// a record with the field names but no values.
TDbRecord TDbDataset::RecordAt(int RecordNo)
{
  if (!Active() || RecordNo < 1 || RecordNo > RecordCount())
    return TDbRecord(FieldNames(), {});
  if (FWindows)
    return TDbRecord(FieldNames(), FWindows->ValuesAt(RecordNo - 1));
  return TDbRecord(FieldNames(), LoadedRow(RecordNo - 1).Values);
}

// Reads one value without moving the cursor; a closed dataset or an index out of range gives an
// invalid QVariant instead of an error.
QVariant TDbDataset::ValueAt(int RecordNo, int Index)
{
  if (!Active() || RecordNo < 1 || RecordNo > RecordCount() || Index < 0 || Index >= FieldCount())
    return {};
  if (FWindows)
    return FWindows->ValuesAt(RecordNo - 1).value(Index);
  return LoadedRow(RecordNo - 1).Values.value(Index);
}

TDbRecord TDbDataset::CurrentRecord()
{
  // While editing, the record shown is the buffer, including changes not yet posted.
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return TDbRecord(FieldNames(), FBuffer.Values);
  return RecordAt(RecNo());
}

QStringList TDbDataset::FieldNames() const
{
  QStringList names;
  for (const TDbFieldDef& field : FFields)
    names << field.Name;
  return names;
}

void TDbDataset::RequireCurrentRecord() const
{
  if (!Active() || IsEmpty() || FCursor < 0)
    ThrowState("The dataset has no current record.");
}

void TDbDataset::RequireEditing() const
{
  // A row under calculation also counts as editable, which lets the OnCalcFields handler assign
  // its fields while the dataset is browsing or still loading.
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert && !FCalcRow)
    ThrowState("The dataset is not in edit or insert mode.");
}

QVariant& TDbDataset::CurrentValue(int Index)
{
  // Checked before the state, since Load calculates rows while the dataset is still inactive and
  // RequireCurrentRecord would throw.
  if (FCalcRow)
    return FRows[*FCalcRow].Values[Index];
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return FBuffer.Values[Index];
  RequireCurrentRecord();
  if (FWindows)
    return FWindows->ValuesAt(FCursor)[Index];
  return LoadedRow(FCursor).Values[Index];
}

// --- filter, sort, master/detail ------------------------------------------

void TDbDataset::SetFilter(const QString& Filter)
{
  FFilter = Filter;
  // The new text is compiled by the next RebuildView that needs it, so a faulty filter on a closed
  // or unfiltered dataset shows up later, not here.
  FCompiledFilter.reset();
  if (Active() && FFiltered) {
    RebuildView(std::nullopt);
    First();
  }
}

void TDbDataset::SetFiltered(bool Filtered)
{
  FFiltered = Filtered;
  if (Active()) {
    RebuildView(std::nullopt);
    First();
  }
}

void TDbDataset::SetSort(const QString& Sort)
{
  // Expects field names separated by commas, each optionally followed by ASC or DESC. On a closed
  // dataset the names are checked when it is opened.
  FSort = Sort;
  if (Active()) {
    RebuildView(std::nullopt);
    First();
  }
}

// Names are paired by position: the first master field with the first detail field, and so on. The
// old link is removed first, so a dataset is not listed with two masters. A null Master ends the
// link and brings the hidden rows back.
void TDbDataset::SetMasterSource(TDbDataset* Master, const QString& MasterFields, const QString& DetailFields)
{
  if (FMaster)
    std::erase(FMaster->FDetails, this);
  FMaster = Master;
  FMasterFields = SplitNames(MasterFields);
  FDetailFields = SplitNames(DetailFields);
  if (FMaster)
    FMaster->FDetails.push_back(this);
  if (Active())
    MasterChanged();
}

// Without a master or master fields each row passes; with a closed or empty master none does. An
// unknown field name on either side or a null master value also matches nothing, and names without
// a partner are ignored.
bool TDbDataset::PassesMaster(const TRow& Row) const
{
  if (!FMaster || FMasterFields.isEmpty())
    return true;
  if (!FMaster->Active() || FMaster->IsEmpty())
    return false;
  for (qsizetype i = 0; i < FMasterFields.size() && i < FDetailFields.size(); ++i) {
    const int masterIndex = FMaster->IndexOfField(FMasterFields[i]);
    const int detailIndex = IndexOfField(FDetailFields[i]);
    if (masterIndex < 0 || detailIndex < 0)
      return false;
    const QVariant& masterValue = FMaster->CurrentValue(masterIndex);
    if (masterValue.isNull() || CompareFieldValues(Row.Values[detailIndex], masterValue) != 0)
      return false;
  }
  return true;
}

// Called by the master's Notify. First notifies in turn, so a change travels on to the details of
// this detail; the links must therefore not form a ring.
void TDbDataset::MasterChanged()
{
  if (!Active())
    return;
  RebuildView(std::nullopt);
  First();
}

// Recomputes FView from FRows and sets the cursor. KeepRow is an index into FRows, not a view
// position; if that row is not in the new view, the cursor goes to the first record. It does not
// notify, which is left to the caller.
void TDbDataset::RebuildView(std::optional<size_t> KeepRow)
{
  // Compiled against the field names, so the fields must be loaded by now. The result is reused
  // until the filter changes or the dataset closes.
  if (FFiltered && !FFilter.trimmed().isEmpty() && !FCompiledFilter)
    FCompiledFilter.emplace(FFilter, FieldNames());
  FSortKeys.clear();
  for (const QString& part : FSort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // The order word follows the name, which may be bracketed and hold blanks.
    QString name = part.simplified();
    const QString last = name.section(QLatin1Char(' '), -1);
    const bool descending = last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // The order word is cut off only if something stands before it. "[Last Name] desc" loses five
    // characters and leaves "[Last Name]", while a plain "Desc" is taken as a field of that name.
    if (name.contains(QLatin1Char(' ')) && (descending || last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
      name.chop(last.size() + 1);
    const int index = IndexOfField(UnbracketName(name));
    if (index < 0)
      throw EDatabaseError(TDbErrorKind::NoSuchField, QStringLiteral("Field '%1' not found.").arg(name));
    FSortKeys.emplace_back(index, descending);
  }
  if (WindowsFit()) {
    OpenWindows();
    FCursor = IsEmpty() ? -1 : 0;
    FEof = FBof = IsEmpty();
    return;
  }
  // The dataset had windows, but a new setting such as a sort rules them out. OpenWindows gave up
  // the row list, so it is read anew.
  if (FWindows) {
    FWindows.reset();
    LoadRowIds();
  }
  // Rows may hold nothing but their id here. The columns that filter, sort and master link compare
  // must be read before the loops below index into Values.
  if (IsPagedNow()) {
    std::vector<int> keys = FFiltered && FCompiledFilter ? FCompiledFilter->FieldIndexes() : std::vector<int>();
    for (const auto& [field, descending] : FSortKeys)
      keys.push_back(field);
    if (FMaster)
      for (const QString& name : FDetailFields)
        if (const int field = IndexOfField(name); field >= 0)
          keys.push_back(field);
    ReadColumns(keys);
  }

  const bool filtering = FFiltered && FCompiledFilter.has_value();
  FView.clear();
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TRow& row = FRows[i];
    // Deleted rows stay in FRows, so that indexes held elsewhere remain valid, and are left out of
    // the view here.
    if (row.Deleted || !PassesMaster(row))
      continue;
    if (filtering && !FCompiledFilter->Accepts([&row](int field) { return row.Values[field]; }))
      continue;
    FView.push_back(i);
  }
  // The sort is stable: records with equal keys keep the order in which they were loaded,
  // including that of the index fields. A later key counts only if the earlier ones are equal.
  if (!FSortKeys.empty())
    std::stable_sort(FView.begin(), FView.end(), [this](size_t a, size_t b) {
      for (const auto& [field, descending] : FSortKeys) {
        const int order = CompareFieldValues(FRows[a].Values[field], FRows[b].Values[field]);
        if (order != 0)
          return descending ? order > 0 : order < 0;
      }
      return false;
    });
  FCursor = FView.empty() ? -1 : 0;
  if (KeepRow) {
    const auto found = std::find(FView.begin(), FView.end(), *KeepRow);
    if (found != FView.end())
      FCursor = static_cast<int>(found - FView.begin());
  }
  FEof = FBof = FView.empty();
}

// --- bookmarks ------------------------------------------------------------

// A windowed dataset's records keep their numbers while it stays open, so
// the number is the bookmark.
TDbBookmark TDbDataset::GetBookmark() const
{
  if (IsEmpty() || FCursor < 0)
    return -1;
  if (FWindows)
    return FCursor;
  // An index into FRows rather than a view position, so the bookmark still means the same record
  // after the view is sorted or filtered again.
  return static_cast<TDbBookmark>(FView[static_cast<size_t>(FCursor)]);
}

bool TDbDataset::BookmarkValid(TDbBookmark Bookmark) const
{
  if (FWindows)
    return Bookmark >= 0 && Bookmark < RecordCount();
  // A record hidden by filter, master link or deletion has no valid bookmark until it is shown
  // again.
  return Bookmark >= 0 && std::find(FView.begin(), FView.end(), static_cast<size_t>(Bookmark)) != FView.end();
}

void TDbDataset::GotoBookmark(TDbBookmark Bookmark)
{
  if (!BookmarkValid(Bookmark))
    ThrowState("The record of the bookmark is not shown.");
  FCursor =
      FWindows ? static_cast<int>(Bookmark)
               : static_cast<int>(std::find(FView.begin(), FView.end(), static_cast<size_t>(Bookmark)) - FView.begin());
  FEof = FBof = false;
  Notify();
}

// Searches the shown records from the first one on, regardless of the cursor. A hit moves the
// cursor and notifies; a miss returns false and changes neither. An unknown field name throws.
bool TDbDataset::Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive)
{
  const int field = FieldByName(FieldName).Index();
  const auto Equal = [&](const QVariant& Candidate) {
    // Text is compared exactly unless CaseInsensitive is set; other values go through
    // CompareFieldValues, where a null candidate is refused.
    return CaseInsensitive || Candidate.typeId() != QMetaType::QString
               ? CompareFieldValues(Candidate, Value) == 0 && !Candidate.isNull()
               : Candidate.toString() == Value.toString();
  };
  int found = -1;
  if (FWindows) {
    found = FWindows->Find(field, Equal);
  } else {
    // One column is read for the unloaded rows, which avoids fetching page after page during the
    // search.
    ReadColumns({field});
    for (int i = 0; i < RecordCount() && found < 0; ++i)
      if (Equal(FRows[FView[static_cast<size_t>(i)]].Values[field]))
        found = i;
  }
  if (found < 0)
    return false;
  FCursor = found;
  FEof = FBof = false;
  Notify();
  return true;
}

// --- editing --------------------------------------------------------------

void TDbDataset::Edit()
{
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return;
  if (!CanModify())
    ThrowState("The dataset cannot be modified.");
  RequireCurrentRecord();
  // The buffer is a copy taken after the page is loaded, so the row in FRows keeps the original
  // values for Post to compare with and for Cancel to fall back on.
  FBuffer = LoadedRow(FCursor);
  FState = TDataSetState::dsEdit;
}

void TDbDataset::Insert()
{
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    Post();
  if (!CanModify())
    ThrowState("The dataset cannot be modified.");
  FBuffer = TRow();
  FBuffer.Values.resize(static_cast<qsizetype>(FFields.size()));
  // Set before OnNewRecord is called, so the handler can assign default values to the fields.
  FState = TDataSetState::dsInsert;
  // A new record of a detail belongs to the master's current record.
  if (FMaster && FMaster->Active() && !FMaster->IsEmpty())
    for (qsizetype i = 0; i < FMasterFields.size() && i < FDetailFields.size(); ++i) {
      const int detail = IndexOfField(FDetailFields[i]);
      const int master = FMaster->IndexOfField(FMasterFields[i]);
      if (detail >= 0 && master >= 0)
        FBuffer.Values[detail] = FMaster->CurrentValue(master);
    }
  if (OnNewRecord)
    OnNewRecord();
}

void TDbDataset::Append()
{
  // Same as Insert: Post adds the row at the end of FRows, and the view decides where it is shown.
  Insert();
}

// Fetches the record as the database stored it, so that column defaults and converted values
// appear in the dataset. Calculated fields are not touched, and if the row is not found the values
// stay as they are.
void TDbDataset::ReadRowBack(TRow& Row)
{
  QStringList columns;
  const std::vector<int> indexes = StoredFields(columns);
  QSqlQuery query = FConnection->Select(QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE _rowid_ = :rowid")
                                            .arg(columns.join(QLatin1String(", ")), TJetSql::QuoteName(FUpdateTable)),
                                        {{QStringLiteral(":rowid"), Row.RowId}});
  if (query.next())
    StoreValues(Row, query, indexes);
}

// Writes the buffer and returns to browsing. If the statement throws, state and buffer are
// unchanged, so the user can correct the record and post again, or cancel.
void TDbDataset::Post()
{
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    return;
  QStringList names;
  QVariantList values;
  const bool inserting = FState == TDataSetState::dsInsert;
  const TRow* original = inserting ? nullptr : &FRows[FView[static_cast<size_t>(FCursor)]];
  for (size_t i = 0; i < FFields.size(); ++i) {
    if (FFields[i].Calculated)
      continue;
    const QVariant& value = FBuffer.Values[static_cast<qsizetype>(i)];
    // A new record leaves out its null fields, so the table's defaults apply to them. An edited
    // one writes just the fields that differ from the original.
    const bool changed = inserting ? !value.isNull() : value != original->Values[static_cast<qsizetype>(i)];
    if (!changed)
      continue;
    names << TJetSql::NativeName(FFields[i].Name);
    values << ValueToStorage(value, FFields[i].DataType);
  }
  const QString table = TJetSql::NativeName(FUpdateTable);
  size_t row = 0;
  if (inserting) {
    // One mark per name; names and values are filled together above, so their orders agree.
    QStringList marks(names.size(), QStringLiteral("?"));
    const QString statement = names.isEmpty()
                                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    const QSqlQuery query = FConnection->ExecNative(statement, values);
    // The id must be known before ReadRowBack, which finds the new record by it.
    FBuffer.RowId = query.lastInsertId().toLongLong();
    ReadRowBack(FBuffer);
    FRows.push_back(FBuffer);
    row = FRows.size() - 1;
    FRowOfId.insert(FBuffer.RowId, row);
  } else {
    row = FView[static_cast<size_t>(FCursor)];
    if (!names.isEmpty()) {
      QStringList assignments;
      for (const QString& name : names)
        assignments << name + QLatin1String(" = ?");
      // Bound last, because the WHERE mark follows those of the assignments. With two changed
      // fields the values are first, second, row id.
      values << FBuffer.RowId;
      FConnection->ExecNative(
          QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(table, assignments.join(QLatin1String(", "))),
          values);
      ReadRowBack(FBuffer);
    }
    FRows[row] = FBuffer;
  }
  // Browse state comes first: CurrentValue would otherwise still answer from the buffer instead of
  // the stored row.
  FState = TDataSetState::dsBrowse;
  CalculateRow(row);
  // Passing the row lets the cursor follow the record to its new place when the change affects the
  // sort order.
  RebuildView(row);
  FEof = FBof = false;
  if (AfterPost)
    AfterPost();
  Notify();
}

void TDbDataset::Cancel()
{
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
    // Nothing has to be undone, since edits went to the buffer and Insert did not move the cursor:
    // the former record is current again.
    FState = TDataSetState::dsBrowse;
    Notify();
  }
}

void TDbDataset::Delete()
{
  if (!CanModify())
    ThrowState("The dataset cannot be modified.");
  // A record not yet posted does not exist in the table, so deleting it is just a cancel.
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  // Deleting during an edit gives the edit up, even if BeforeDelete then refuses the deletion.
  FState = TDataSetState::dsBrowse;
  RequireCurrentRecord();
  if (BeforeDelete && !BeforeDelete())
    return;
  const size_t row = FView[static_cast<size_t>(FCursor)];
  const QString table = TJetSql::NativeName(FUpdateTable);
  FConnection->ExecNative(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(table), {FRows[row].RowId});
  // Marked rather than erased, because FView, FRowOfId and bookmarks refer to rows by their index.
  FRows[row].Deleted = true;
  const int position = FCursor;
  RebuildView(std::nullopt);
  // RebuildView put the cursor on the first record; it returns to the old position, where the
  // following record now stands. After deleting the last of five, position 4 is limited to 3, the
  // new last record.
  FCursor = FView.empty() ? -1 : std::min(position, static_cast<int>(FView.size()) - 1);
  FEof = FBof = FView.empty();
  if (AfterDelete)
    AfterDelete();
  Notify();
}

// The dataset's own listener is called before the details rebuild their views, so it may still see
// the details' former records.
void TDbDataset::Notify()
{
  if (OnDataChange)
    OnDataChange();
  for (TDbDataset* detail : FDetails)
    detail->MasterChanged();
}
