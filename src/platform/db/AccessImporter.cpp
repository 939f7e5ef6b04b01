#include "platform/db/AccessImporter.h"

#include "platform/ContainedRun.h"
#include "platform/StoppableWait.h"
#include "platform/db/DbConnection.h"

#include "platform/db/DbError.h"
#include "platform/db/DbFieldType.h"
#include "platform/db/JetSql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <mdbtools.h>

#include <QtEndian>

#include <memory>
#include <set>
#include <vector>

namespace {

struct TMdbCloser {
  void operator()(MdbHandle* Handle) const { mdb_close(Handle); }
};
using TMdbHandle = std::unique_ptr<MdbHandle, TMdbCloser>;

struct TTableCloser {
  void operator()(MdbTableDef* Table) const { mdb_free_tabledef(Table); }
};
using TMdbTable = std::unique_ptr<MdbTableDef, TTableCloser>;

QString AccessTypeOf(const MdbColumn& column, bool sizesInBytes)
{
  switch (column.col_type) {
  case MDB_BOOL:
    return QStringLiteral("LOGICAL");
  case MDB_BYTE:
    return QStringLiteral("BYTE");
  case MDB_INT:
    return QStringLiteral("SHORT");
  case MDB_LONGINT:
    return column.is_long_auto ? QStringLiteral("AUTOINCREMENT") : QStringLiteral("LONG");
  case MDB_MONEY:
    return QStringLiteral("CURRENCY");
  case MDB_FLOAT:
  case MDB_DOUBLE:
    return QStringLiteral("DOUBLE");
  case MDB_DATETIME:
    return QStringLiteral("DATETIME");
  case MDB_BINARY:
    return QStringLiteral("BINARY");
  case MDB_TEXT:
    // Jet 4 and ACE give text lengths in bytes of UCS-2, Jet 3 in characters.
    return QStringLiteral("VARCHAR(%1)")
        .arg(column.col_size <= 0 ? 255
             : sizesInBytes       ? column.col_size / 2
                                  : column.col_size);
  case MDB_OLE:
    return QStringLiteral("OLEOBJECT");
  case MDB_MEMO:
    return QStringLiteral("MEMO");
  case MDB_NUMERIC:
    return QStringLiteral("DECIMAL");
  default:
    return QStringLiteral("MEMO");
  }
}

QVariant ValueOf(MdbHandle* mdb, MdbColumn* column, const char* text, int length)
{
  if (length == 0 && column->col_type != MDB_BOOL)
    return {};
  switch (column->col_type) {
  case MDB_BOOL:
    return QVariant(text[0] == '1' ? -1 : 0);
  case MDB_BYTE:
  case MDB_INT:
  case MDB_LONGINT:
    return QVariant(QByteArray(text, length).toLongLong());
  case MDB_FLOAT:
  case MDB_DOUBLE:
  case MDB_MONEY:
  case MDB_NUMERIC:
    return QVariant(QByteArray(text, length).toDouble());
  case MDB_DATETIME:
    return QString::fromUtf8(text, length);
  case MDB_OLE: {
    size_t size = 0;
    void* data = mdb_ole_read_full(mdb, column, &size);
    if (!data)
      return {};
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    free(data);
    return bytes;
  }
  case MDB_BINARY:
    return QByteArray(text, length);
  default:
    return QString::fromUtf8(text, length);
  }
}

void ExecOrThrow(QSqlQuery& query, const QString& statement)
{
  if (!query.exec(statement))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
}

void ImportTable(MdbHandle* mdb, MdbCatalogEntry* entry, QSqlDatabase& target)
{
  TMdbTable table(mdb_read_table(entry));
  if (!table)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("Unable to read table %1.").arg(QString::fromUtf8(entry->object_name)));
  mdb_read_columns(table.get());
  mdb_rewind_table(table.get());

  const auto columnCount = static_cast<int>(table->num_cols);
  QStringList definitions, placeholders;
  std::vector<std::vector<char>> buffers(static_cast<size_t>(columnCount));
  std::vector<int> lengths(static_cast<size_t>(columnCount));
  for (int i = 0; i < columnCount; ++i) {
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    definitions << TJetSql::QuoteName(QString::fromUtf8(column->name)) + QLatin1Char(' ') +
                       AccessTypeOf(*column, mdb->f->jet_version != MDB_VER_JET3);
    placeholders << QStringLiteral("?");
    buffers[static_cast<size_t>(i)].resize(MDB_BIND_SIZE);
    mdb_bind_column(table.get(), i + 1, buffers[static_cast<size_t>(i)].data(), &lengths[static_cast<size_t>(i)]);
  }
  const QString tableName = TJetSql::QuoteName(QString::fromUtf8(entry->object_name));
  QSqlQuery query(target);
  for (const QString& statement : TJetSql::Translate(QLatin1String("CREATE TABLE ") + tableName + QLatin1String(" (") +
                                                     definitions.join(QLatin1String(", ")) + QLatin1Char(')')))
    ExecOrThrow(query, statement);

