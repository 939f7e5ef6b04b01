#include "common/KXUserDatabase.h"

#include "common/uCommon.h"
#include "platform/MessagePresenter.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString DatabaseName = QStringLiteral("QuorvelUser.sqlite");

struct TOpened {
  TDbConnection Connection;
  // The file the connection is on, or the one that could not be opened.
  QString FileName;
};

TOpened& Opened()
{
  static TOpened State;
  return State;
}

void Refuse(const QString& Reason)
{
  PresentMessage(nullptr, QStringLiteral("Warning"), QStringLiteral("The recent lists cannot be kept: %1").arg(Reason),
                 TMessageIcon::Warning, TMessageButtons::Ok);
}

void Open(TDbConnection& Connection, const QString& FileName)
{
  QDir().mkpath(QFileInfo(FileName).absolutePath());
  QFile Made(FileName);
  if (!Made.exists() && !Made.open(QIODevice::WriteOnly)) {
    Refuse(QStringLiteral("'%1' cannot be made: %2").arg(FileName, Made.errorString()));
    return;
  }
  Made.close();
  try {
    Connection.Open(FileName);
    if (!Connection.TableExists(QStringLiteral("TA400")))
      Connection.Execute(QStringLiteral(
          "CREATE TABLE TA400 ( ID  AUTOINCREMENT PRIMARY KEY, FILE_NAME VARCHAR(100),  FILE_PATH VARCHAR(255),  "
          "LABL_SHET VARCHAR(20),  LABL_USE VARCHAR(20),  LABL_CODE VARCHAR(20),  DIVISION  LONG,  REGI_DATE DATETIME "
          ")"));
  } catch (const EDatabaseError& Error) {
    Connection.Close();
    Refuse(Error.Message());
  }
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
    State.FileName = Wanted;
    Open(State.Connection, Wanted);
  }
  return State.Connection;
}
