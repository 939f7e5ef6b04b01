/*
 * Keeps the recent design files and the recent label stocks as rows of one table, told apart by
 * DIVISION: 0 for files, 2 for stocks. Both lists are read newest first. Adding an entry that is
 * already there only renews its date, which moves it to the top; a new one is inserted, after the
 * oldest has made room if the list is full. Without a connection or the table, reading gives an
 * empty list, and adding and clearing do nothing. Database errors are not caught here but reach
 * the caller.
 */
#include "shell/KXRecentLists.h"

#include "platform/db/DbConnection.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Tested with > before the insert, so a list grows to 16 rows: at 15 the new row is simply added,
// at 16 the oldest goes first and the count stays 16.
constexpr int KeptBeforeInsert = 15;
const QString RecentTable = QStringLiteral("TA400");

const QString SelectFiles = QStringLiteral(" select ID,         FILE_NAME,         FILE_PATH,         REGI_DATE    "
                                           "from TA400   where DIVISION = 0   order by REGI_DATE desc");
const QString UpdateFile = QStringLiteral(" Update [TA400]     set REGI_DATE = :REGI_DATE   where ID = :ID ");
const QString InsertFile = QStringLiteral(" Insert Into[TA400] (FILE_NAME, FILE_PATH, DIVISION, REGI_DATE) VALUES  "
                                          "(:FILE_NAME, :FILE_PATH, :DIVISION, :REGI_DATE) ");
const QString ClearFiles = QStringLiteral(" Delete from TA400   where DIVISION = 0");

const QString SelectStocks =
    QStringLiteral(" select ID,         LABL_SHET,         LABL_USE,         LABL_CODE,         "
                   "REGI_DATE    from TA400   where DIVISION = 2   order by REGI_DATE desc");
// The stock statements call the date RegiDate, the file ones REGI_DATE; the keys of the map given
// to Execute must match the placeholders of its statement.
const QString UpdateStock =
    QStringLiteral(" Update [TA400]     set REGI_DATE = :RegiDate   where LABL_CODE = :LABL_CODE  "
                   "   and LABL_SHET = :LABL_SHET     and LABL_USE = :LABL_USE ");
const QString InsertStock =
    QStringLiteral(" Insert Into[TA400] (LABL_SHET, LABL_USE, LABL_CODE,   DIVISION, REGI_DATE) "
                   "VALUES  (:LABL_SHET, :LABL_USE, :LABL_CODE, :DIVISION, :RegiDate) ");
const QString ClearStocks = QStringLiteral(" Delete from TA400   where DIVISION = 2 ");

} // namespace

bool TKXRecentLists::Available() const
{
  return FConnection.Connected() && FConnection.TableExists(RecentTable);
}

QList<TKXRecentFile> TKXRecentLists::DesignFiles() const
{
  QList<TKXRecentFile> Rows;
  if (!Available())
    return Rows;
  QSqlQuery Query = FConnection.Select(SelectFiles);
  while (Query.next())
    Rows.append(
        {Query.value(0).toInt(), Query.value(1).toString(), Query.value(2).toString(), Query.value(3).toDateTime()});
  return Rows;
}

void TKXRecentLists::AddDesignFile(const QString& FilePath, const QDateTime& Now)
{
  if (FilePath.isEmpty() || !Available())
    return;
  const QList<TKXRecentFile> Rows = DesignFiles();
  // Paths are compared as exact text, so another spelling of the same path counts as a new file.
  const auto Found =
      std::find_if(Rows.begin(), Rows.end(), [&](const TKXRecentFile& Row) { return Row.FilePath == FilePath; });
  if (Found != Rows.end()) {
    FConnection.Execute(UpdateFile, {{QStringLiteral("REGI_DATE"), Now}, {QStringLiteral("ID"), Found->ID}});
    return;
  }
  // The rows come newest first, so the last one is the oldest.
  if (Rows.size() > KeptBeforeInsert)
    DeleteRow(Rows.constLast().ID);
  FConnection.Execute(InsertFile, {{QStringLiteral("FILE_NAME"), QFileInfo(FilePath).fileName()},
                                   {QStringLiteral("FILE_PATH"), FilePath},
                                   {QStringLiteral("DIVISION"), 0},
                                   {QStringLiteral("REGI_DATE"), Now}});
}

void TKXRecentLists::ClearDesignFiles()
{
  if (Available())
    FConnection.Execute(ClearFiles);
}

QList<TKXRecentStock> TKXRecentLists::LabelStocks() const
{
  QList<TKXRecentStock> Rows;
  if (!Available())
    return Rows;
  QSqlQuery Query = FConnection.Select(SelectStocks);
  while (Query.next())
    Rows.append(
        {Query.value(1).toString(), Query.value(2).toString(), Query.value(3).toString(), Query.value(4).toDateTime()});
  return Rows;
}

void TKXRecentLists::AddLabelStock(const QString& Comp, const QString& Type, const QString& Code, const QDateTime& Now)
{
  if (!Available())
    return;
  // These three names together identify a stock; the update and the insert each copy them and add
  // their own values.
  const QVariantMap Names{
      {QStringLiteral("LABL_SHET"), Comp}, {QStringLiteral("LABL_USE"), Type}, {QStringLiteral("LABL_CODE"), Code}};
  // Selected here rather than through LabelStocks, whose rows leave out the ID that DeleteRow
  // needs.
  QSqlQuery Query = FConnection.Select(SelectStocks);
  QList<int> IDs;
  bool Exists = false;
  while (Query.next()) {
    IDs.append(Query.value(0).toInt());
    // All three names must agree: the same code under another LABL_SHET or LABL_USE is a stock of
    // its own.
    Exists = Exists || (Query.value(1).toString() == Comp && Query.value(2).toString() == Type &&
                        Query.value(3).toString() == Code);
  }
  if (Exists) {
    QVariantMap Params = Names;
    Params.insert(QStringLiteral("RegiDate"), Now);
    FConnection.Execute(UpdateStock, Params);
    return;
  }
  if (IDs.size() > KeptBeforeInsert)
    DeleteRow(IDs.constLast());
  QVariantMap Params = Names;
  Params.insert(QStringLiteral("DIVISION"), 2);
  Params.insert(QStringLiteral("RegiDate"), Now);
  FConnection.Execute(InsertStock, Params);
}

void TKXRecentLists::ClearLabelStocks()
{
  if (Available())
    FConnection.Execute(ClearStocks);
}

// Goes by ID alone, whatever the row's DIVISION, so a caller must pass an ID read from its own
// list.
void TKXRecentLists::DeleteRow(int ID)
{
  FConnection.Execute(QStringLiteral("Delete from TA400 where ID = :ID"), {{QStringLiteral("ID"), ID}});
}
