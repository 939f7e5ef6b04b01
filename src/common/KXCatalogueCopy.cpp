/*
 * Decides which label-stock catalogue is opened, and rebuilds the user's copy when it is damaged
 * or was made from another shipped catalogue. Choose inspects the copy, compares its stamp with
 * the SHA-256 of the shipped file, moves a broken or outdated copy aside and passes the moved file
 * to Make as the source of the user's entries. Make works on a ".part" file, which Fill stamps and
 * completes, and gives it its real name last. Failures in Make travel as EDatabaseError to Choose,
 * which reports them and falls back to the shipped catalogue.
 */
#include "common/KXCatalogueCopy.h"

#include "platform/UserFileRescue.h"
#include "platform/WholeFile.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

namespace {

const QString StampTable = QStringLiteral("KX_CATALOGUE_SOURCE");

QString FirstLine(const QString& Text)
{
  return Text.section(QLatin1Char('\n'), 0, 0);
}

// Turns a failed statement into an EDatabaseError, so callers need no checks of their own. Values
// bind to the "?" marks in order, and a returned SELECT stands before its first row until next()
// is called.
QSqlQuery Run(QSqlDatabase& Database, const QString& Statement, const QVariantList& Values = {})
{
  QSqlQuery Query(Database);
  Query.prepare(Statement);
  for (const QVariant& Value : Values)
    Query.addBindValue(Value);
  if (!Query.exec())
    throw EDatabaseError(ClassifySqliteError(Query.lastError().text()), Query.lastError().text());
  return Query;
}

QStringList ColumnsOf(QSqlDatabase& Database, const QString& Schema, const QString& Table)
{
  QStringList Names;
  QSqlQuery Info = Run(Database, QStringLiteral("PRAGMA %1.table_info(%2)").arg(Schema, Table));
  // Value 1 of a table_info row is the column name. Upper case lets the two catalogues match even
  // if they spell a column differently.
  while (Info.next())
    Names << Info.value(1).toString().toUpper();
  return Names;
}

// The columns both catalogues have, but Skipped, quoted for a statement.
QString SharedColumns(QSqlDatabase& Database, const QString& Table, const QStringList& Skipped)
{
  const QStringList Old = ColumnsOf(Database, QStringLiteral("old"), Table);
  QStringList Shared;
  // The order is that of the new catalogue. With A, B, C in main and A, C, D in old the result is
  // "[A], [C]". CarryOver puts the same text in the INSERT and the SELECT, so the columns line up
  // by position.
  for (const QString& Name : ColumnsOf(Database, QStringLiteral("main"), Table))
    if (Old.contains(Name) && !Skipped.contains(Name))
      Shared << QLatin1Char('[') + Name + QLatin1Char(']');
  return Shared.join(QStringLiteral(", "));
}

// The entries of the attached old copy the new catalogue does not name, by
// company, type and stock name: the catalogue editor's own, since the shipped
// catalogue names all of its entries.
void CarryOver(QSqlDatabase& Database)
{
  // Companies come first, then types, then stocks: each later step looks up its parent in the new
  // catalogue by name and needs it to be there already.
  Run(Database,
      QStringLiteral("INSERT INTO TA110 (COMP_NAME, SORT_ORDR) SELECT o.COMP_NAME, o.SORT_ORDR FROM old.TA110 o "
                     "WHERE NOT EXISTS (SELECT 1 FROM TA110 n WHERE n.COMP_NAME = o.COMP_NAME)"));
  // Numbers of the old copy are not reused, because the same company may have another one now. If
  // it was 7 in old and is 3 here, its carried types get 3; of several companies with one name the
  // lowest number is taken.
  const QString NewCompany =
      QStringLiteral("(SELECT n.COMP_NOXX FROM TA110 n WHERE n.COMP_NAME = oc.COMP_NAME ORDER BY n.COMP_NOXX LIMIT 1)");
  Run(Database, QStringLiteral("INSERT INTO TA120 (COMP_NOXX, TYPE_NAME, SORT_ORDR) SELECT %1, ot.TYPE_NAME, "
                               "ot.SORT_ORDR FROM old.TA120 ot JOIN old.TA110 oc ON oc.COMP_NOXX = ot.COMP_NOXX "
                               "WHERE NOT EXISTS (SELECT 1 FROM TA120 nt JOIN TA110 nc ON nc.COMP_NOXX = nt.COMP_NOXX "
                               "WHERE nc.COMP_NAME = oc.COMP_NAME AND nt.TYPE_NAME = ot.TYPE_NAME)")
                    .arg(NewCompany));
  QSqlQuery Stocks =
      Run(Database, QStringLiteral(
                        "SELECT os.LABL_NOXX, (SELECT nt.TYPE_NOXX FROM TA120 nt JOIN TA110 nc ON nc.COMP_NOXX = "
                        "nt.COMP_NOXX WHERE nc.COMP_NAME = oc.COMP_NAME AND nt.TYPE_NAME = ot.TYPE_NAME ORDER BY "
                        "nt.TYPE_NOXX LIMIT 1) FROM old.TA130 os JOIN old.TA120 ot ON ot.TYPE_NOXX = os.TYPE_NOXX JOIN "
                        "old.TA110 oc ON oc.COMP_NOXX = ot.COMP_NOXX WHERE NOT EXISTS (SELECT 1 FROM TA130 ns JOIN "
                        "TA120 nt ON nt.TYPE_NOXX = ns.TYPE_NOXX JOIN TA110 nc ON nc.COMP_NOXX = nt.COMP_NOXX WHERE "
                        "nc.COMP_NAME = oc.COMP_NAME AND nt.TYPE_NAME = ot.TYPE_NAME AND ns.LABL_NAME = os.LABL_NAME) "
                        "ORDER BY os.LABL_NOXX"));
  // The result is read to its end before anything is inserted, since the query tests TA130, the
  // table the loop below adds to.
  QList<std::pair<QVariant, QVariant>> Carried;
  while (Stocks.next())
    Carried.append({Stocks.value(0), Stocks.value(1)});
  const QString StockColumns = SharedColumns(Database, QStringLiteral("TA130"), {"LABL_NOXX", "TYPE_NOXX"});
  const QString ShapeColumns = SharedColumns(Database, QStringLiteral("TA131"), {"MIXD_NOXX", "LABL_NOXX"});
  for (const auto& [OldStock, NewType] : Carried) {
    // LABL_NOXX is left out of the columns, so the stock gets a new number. That number, from
    // lastInsertId, then ties the copied shapes to the new stock instead of the old one.
    const QSqlQuery Added =
        Run(Database,
            QStringLiteral("INSERT INTO TA130 (TYPE_NOXX, %1) SELECT ?, %1 FROM old.TA130 WHERE LABL_NOXX = ?")
                .arg(StockColumns),
            {NewType, OldStock});
    Run(Database,
        QStringLiteral("INSERT INTO TA131 (LABL_NOXX, %1) SELECT ?, %1 FROM old.TA131 WHERE LABL_NOXX = ? ORDER BY "
                       "MIXD_NOXX")
            .arg(ShapeColumns),
        {Added.lastInsertId(), OldStock});
  }
}

// Stamps and fills the fresh copy File, carrying Previous's own entries over.
void Fill(const QString& File, const QString& SourceStamp, const QString& Previous)
{
  // The connection lives only inside this function, so it is gone before Make renames or removes
  // the file.
  TDbConnection Copy;
  Copy.Open(File);
  QSqlDatabase& Database = Copy.Database();
  if (!Database.transaction())
    throw EDatabaseError(TDbErrorKind::Locked, FirstLine(Database.lastError().text()));
  // The source may itself carry a stamp table, which would make the CREATE fail and leave a
  // foreign stamp behind.
  Run(Database, QStringLiteral("DROP TABLE IF EXISTS %1").arg(StampTable));
  Run(Database, QStringLiteral("CREATE TABLE %1 (SHA256 VARCHAR(64))").arg(StampTable));
  Run(Database, QStringLiteral("INSERT INTO %1 (SHA256) VALUES (?)").arg(StampTable), {SourceStamp});
  if (!Database.commit())
    throw EDatabaseError(TDbErrorKind::Locked, FirstLine(Database.lastError().text()));
  if (Previous.isEmpty())
    return;
  // The stamp is committed first, so the old copy is attached between two transactions and not
  // within one. The second transaction covers the carried entries alone.
  Run(Database, QStringLiteral("ATTACH DATABASE ? AS old"), {Previous});
  if (!Database.transaction())
    throw EDatabaseError(TDbErrorKind::Locked, FirstLine(Database.lastError().text()));
  try {
    CarryOver(Database);
  } catch (const EDatabaseError&) {
    // Entries are carried over completely or not at all; the rethrown error makes Make delete the
    // part file.
    Database.rollback();
    throw;
  }
  if (!Database.commit())
    throw EDatabaseError(TDbErrorKind::Locked, FirstLine(Database.lastError().text()));
}

struct TCopyState {
  // Why the copy cannot be used; empty when it can.
  QString Why;
  // Another program holds it: no damage, it is only left alone this run.
  bool Locked = false;
  QString Stamp;
};

// The tables of the shipped catalogue, which a copy must hold all of; none
// when it cannot be read itself (its own fault, told when it is opened).
QStringList ShippedTables(const QString& Shipped)
{
  try {
    TDbConnection Reference;
    TKXCatalogueCopy::OpenShipped(Reference, Shipped);
    return Reference.GetTableNames();
  } catch (const EDatabaseError&) {
    // An empty list makes the table check in Inspect pass, so a fault of the shipped file is not
    // blamed on the user's copy.
    return {};
  }
}

TCopyState Inspect(const QString& Copy, const QString& Shipped)
{
  TCopyState State;
  if (!QFileInfo(Copy).isWritable()) {
    State.Why = QStringLiteral("the file may not be written.");
    return State;
  }
  try {
    TDbConnection Connection;
    Connection.Open(Copy);
    QSqlQuery Check(Connection.Database());
    // quick_check answers with the single text "ok" for a sound database; other text in its first
    // row describes a problem.
    if (!Check.exec(QStringLiteral("PRAGMA quick_check")) || !Check.next() ||
        Check.value(0).toString() != QLatin1String("ok")) {
      State.Why = QStringLiteral("the database is damaged.");
      return State;
    }
    for (const QString& Table : ShippedTables(Shipped))
      if (!Connection.TableExists(Table)) {
        State.Why = QStringLiteral("it holds no table %1.").arg(Table);
        return State;
      }
    // A copy without a stamp is not damaged: Why stays empty, and Choose decides by comparing the
    // empty Stamp.
    if (Connection.TableExists(StampTable)) {
      QSqlQuery Stamp(Connection.Database());
      if (Stamp.exec(QStringLiteral("SELECT SHA256 FROM %1").arg(StampTable)) && Stamp.next())
        State.Stamp = Stamp.value(0).toString();
    }
  } catch (const EDatabaseError& Error) {
    // The kind alone is not enough, because Locked is also thrown for other failures, such as a
    // copy that could not be made. The message must speak of a lock as well.
    State.Locked = Error.Kind() == TDbErrorKind::Locked && Error.Message().contains(QLatin1String("locked"));
    State.Why = State.Locked ? QStringLiteral("another program holds it.") : FirstLine(Error.Message());
  }
  return State;
}

} // namespace

