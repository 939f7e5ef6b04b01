#pragma once

#include "platform/db/DbFieldType.h"
#include "platform/db/DbFilter.h"
#include "platform/db/DbRecord.h"
#include "platform/db/DbRecordWindows.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
class TDbConnection;
class TDbDataset;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A record position that stays valid while the dataset stays open.
using TDbBookmark = qint64;

struct TDbFieldDef {
  QString Name;
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;
  bool Calculated = false;
};

// One field of the current record of a dataset (a light handle: copy freely).
class TDbField {
public:
  TDbField(TDbDataset* Dataset, int Index) : FDataset(Dataset), FIndex(Index) {}

  const QString& FieldName() const;
  TFieldType DataType() const;
  int Size() const;
  int Index() const { return FIndex; }

  QVariant Value() const;
  bool IsNull() const;
  QString AsString() const;
  qint64 AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  // The text a grid shows: dates and Yes/No values as texts, nothing for null.
  QString DisplayText() const;

  // Only while the dataset is being edited or inserted, or computing its
  // calculated fields.
  void SetValue(const QVariant& Value) const;
  void Clear() const { SetValue(QVariant()); }

private:
  TDbDataset* FDataset;
  int FIndex;
};

// The records of one table or query of a connection, held in memory and
// walked with a cursor (First/Next/Eof), filtered and sorted without asking
// the database again, and written back row by row. A table dataset, and a
// query "SELECT * FROM" one table, can be edited; rows are found again by
// their row identity, so edits never depend on the values in them.
//
// Paged, a table dataset reads only the row identities when it opens and the
// values of a page of shown records when one of them is first read, so that a
// grid over a large table costs what it shows. Filter, sort and master fields
// are read for every row, but only those columns.
class TDbDataset {
public:
  explicit TDbDataset(TDbConnection* Connection = nullptr);
  ~TDbDataset();
  TDbDataset(const TDbDataset&) = delete;
  TDbDataset& operator=(const TDbDataset&) = delete;

  void SetConnection(TDbConnection* Connection);
  TDbConnection* Connection() const { return FConnection; }

  // What the dataset reads: a whole table, or an Access SQL query with
  // :Name parameters.
  void SetTableName(const QString& TableName);
  const QString& TableName() const { return FTableName; }
  void SetSQL(const QString& SQL);
  const QString& SQL() const { return FSQL; }
  void SetParamValue(const QString& Name, const QVariant& Value);
  // Order of a table's records: field names separated by ";".
  void SetIndexFieldNames(const QString& Names);
  const QString& IndexFieldNames() const { return FIndexFieldNames; }
  void SetReadOnly(bool ReadOnly) { FReadOnly = ReadOnly; }
  // Set before opening; queries other than "SELECT * FROM" one table are
  // always read whole.
  void SetPaged(bool Paged) { FPaged = Paged; }
  bool Paged() const { return FPaged; }
  static constexpr int PageRecords = 100;
  // Pages of records read since the dataset opened (0 when not paged).
  int PagesFetched() const { return FWindows ? FWindows->WindowsRead() : FPagesFetched; }
  // While a print walks a paged dataset once, forward, the pages it has
  // passed are dropped as it reads the next, so that a long merge holds a few
  // pages instead of every record; a dropped page is read again when asked
  // for.
  void SetForwardWalk(bool Value);
  // Set before opening a paged table that is only read: no index of its
  // records is kept, only the key of each page's first record, and a record
  // asked for by number is read with its page, so that the memory a merge
  // takes does not grow with the records. A filter is applied as the keys
  // are found. A sort, an index order, a master or calculated fields need
  // every record's key at once: with any of them the records are indexed as
  // a paged dataset's are.
  void SetWindowed(bool Windowed) { FWindowed = Windowed; }
  bool Windowed() const { return FWindows != nullptr; }
  // The records this open paged table shows, in the order it shows them,
  // read by a windowed read-only dataset of its own on the same connection;
  // none when a sort, an index order, a master or calculated fields give
  // them an order or values that windows cannot, or while a record is edited.
  std::unique_ptr<TDbDataset> WindowedCopy() const;
  // An open data set of this one's fields holding Record's values as its one
  // record (none while this one has no records), apart from any connection
  // and from this one: what another thread reads the fields and a shown
  // record from while this one goes on reading.
  std::unique_ptr<TDbDataset> CopyHolding(const TDbRecord& Record) const;
  bool CanModify() const;

  // A field computed by OnCalcFields for every record; add before opening.
  void AddCalcField(const QString& Name, TFieldType DataType, int Size);

  void Open();
  void Close();
  bool Active() const { return FState != TDataSetState::dsInactive; }
  void Requery();
  TDataSetState State() const { return FState; }

