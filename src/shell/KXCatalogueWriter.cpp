/*
 * Turns the list editor's changes into SQL on the catalogue connection. A table of levels supplies
 * the table and column names, so adding, renaming and deleting share one code path for companies,
 * types and stocks. Every public change opens a TTransaction first and commits last; leaving
 * early, by return or exception, rolls back. UseUserCopy is separate from the saves and is not
 * called by them, so a caller has to run it before the first edit.
 */
#include "shell/KXCatalogueWriter.h"

#include "common/KXCatalogueCopy.h"
#include "common/uCommon.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The names here go into statement text as they stand, since SQL cannot bind table or column
// names; they come from constants, never from input.
struct TLevelTable {
  TKXCatalogueLevel Level;
  const char* Table;
  const char* Key;
  const char* Name;
  // The column naming the entry's parent; none for companies.
  const char* Parent;
  // The list whose entries belong to one of these; none for stocks, whose
  // shapes are deleted with them.
  const char* ChildTable;
};

// A child list names its parent by the parent's own key column: TA120 holds COMP_NOXX, the key of
// TA110. DeleteEntry relies on this when it counts children.
constexpr TLevelTable Levels[] = {
    {TKXCatalogueLevel::Companies, "TA110", "COMP_NOXX", "COMP_NAME", nullptr, "TA120"},
    {TKXCatalogueLevel::Types, "TA120", "TYPE_NOXX", "TYPE_NAME", "COMP_NOXX", "TA130"},
    {TKXCatalogueLevel::Stocks, "TA130", "LABL_NOXX", "LABL_NAME", "TYPE_NOXX", nullptr},
};

const TLevelTable& LevelOf(TKXCatalogueLevel Level)
{
  // The result is used without a check for the end, so a new level in the enum needs a row in
  // Levels as well.
  return *std::find_if(std::begin(Levels), std::end(Levels),
                       [Level](const TLevelTable& L) { return L.Level == Level; });
}

// The columns the editor writes; a name outside them is a fault of the caller
// and never reaches a statement.
const QStringList WritableColumns = {"LABL_DESC", "SHET_CODE", "SHET_COLR", "SHET_WIDT", "SHET_HIGT", "LABL_TYPE",
                                     "LABL_COLR", "LABL_ROWS", "LABL_COLS", "MAGN_LEFT", "MAGN_RIGT", "MAGN_TOPX",
                                     "MAGN_BOTM", "DIST_ROWS", "DIST_COLS", "ROND_WIDT", "ROND_HIGT", "IMAG_GUBN",
                                     "IMAG_PATH", "LABL_WIDT", "LABL_HIGT", "LABL_NUMS", "HOLE_TYPE", "HOLE_LEFT",
                                     "HOLE_TOPX", "HOLE_WIDT", "HOLE_HIGT", "HOLO_WIDT", "HOLO_HIGT"};

// Rolls back unless committed.
class TTransaction {
public:
  explicit TTransaction(TDbConnection& Catalogue) : FCatalogue(Catalogue)
  {
    // If this throws, the object was never built and its destructor does not run, so nothing is
    // rolled back that was not begun.
    if (!FCatalogue.Database().transaction())
      throw EDatabaseError(TDbErrorKind::Locked, QStringLiteral("The catalogue cannot be written."));
  }
  ~TTransaction()
  {
    if (!FCommitted)
      FCatalogue.Database().rollback();
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit()
  {
    if (!FCatalogue.Database().commit())
      throw EDatabaseError(TDbErrorKind::Locked, QStringLiteral("The catalogue cannot be written."));
    // Set after the commit has succeeded; a failed one leaves it false, and the destructor then
    // rolls back.
    FCommitted = true;
  }

private:
  TDbConnection& FCatalogue;
  bool FCommitted = false;
};

// The first value of the first row as a number. No row gives 0, and so does NULL, which is what
// MAX answers for an empty list.
qint64 Scalar(TDbConnection& Catalogue, const QString& Statement, const QVariantMap& Params = {})
{
  QSqlQuery Rows = Catalogue.Select(Statement, Params);
  return Rows.next() ? Rows.value(0).toLongLong() : 0;
}

} // namespace

TKXCatalogueWriter::TKXCatalogueWriter(TDbConnection& Catalogue, QString UserCopy)
    : FCatalogue(Catalogue), FUserCopy(std::move(UserCopy))
{
}

QString TKXCatalogueWriter::DefaultUserCopy()
{
  return GetBaseDirectory(QStringLiteral("VantaMark9_ENG")) + QStringLiteral("Quorvel.sqlite");
}

bool TKXCatalogueWriter::UseUserCopy()
{
  // Canonical paths resolve links, so two spellings of one file compare equal. The path is empty
  // for a file that does not exist, and two empty ones must not count as the same file.
  const QString InUse = QFileInfo(FCatalogue.FileName()).canonicalFilePath();
  if (!InUse.isEmpty() && InUse == QFileInfo(FUserCopy).canonicalFilePath())
    return false;
  // A copy that is already there holds earlier edits and is used as it is, never made anew.
  if (!QFileInfo::exists(FUserCopy))
    TKXCatalogueCopy::Make(FCatalogue.FileName(), FUserCopy);
  FCatalogue.Open(FUserCopy);
  return true;
}