  const QString insert = TJetSql::Translate(QLatin1String("INSERT INTO ") + tableName + QLatin1String(" VALUES (") +
                                            placeholders.join(QLatin1String(", ")) + QLatin1Char(')'))
                             .value(0);
  if (!query.prepare(insert))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
  while (mdb_fetch_row(table.get())) {
    for (int i = 0; i < columnCount; ++i) {
      auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      query.bindValue(i, ValueOf(mdb, column, buffers[static_cast<size_t>(i)].data(), lengths[static_cast<size_t>(i)]));
    }
    if (!query.exec())
      throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
  }
}

// The catalogue's definition starts on page 2 and may go on over further
// pages; a chain that leaves the file, repeats or reaches a page of another
// kind sends the library round in circles, so the file is refused first.
void CheckCatalogueChain(const QString& AccessFile, qint64 PageSize, qint64 PageCount)
{
  constexpr char DefinitionPage = 0x02;
  QFile file(AccessFile);
  if (!file.open(QIODevice::ReadOnly))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read as an Access file.").arg(AccessFile));
  std::set<quint32> seen;
  for (quint32 page = 2; page != 0;) {
    QByteArray head;
    if (page >= PageCount || !seen.insert(page).second || !file.seek(page * PageSize) ||
        (head = file.read(8)).size() != 8 || head[0] != DefinitionPage)
      throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                           QStringLiteral("'%1' is damaged: its table list points at page %2, which %3.")
                               .arg(AccessFile)
                               .arg(page)
                               .arg(page >= PageCount ? QStringLiteral("lies beyond its end")
                                                      : QStringLiteral("is not part of the list")));
    page = qFromLittleEndian<quint32>(head.constData() + 4);
  }
}

void ImportInto(const QString& AccessFile, QSqlDatabase& Target)
{
  TMdbHandle mdb(mdb_open(QFile::encodeName(AccessFile).constData(), MDB_NOFLAGS));
  if (!mdb)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read as an Access file.").arg(AccessFile));
  // Access files are whole pages; anything else was cut short, and the header
  // of a cut file (its password field among it) cannot be trusted.
  const qint64 size = QFileInfo(AccessFile).size();
  if (mdb->fmt->pg_size <= 0 || size < 3 * mdb->fmt->pg_size || size % mdb->fmt->pg_size != 0)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' is damaged: the file was cut short.").arg(AccessFile));
  CheckCatalogueChain(AccessFile, mdb->fmt->pg_size, size / mdb->fmt->pg_size);
  if (mdb->f->db_passwd[0] != '\0')
    throw EDatabaseError(TDbErrorKind::PasswordProtected,
                         QStringLiteral("'%1' is protected by a database password.").arg(AccessFile));
  mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
  // Every Access file lists at least its own system tables; an empty list
  // means the catalogue pages are missing.
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE) || mdb->num_catalog == 0)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("The table list of '%1' cannot be read.").arg(AccessFile));

  Target.transaction();
  try {
    for (guint i = 0; i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
        continue;
      ImportTable(mdb.get(), entry, Target);
    }
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}

// The walk in the child: the tables go into a scratch SQLite file, and a
// refusal's text into a file beside it, since the child's output is only
// counted.
bool WalkIntoScratch(const QString& AccessFile, const QString& Scratch)
{
  try {
    QSqlDatabase walked = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("access walk"));
    walked.setDatabaseName(Scratch);
    if (!walked.open())
      return false;
    // A scratch file that is thrown away on any failure needs no journal.
    QSqlQuery scratch(walked);
    ExecOrThrow(scratch, QStringLiteral("PRAGMA journal_mode = OFF"));
    ExecOrThrow(scratch, QStringLiteral("PRAGMA synchronous = OFF"));
    ImportInto(AccessFile, walked);
    walked.close();
    return true;
  } catch (const EDatabaseError& error) {
    QFile refusal(Scratch + QLatin1String(".refused"));
    if (refusal.open(QIODevice::WriteOnly))
      refusal.write(QByteArray::number(static_cast<int>(error.Kind())) + '\n' + error.Message().toUtf8());
    return false;
  }
}