  void First();
  void Last();
  void Next();
  void Prior();
  void MoveBy(int Distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const { return FWindows ? FWindows->Count() : static_cast<int>(FView.size()); }
  // 1-based position of the current record, 0 when there is none.
  int RecNo() const { return IsEmpty() ? 0 : FCursor + 1; }

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TDbField Fields(int Index);
  const TDbFieldDef& FieldDef(int Index) const { return FFields.at(static_cast<size_t>(Index)); }
  // Throws EDatabaseError (NoSuchField) for a name the dataset lacks.
  TDbField FieldByName(const QString& Name);
  std::optional<TDbField> FindField(const QString& Name);
  QStringList FieldNames() const;
  // The values of record RecordNo (from 1) as they stand, read without
  // moving the cursor; outside the records, the field names and no values.
  TDbRecord RecordAt(int RecordNo);
  // The value of field Index of record RecordNo (from 1) as stored, read
  // without moving the cursor, so an edit in progress stays unposted: what a
  // grid shows while it paints. Null outside the records and fields.
  QVariant ValueAt(int RecordNo, int Index);
  // The current record's values; while editing, those being edited.
  TDbRecord CurrentRecord();

  // Filter text in the form TDbFilter reads; applied while Filtered is on.
  void SetFilter(const QString& Filter);
  const QString& Filter() const { return FFilter; }
  void SetFiltered(bool Filtered);
  bool Filtered() const { return FFiltered; }
  // Order of the records shown: "NAME, BORN DESC"; empty keeps the read order.
  void SetSort(const QString& Sort);
  const QString& Sort() const { return FSort; }

  // Shows only the records whose DetailFields equal the master's current
  // MasterFields (names separated by ";"), following the master as it moves.
  void SetMasterSource(TDbDataset* Master, const QString& MasterFields, const QString& DetailFields);

  TDbBookmark GetBookmark() const;
  bool BookmarkValid(TDbBookmark Bookmark) const;
  void GotoBookmark(TDbBookmark Bookmark);
  // Moves to the first shown record whose field equals Value; false leaves the cursor.
  bool Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive = true);

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();

  // Told after the current record or its values change (open, move, post, delete, filter).
  std::function<void()> OnDataChange;
  // Answering false cancels the deletion without a message.
  std::function<bool()> BeforeDelete;
  std::function<void()> AfterDelete;
  std::function<void()> OnNewRecord;
  std::function<void()> AfterPost;
  std::function<void()> OnCalcFields;

private:
  friend class TDbField;
  struct TRow {
    qint64 RowId = -1;
    bool Deleted = false;
    // False while only the row identity (and the key columns) are read.
    bool Loaded = true;
    QVector<QVariant> Values;
  };

  int IndexOfField(const QString& Name) const;
  QVariant& CurrentValue(int Index);
  void RequireCurrentRecord() const;
  void RequireEditing() const;
  void Load();
  void LoadPagedFields();
  void LoadRowIds();
  bool WindowsFit() const;
  void OpenWindows();
  bool IsPagedNow() const { return FPaged && !FUpdateTable.isEmpty(); }
  // Reads the named columns of every row not yet loaded (paged datasets).
  void ReadColumns(const std::vector<int>& Fields);
  void FetchPageOf(int ViewPosition);
  void DropPagesBehind(size_t PageStart);
  void FetchRows(const std::vector<size_t>& Rows);
  TRow& LoadedRow(int ViewPosition);
  // The fields the table stores (not calculated), their quoted names added to Columns.
  std::vector<int> StoredFields(QStringList& Columns) const;
  // Puts the query's columns after the row identity into Fields of Row.
  void StoreValues(TRow& Row, const QSqlQuery& Query, const std::vector<int>& Fields) const;
  void LoadFieldsOfTable(const QString& Table);
  void CalculateRow(size_t Row);
  void RebuildView(std::optional<size_t> KeepRow);
  bool PassesMaster(const TRow& Row) const;
  void ReadRowBack(TRow& Row);
  void Notify();
  void MasterChanged();
  QString SelectStatement(const QString& Columns = QStringLiteral("*")) const;

  TDbConnection* FConnection = nullptr;
  QString FTableName;
  QString FSQL;
  QString FUpdateTable;
  QVariantMap FParams;
  QString FIndexFieldNames;
  bool FReadOnly = false;
  bool FPaged = false;
  int FPagesFetched = 0;
  bool FForwardWalk = false;
  std::vector<size_t> FWalkedPages; // the first view position of each
  bool FWindowed = false;
  std::unique_ptr<TDbRecordWindows> FWindows;
  std::vector<bool> FColumnRead;
  QHash<qint64, size_t> FRowOfId;

  std::vector<TDbFieldDef> FFields;
  std::vector<TDbFieldDef> FCalcFields;
  std::vector<TRow> FRows;
  std::vector<size_t> FView;
  int FCursor = -1;
  bool FEof = true;
  bool FBof = true;
  TDataSetState FState = TDataSetState::dsInactive;
  TRow FBuffer;
  std::optional<size_t> FCalcRow;

  QString FFilter;
  bool FFiltered = false;
  std::optional<TDbFilter> FCompiledFilter;
  QString FSort;
  std::vector<std::pair<int, bool>> FSortKeys; // field index, descending

  TDbDataset* FMaster = nullptr;
  QStringList FMasterFields;
  QStringList FDetailFields;
  std::vector<TDbDataset*> FDetails;
};