// Writes one row, found by the value Columns holds under Key. It opens no transaction of its own,
// so that SaveStock can put several rows into one.
void TKXCatalogueWriter::Update(const char* Table, const char* Key, const QVariantMap& Columns)
{
  QStringList Assignments;
  QVariantMap Params;
  for (auto Column = Columns.cbegin(); Column != Columns.cend(); ++Column) {
    if (Column.key() == QLatin1String(Key))
      continue;
    if (!WritableColumns.contains(Column.key()))
      throw EDatabaseError(TDbErrorKind::NoSuchField,
                           QStringLiteral("%1 is no column the editor writes.").arg(Column.key()));
    // SHET_WIDT gives "[SHET_WIDT] = :P_SHET_WIDT". The name for the key, P_KEY, cannot clash, as
    // no writable column is called KEY.
    Assignments << QStringLiteral("[%1] = :P_%1").arg(Column.key());
    Params.insert(QStringLiteral("P_") + Column.key(), Column.value());
  }
  // A map with nothing but its key changes nothing, and an UPDATE with an empty SET would not
  // parse.
  if (Assignments.isEmpty())
    return;
  Params.insert(QStringLiteral("P_KEY"), Columns.value(QLatin1String(Key)));
  FCatalogue.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :P_KEY")
                         .arg(QLatin1String(Table), Assignments.join(QStringLiteral(", ")), QLatin1String(Key)),
                     Params);
}

void TKXCatalogueWriter::SaveStock(qint64 LablNoxx, const QVariantMap& StockColumns, const QList<QVariantMap>& Shapes)
{
  TTransaction Save(FCatalogue);
  QVariantMap Stock = StockColumns;
  // Replaces a LABL_NOXX the caller's map may carry, so the row written is the one named by the
  // argument.
  Stock.insert(QStringLiteral("LABL_NOXX"), LablNoxx);
  Update("TA130", "LABL_NOXX", Stock);
  for (const QVariantMap& Shape : Shapes)
    Update("TA131", "MIXD_NOXX", Shape);
  Save.Commit();
}

qint64 TKXCatalogueWriter::AddEntry(TKXCatalogueLevel Level, qint64 Parent, const QString& Name)
{
  const TLevelTable& L = LevelOf(Level);
  TTransaction Add(FCatalogue);
  const QString Within = L.Parent ? QStringLiteral(" WHERE %1 = :value").arg(QLatin1String(L.Parent)) : QString();
  // The order counts among the entries of the same parent: with 4 as the highest there the new one
  // gets 5, and in an empty list 0 + 1 gives 1.
  const qint64 Order =
      Scalar(FCatalogue, QStringLiteral("SELECT MAX(SORT_ORDR) FROM %1%2").arg(QLatin1String(L.Table), Within),
             {{QStringLiteral("value"), Parent}}) +
      1;
  QVariantMap Params{{QStringLiteral("name"), Name}, {QStringLiteral("sort"), Order}};
  QString Columns = QStringLiteral("%1, SORT_ORDR").arg(QLatin1String(L.Name));
  QString Values = QStringLiteral(":name, :sort");
  if (L.Parent) {
    Columns += QStringLiteral(", ") + QLatin1String(L.Parent);
    Values += QStringLiteral(", :parent");
    Params.insert(QStringLiteral("parent"), Parent);
  }
  if (Level == TKXCatalogueLevel::Stocks) {
    // A new stock is an ordinary sheet until the editor says more.
    Columns += QStringLiteral(", LABL_MIXE");
    Values += QStringLiteral(", 0");
  }
  FCatalogue.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(L.Table), Columns, Values),
                     Params);
  // The new entry is taken to be the one with the highest key, which is why this is read inside
  // the transaction that inserted it.
  const qint64 Number =
      Scalar(FCatalogue, QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(L.Key), QLatin1String(L.Table)));
  Add.Commit();
  return Number;
}

void TKXCatalogueWriter::RenameEntry(TKXCatalogueLevel Level, qint64 Number, const QString& Name)
{
  const TLevelTable& L = LevelOf(Level);
  TTransaction Rename(FCatalogue);
  FCatalogue.Execute(QStringLiteral("UPDATE %1 SET %2 = :name WHERE %3 = :number")
                         .arg(QLatin1String(L.Table), QLatin1String(L.Name), QLatin1String(L.Key)),
                     {{QStringLiteral("name"), Name}, {QStringLiteral("number"), Number}});
  Rename.Commit();
}

bool TKXCatalogueWriter::DeleteEntry(TKXCatalogueLevel Level, qint64 Number)
{
  const TLevelTable& L = LevelOf(Level);
  TTransaction Delete(FCatalogue);
  // For company 7 this counts the TA120 rows whose COMP_NOXX is 7. Returning from here leaves the
  // transaction uncommitted, so it is rolled back.
  if (L.ChildTable && Scalar(FCatalogue,
                             QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :value")
                                 .arg(QLatin1String(L.ChildTable), QLatin1String(L.Key)),
                             {{QStringLiteral("value"), Number}}) > 0)
    return false;
  // The shapes go before the stock they name, in the same transaction, so a failure between the
  // two steps leaves both in place.
  if (Level == TKXCatalogueLevel::Stocks)
    FCatalogue.Execute(QStringLiteral("DELETE FROM TA131 WHERE LABL_NOXX = :number"),
                       {{QStringLiteral("number"), Number}});
  FCatalogue.Execute(
      QStringLiteral("DELETE FROM %1 WHERE %2 = :number").arg(QLatin1String(L.Table), QLatin1String(L.Key)),
      {{QStringLiteral("number"), Number}});
  Delete.Commit();
  return true;
}