TKXCatalogueCopy::TKXCatalogueCopy(QString UserCopy, QString Shipped)
    : FUserCopy(std::move(UserCopy)), FShipped(std::move(Shipped))
{
}

QString TKXCatalogueCopy::Choose() const
{
  const QFileInfo Copy(FUserCopy);
  // No copy is made here; without one the shipped catalogue is used directly.
  if (!Copy.exists())
    return FShipped;
  if (Copy.isDir()) {
    TUserFileRescue::Report(FUserCopy, QStringLiteral("a folder is in its place."), {});
    return FShipped;
  }
  const TCopyState State = Inspect(FUserCopy, FShipped);
  if (State.Why.isEmpty() && State.Stamp == Sha256OfFile(FShipped))
    return FUserCopy;
  // A held file is neither moved nor rebuilt, so the other program keeps it and the next start can
  // try again.
  if (State.Locked) {
    TUserFileRescue::Report(FUserCopy, State.Why, {});
    return FShipped;
  }
  // From here the copy either has a reason in Why, or reads well but bears another stamp than the
  // shipped file.
  const bool Damaged = !State.Why.isEmpty();
  const QString Aside =
      TUserFileRescue::SetAside(FUserCopy, Damaged ? QStringLiteral("damaged") : QStringLiteral("older"));
  if (Aside.isEmpty()) {
    // A copy that cannot be moved still serves while it reads well.
    if (Damaged)
      TUserFileRescue::Report(FUserCopy, State.Why, {});
    return Damaged ? FShipped : FUserCopy;
  }
  QString Why = State.Why;
  try {
    // The first attempt carries over the entries of the moved copy. If it fails for whatever
    // reason, the second leaves them out, and only its failure reaches the outer handler. The
    // moved file stays where it is in both cases.
    try {
      Make(FShipped, FUserCopy, Aside);
    } catch (const EDatabaseError&) {
      // The user's own entries could not be read: the shipped catalogue alone.
      Make(FShipped, FUserCopy);
    }
  } catch (const EDatabaseError& Error) {
    TUserFileRescue::Report(FUserCopy, Damaged ? Why : FirstLine(Error.Message()), Aside);
    return FShipped;
  }
  // A copy rebuilt only because it was older is not reported here.
  if (Damaged)
    TUserFileRescue::Report(FUserCopy, Why, Aside);
  return FUserCopy;
}

