#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

// The first byte chooses the kind of table the rest is read as: a dBase
// table, a Paradox table (read by pxlib in a child of its own first) or an
// HTML page. Any bytes must open as tables whose rows can be walked, or give
// a data error, without a crash, a hang or undefined behaviour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size == 0)
    return 0;
  static const char* const Names[] = {"input.dbf", "input.db", "input.htm"};
  static QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(QLatin1String(Names[Data[0] % 3]));
  QFile output(file);
  output.open(QIODevice::WriteOnly | QIODevice::Truncate);
  output.write(reinterpret_cast<const char*>(Data + 1), static_cast<qint64>(Size - 1));
  output.close();
  try {
    TDbConnection connection;
    connection.Open(file);
    for (const QString& table : connection.GetTableNames()) {
      QSqlQuery rows = connection.Select(QStringLiteral("SELECT * FROM [%1]").arg(table));
      while (rows.next())
        rows.value(0).toString();
    }
  } catch (const EDatabaseError&) {
  }
  return 0;
}
