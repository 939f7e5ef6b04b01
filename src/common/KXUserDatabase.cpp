/*
 * Keeps one connection to the user's own SQLite database and makes the file and its table when
 * they are missing. Tables compares the wanted path with the one last tried and calls Open only
 * when they differ. Open checks an existing file, sets it aside if it cannot be used and starts an
 * empty one in its place. Problems are reported to the user and not thrown by Open for database
 * errors, so callers may receive a closed connection.
 */
#include "common/KXUserDatabase.h"

#include "common/uCommon.h"
#include "platform/UserFileRescue.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString DatabaseName = QStringLiteral("QuorvelUser.sqlite");
const QString RecentTable = QStringLiteral("TA400");
const QStringList RecentColumns = {"ID",       "FILE_NAME", "FILE_PATH", "LABL_SHET",
                                   "LABL_USE", "LABL_CODE", "DIVISION",  "REGI_DATE"};

struct TOpened {
  TDbConnection Connection;
  // The file the connection is on, or the one that could not be opened.
  QString FileName;
};

TOpened& Opened()
{
  // Made on first use with an empty FileName, which differs from the real path and so makes the
  // first call of Tables open the database.
  static TOpened State;
  return State;
}

// Why the open file cannot serve as the user's tables; empty when it can.
QString Damage(TDbConnection& Connection)
{
  QSqlQuery Check(Connection.Database());
  if (!Check.exec(QStringLiteral("PRAGMA quick_check")))
    return QStringLiteral("the database is damaged (%1).").arg(Check.lastError().text());
  if (!Check.next() || Check.value(0).toString() != QLatin1String("ok"))
    return QStringLiteral("the database is damaged (%1).").arg(Check.value(0).toString());
  // A missing table is no damage, because MakeTable adds it afterwards.
  if (!Connection.TableExists(RecentTable))
    return {};
  QStringList Names;
  for (const TDbColumnInfo& Column : Connection.Columns(RecentTable))
    Names << Column.Name.toUpper();
  // Names must agree in number and order as well as in spelling; only upper and lower case are
  // ignored.
  if (Names != RecentColumns)
    return QStringLiteral("its table %1 holds other columns (%2).").arg(RecentTable, Names.join(QStringLiteral(", ")));
  return {};
}

// Opens an existing file; the reason it cannot be used otherwise. Locked is
// set when another program holds it, which is no damage.
QString OpenExisting(TDbConnection& Connection, const QString& FileName, bool& Locked)
{
  // Tested before opening, since a file that can only be read is of no use here. Locked stays
  // false, so Open tries to set it aside.
  if (!QFileInfo(FileName).isWritable())
    return QStringLiteral("the file may not be written.");
  try {
    Connection.Open(FileName);
    const QString Why = Damage(Connection);
    if (!Why.isEmpty())
      Connection.Close();
    return Why;
  } catch (const EDatabaseError& Error) {
    Connection.Close();
    // Both the kind and the wording must point to a lock, as the Locked kind also covers failures
    // such as a file that cannot be made.
    Locked = Error.Kind() == TDbErrorKind::Locked && Error.Message().contains(QLatin1String("locked"));
    return Locked ? QStringLiteral("another program holds it.") : Error.Message().section(QLatin1Char('\n'), 0, 0);
  }
}

void MakeTable(TDbConnection& Connection)
{
  if (!Connection.TableExists(RecentTable))
    Connection.Execute(QStringLiteral(
        "CREATE TABLE TA400 ( ID  AUTOINCREMENT PRIMARY KEY, FILE_NAME VARCHAR(100),  FILE_PATH VARCHAR(255),  "
        "LABL_SHET VARCHAR(20),  LABL_USE VARCHAR(20),  LABL_CODE VARCHAR(20),  DIVISION  LONG,  REGI_DATE DATETIME "
        ")"));
}

// Opens FileName, or tells the user why it stays closed.
void Open(TDbConnection& Connection, const QString& FileName)
{
  const QFileInfo Folder(QFileInfo(FileName).absolutePath());
  if (Folder.exists() && !Folder.isDir()) {
    TUserFileRescue::Report(FileName, QStringLiteral("its folder \"%1\" is a file.").arg(Folder.filePath()), {});
    return;
  }
  if (QFileInfo(FileName).isDir()) {
    TUserFileRescue::Report(FileName, QStringLiteral("a folder is in its place."), {});
    return;
  }
  QString SetAsideAs;
  QString Why;
  if (QFileInfo::exists(FileName)) {
    bool Locked = false;
    Why = OpenExisting(Connection, FileName, Locked);
    if (Why.isEmpty()) {
      // The file passed its checks but may still lack the table. If adding it fails, the file is
      // handled like an unusable one.
      try {
        MakeTable(Connection);
        return;
      } catch (const EDatabaseError& Error) {
        Connection.Close();
        Why = Error.Message().section(QLatin1Char('\n'), 0, 0);
      }
    }
    // A file held by another program stays in place. The name is then empty, as it is when the
    // move fails, and no new file is made over the old one.
    SetAsideAs = Locked ? QString() : TUserFileRescue::SetAside(FileName);
    if (SetAsideAs.isEmpty()) {
      TUserFileRescue::Report(FileName, Why, {});
      return;
    }
  }
  // Reached when there was no file or the old one has been moved away, so nothing is overwritten.
  QDir().mkpath(Folder.filePath());
  QFile Made(FileName);
  try {
    // The file is created empty, which SQLite accepts as a database without tables; MakeTable then
    // fills it.
    if (!Made.open(QIODevice::WriteOnly))
      throw EDatabaseError(TDbErrorKind::Locked, QStringLiteral("it cannot be made: %1").arg(Made.errorString()));
    Made.close();
    Connection.Open(FileName);
    MakeTable(Connection);
  } catch (const EDatabaseError& Error) {
    Connection.Close();
    // The first reason wins: why the old file was unusable is told rather than why its replacement
    // failed.
    Why = Why.isEmpty() ? Error.Message().section(QLatin1Char('\n'), 0, 0) : Why;
    SetAsideAs.clear();
  }
  // A first start that makes its database without trouble has no reason to tell and stays silent.
  if (!Why.isEmpty())
    TUserFileRescue::Report(FileName, Why, SetAsideAs);
}

} // namespace

QString TKXUserDatabase::FileName()
{
  return GetBaseDirectory(QStringLiteral("VantaMark9_ENG")) + DatabaseName;
}

TDbConnection& TKXUserDatabase::Tables()
{
  TOpened& State = Opened();
  // Another user's folder (a test's, a changed data folder) gets its own database.
  const QString Wanted = FileName();
  if (State.FileName != Wanted) {
    State.Connection.Close();
    // Set before opening, so a path that failed is not tried again, or reported again, on each
    // call. Another attempt needs a different path in between.
    State.FileName = Wanted;
    Open(State.Connection, Wanted);
  }
  return State.Connection;
}

void TKXUserDatabase::Lost(const QString& Reason)
{
  TOpened& State = Opened();
  // FileName is kept, so Tables goes on returning the closed connection for this path instead of
  // opening the file anew.
  State.Connection.Close();
  TUserFileRescue::Report(State.FileName, Reason.section(QLatin1Char('\n'), 0, 0), {});
}