void TKXCatalogueCopy::Make(const QString& Source, const QString& UserCopy, const QString& Previous)
{
  const QString Part = UserCopy + QStringLiteral(".part");
  // QFile::copy does not overwrite, so a part file left by an interrupted run would block it. The
  // copy also takes over the permissions of its source; owner rights are added below because Fill
  // must write to a copy of a read-only catalogue.
  QFile::remove(Part);
  // The whole copy lands under its own name only once it is complete.
  if (!QDir().mkpath(QFileInfo(UserCopy).absolutePath()) || !QFile::copy(Source, Part) ||
      !QFile::setPermissions(Part, QFile::permissions(Part) | QFile::WriteOwner | QFile::ReadOwner)) {
    QFile::remove(Part);
    throw EDatabaseError(TDbErrorKind::Locked,
                         QStringLiteral("The catalogue could not be copied to \"%1\".").arg(UserCopy));
  }
  try {
    // The digest is taken from Source, since Part changes as soon as it is stamped.
    Fill(Part, Sha256OfFile(Source), Previous);
  } catch (const EDatabaseError&) {
    QFile::remove(Part);
    throw;
  }
  // QFile::rename refuses an existing target, which is why Choose moves the old copy away before
  // calling Make.
  if (!QFile::rename(Part, UserCopy)) {
    QFile::remove(Part);
    throw EDatabaseError(TDbErrorKind::Locked,
                         QStringLiteral("The catalogue could not be copied to \"%1\".").arg(UserCopy));
  }
}

void TKXCatalogueCopy::OpenShipped(TDbConnection& Connection, const QString& Shipped)
{
  Connection.Open(Shipped);
  // The read-only option belongs to SQLite; a file of another kind stays open as it is.
  if (Connection.Kind() != TDbFileKind::Sqlite)
    return;
  // Opened again with SQLite's own read-only mode, which refuses every write
  // before it reaches the file.
  QSqlDatabase& Database = Connection.Database();
  // Connect options take effect only when a database is opened, hence the close. The new option is
  // appended so that those already set are kept.
  Database.close();
  Database.setConnectOptions(Database.connectOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
  if (!Database.open()) {
    // The error text is read before the connection is closed, and the caller gets the exception
    // with a closed connection.
    const QString Why = Database.lastError().text();
    Connection.Close();
    throw EDatabaseError(ClassifySqliteError(Why), Why + QLatin1Char('\n') + Shipped);
  }
}