[[noreturn]] void ThrowRefusal(const QString& AccessFile, const QString& Scratch)
{
  QFile refusal(Scratch + QLatin1String(".refused"));
  if (!refusal.open(QIODevice::ReadOnly))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read as an Access file.").arg(AccessFile));
  const QByteArray kind = refusal.readLine().trimmed();
  throw EDatabaseError(static_cast<TDbErrorKind>(kind.toInt()), QString::fromUtf8(refusal.readAll()));
}

// The walk writes its tables to disk and holds little more than a page and a
// row at a time; a file that makes it take more than this is damaged (a
// length field gone wrong) or holds fields too large to open.
qint64 WalkMemoryBytes(qint64 FileBytes)
{
  return 1024ll * 1024 * 1024 + 4 * FileBytes;
}

void CopyTables(const QString& Scratch, QSqlDatabase& Target)
{
  QSqlQuery query(Target);
  if (!query.prepare(QStringLiteral("ATTACH DATABASE ? AS walked")))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
  query.addBindValue(Scratch);
  if (!query.exec())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
  QStringList names, definitions;
  // SQLite's own tables (the AUTOINCREMENT counters) come back by themselves.
  ExecOrThrow(query, QStringLiteral("SELECT name, sql FROM walked.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
  while (query.next()) {
    names << query.value(0).toString();
    definitions << query.value(1).toString();
  }
  Target.transaction();
  try {
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QString table = TJetSql::QuoteName(names[i]);
      ExecOrThrow(query, definitions[i]);
      ExecOrThrow(query, QLatin1String("INSERT INTO main.") + table + QLatin1String(" SELECT * FROM walked.") + table);
    }
  } catch (...) {
    Target.rollback();
    query.exec(QStringLiteral("DETACH DATABASE walked"));
    throw;
  }
  Target.commit();
  ExecOrThrow(query, QStringLiteral("DETACH DATABASE walked"));
}

} // namespace

void TAccessImporter::Import(const QString& AccessFile, QSqlDatabase& Target)
{
  // mdbtools loops for ever on some damaged files, writing warnings without
  // end. The walk runs in a child process with a time and output bound,
  // under a window that lets the user stop it; the tables it read are then
  // copied over.
  // The walked tables are the user's records: they lie where a killed designer's files go.
  QTemporaryDir scratchFolder(TDbConnection::WorkingFolder() + QStringLiteral("access-XXXXXX"));
  if (!scratchFolder.isValid())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read: no temporary folder can be made.").arg(AccessFile));
  const QString scratch = scratchFolder.filePath(QStringLiteral("walked.sqlite"));
  TStoppableWait wait(QStringLiteral("Reading the data file '%1'...").arg(QFileInfo(AccessFile).fileName()));
  // The user can stop the walk from the window, so the bound is only a last
  // resort and leaves room for a slow or busy machine.
  const qint64 sizeBytes = QFileInfo(AccessFile).size();
  TContainedBounds bounds{30 + static_cast<int>(sizeBytes / (512 * 1024)), 4 * 1024 * 1024,
                          [&wait] { return wait.KeepWaiting(); }, WalkMemoryBytes(sizeBytes)};
  switch (RunContained([&AccessFile, &scratch] { return WalkIntoScratch(AccessFile, scratch); }, bounds)) {
  case TContainedEnd::Finished:
    CopyTables(scratch, Target);
    return;
  case TContainedEnd::Failed:
    ThrowRefusal(AccessFile, scratch);
  case TContainedEnd::Crashed:
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' is damaged: reading it fails.").arg(AccessFile));
  case TContainedEnd::OutOfMemory:
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' is damaged or too large to open: reading it needs more than %2 MB of memory.")
            .arg(AccessFile)
            .arg(bounds.MemoryBytes / (1024 * 1024)));
  case TContainedEnd::Stopped:
    throw EDatabaseError(TDbErrorKind::Stopped,
                         QStringLiteral("'%1' was not opened: reading it was stopped.").arg(AccessFile));
  case TContainedEnd::TimedOut:
  case TContainedEnd::Chattered:
    break;
  }
  throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                       QStringLiteral("'%1' is damaged: reading it does not come to an end.").arg(AccessFile));
}
