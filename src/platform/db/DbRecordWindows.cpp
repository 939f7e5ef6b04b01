/*
 * Gives access by position to the rows of a table while holding two windows of them. The
 * constructor scans the table once, counting the accepted rows and noting the row identity that
 * starts each window; ValuesAt later seeks to such a key and reads one window. Scan, Find and
 * ReadWindow apply the same filter and the same order, which is what makes their positions agree.
 */
#include "platform/db/DbRecordWindows.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbFilter.h"
#include "platform/db/JetSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// A forward-only query, so that the driver keeps no row it has passed.
QSqlQuery Run(TDbConnection& Connection, const QString& Statement, const QVariantList& Values)
{
  QSqlQuery Query(Connection.Database());
  // Has to be set before the query is executed to take effect.
  Query.setForwardOnly(true);
  if (!Query.prepare(Statement))
    throw EDatabaseError(TDbErrorKind::Statement, Query.lastError().text());
  for (const QVariant& Value : Values)
    Query.addBindValue(Value);
  if (!Query.exec())
    throw EDatabaseError(TDbErrorKind::Statement, Query.lastError().text());
  return Query;
}

} // namespace

// At least one record per window, since positions are divided by that number. The other members
// must be set before FindWindows runs its scan.
TDbRecordWindows::TDbRecordWindows(TDbConnection& Connection, const QString& Table, std::vector<TField> Fields,
                                   const TDbFilter* Filter, int WindowRecords)
    : FConnection(Connection), FTable(TJetSql::NativeName(Table)), FFields(std::move(Fields)), FFilter(Filter),
      FWindowRecords(std::max(1, WindowRecords))
{
  FindWindows();
}

bool TDbRecordWindows::Accepts(const QVector<QVariant>& Values) const
{
  return FFilter == nullptr || FFilter->Accepts([&Values](int Field) { return Values.value(Field); });
}

void TDbRecordWindows::Scan(std::vector<int> Read,
                            const std::function<bool(qint64 RowId, const QVector<QVariant>& Values)>& Visit) const
{
  // The filter's columns are added unless already there, so that no column is read twice.
  if (FFilter != nullptr)
    for (const int Field : FFilter->FieldIndexes())
      if (std::find(Read.begin(), Read.end(), Field) == Read.end())
        Read.push_back(Field);
  QString Columns;
  for (const int Field : Read)
    Columns += QStringLiteral(", ") + TJetSql::NativeName(FFields.at(static_cast<size_t>(Field)).Name);
  QSqlQuery Query =
      Run(FConnection, QStringLiteral("SELECT _rowid_%1 FROM %2 ORDER BY _rowid_").arg(Columns, FTable), {});
  // One slot for each field, so that indexes match FFields; columns not read stay null. The vector
  // is reused from row to row, so Visit must copy what it wants to keep.
  QVector<QVariant> Values(static_cast<qsizetype>(FFields.size()));
  while (Query.next()) {
    // Column 0 is the row identity, hence the + 1: reading field 3 with a filter on field 1 puts
    // column 1 in Values[3] and column 2 in Values[1].
    for (size_t n = 0; n < Read.size(); ++n)
      Values[Read[n]] =
          ValueFromStorage(Query.value(static_cast<int>(n) + 1), FFields.at(static_cast<size_t>(Read[n])).DataType);
    if (Accepts(Values) && !Visit(Query.value(0).toLongLong(), Values))
      return;
  }
}

void TDbRecordWindows::FindWindows()
{
  Scan({}, [this](qint64 RowId, const QVector<QVariant>&) {
    // With 250 records and windows of 100, the keys of records 0, 100 and 200 are kept.
    if (FCount % FWindowRecords == 0)
      FFirstKeys.push_back(RowId);
    ++FCount;
    return true;
  });
}

int TDbRecordWindows::Find(int Field, const std::function<bool(const QVariant&)>& Matches) const
{
  // Counts accepted records only, so the result can be handed to ValuesAt.
  int Position = 0;
  int Found = -1;
  Scan({Field}, [&](qint64, const QVector<QVariant>& Values) {
    if (Matches(Values.at(Field)))
      Found = Position;
    ++Position;
    return Found < 0;
  });
  return Found;
}

void TDbRecordWindows::ReadWindow(int Number, TWindow& Into)
{
  Into.Number = Number;
  Into.Records.clear();
  // The last window may be shorter: for 250 records, window 2 wants min(100, 250 - 200) = 50.
  const size_t Wanted = static_cast<size_t>(std::min(FWindowRecords, FCount - Number * FWindowRecords));
  QStringList Columns;
  for (const TField& Field : FFields)
    Columns << TJetSql::NativeName(Field.Name);
  // A filtered window steps over the records the filter leaves out, so it
  // cannot say beforehand how many rows it reads.
  const QString Limit = FFilter != nullptr ? QString() : QStringLiteral(" LIMIT %1").arg(Wanted);
  QSqlQuery Query = Run(FConnection,
                        QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ >= ? ORDER BY _rowid_%3")
                            .arg(Columns.join(QLatin1String(", ")), FTable, Limit),
                        {FFirstKeys.at(static_cast<size_t>(Number))});
  while (Into.Records.size() < Wanted && Query.next()) {
    QVector<QVariant> Values(static_cast<qsizetype>(FFields.size()));
    for (size_t n = 0; n < FFields.size(); ++n)
      Values[static_cast<qsizetype>(n)] = ValueFromStorage(Query.value(static_cast<int>(n)), FFields[n].DataType);
    if (Accepts(Values))
      Into.Records.push_back(std::move(Values));
  }
  // When fewer rows come back than were counted, rows of nulls fill the window, so that each
  // counted position still has an entry.
  Into.Records.resize(Wanted, QVector<QVariant>(static_cast<qsizetype>(FFields.size())));
  ++FWindowsRead;
}

// Position must lie between 0 and Count() - 1; with windows of 100, position 237 is record 37 of
// window 2. The reference lasts until its window is replaced, which takes reading two other
// windows, and changes made through it are lost then.
QVector<QVariant>& TDbRecordWindows::ValuesAt(int Position)
{
  const int Number = Position / FWindowRecords;
  for (size_t n = 0; n < FHeld.size(); ++n)
    if (FHeld[n].Number == Number) {
      FNewest = n;
      return FHeld[n].Records.at(static_cast<size_t>(Position % FWindowRecords));
    }
  // The window used last stays, so stepping to and fro across a boundary reads nothing again.
  FNewest = 1 - FNewest;
  ReadWindow(Number, FHeld[FNewest]);
  return FHeld[FNewest].Records.at(static_cast<size_t>(Position % FWindowRecords));
}
