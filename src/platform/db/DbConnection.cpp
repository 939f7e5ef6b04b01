/*
 * Gives the program one SQLite connection for whatever kind of data file it opens. Open detects
 * the kind and either opens an SQLite file directly or has an importer fill a temporary SQLite
 * copy, so tables, columns and queries are read the same way afterwards. Writes pass through
 * EnsureWritable first: for a file that can only be read it asks the user, saves the copy as a
 * lasting file and reopens on that. Close ends every path, including failed opens, and must run
 * while no query still uses the connection.
 */
#include "platform/db/DbConnection.h"

#include "platform/MessagePresenter.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProcessTempFolder.h"
#include "platform/db/AccessImporter.h"
#include "platform/db/CsvImporter.h"
#include "platform/db/DbError.h"
#include "platform/db/DbaseImporter.h"
#include "platform/db/HtmlTableImporter.h"
#include "platform/db/JetSql.h"
#include "platform/db/ParadoxImporter.h"
#include "platform/db/WorkbookImporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

QString NextConnectionName()
{
  // Qt finds connections by name across the process, and adding a name twice replaces the earlier
  // connection. The atomic counter keeps names apart even between threads.
  static std::atomic<int> counter{0};
  return QStringLiteral("vm_db_%1").arg(++counter);
}

[[noreturn]] void ThrowFor(const QSqlError& error, const QString& statement)
{
  const QString text = error.text();
  // The kind is judged from the driver's text alone; the statement is added only to the message.
  throw EDatabaseError(ClassifySqliteError(text), text + QLatin1String("\n") + statement);
}

QString KindText(TDbFileKind Kind)
{
  // The article belongs to the text, since EnsureWritable sets it into "'list.csv' is %3".
  switch (Kind) {
  case TDbFileKind::Workbook:
    return QStringLiteral("an Excel workbook");
  case TDbFileKind::Csv:
    return QStringLiteral("a CSV text");
  case TDbFileKind::Dbase:
    return QStringLiteral("a dBase table");
  case TDbFileKind::Paradox:
    return QStringLiteral("a Paradox table");
  case TDbFileKind::Html:
    return QStringLiteral("an HTML page");
  default:
    return QStringLiteral("an Access file");
  }
}

// The target is made empty, and only if no file has the name, so the copy
// never lands in, and its clean-up never removes, a file that was there
// before or that another conversion made meanwhile.
QString ReserveConversionTarget(const QString& AccessFile)
{
  constexpr int Attempts = 100;
  // ConversionTarget only looks for a free name, and another program may take it before the file
  // is made. NewOnly then fails, and the next round picks another name.
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const QString target = TDbConnection::ConversionTarget(AccessFile);
    QFile reserved(target);
    if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      return target;
    // The open failed although nothing has the name, so the folder itself refuses the file and
    // another try would not help.
    if (!QFileInfo::exists(target))
      throw EDatabaseError(TDbErrorKind::Locked,
                           QStringLiteral("'%1' cannot be created: %2").arg(target, reserved.errorString()));
  }
  throw EDatabaseError(TDbErrorKind::Locked,
                       QStringLiteral("No free name for the data file beside '%1'.").arg(AccessFile));
}

QString& ImportFolder()
{
  // Built at first use, so it is ready whatever order the program's static objects start in.
  static QString Folder;
  return Folder;
}

} // namespace

TDbConnection::TDbConnection() : FConnectionName(NextConnectionName()) {}

TDbConnection::~TDbConnection()
{
  Close();
}

void TDbConnection::Close()
{
  // Listeners are told first, while the database is still open, so they can let go of their
  // queries. After an open that failed halfway FConnected is still false and nobody is told.
  if (FConnected) {
    // A listener may remove itself, or another, while it is told.
    const auto Listeners = FClosingListeners;
    // Each listener of the copied list is looked up again in the live one, because one removed by
    // an earlier call may no longer exist.
    for (const auto& [Listener, Closing] : Listeners)
      if (std::any_of(FClosingListeners.begin(), FClosingListeners.end(),
                      [Told = Listener](const auto& Entry) { return Entry.first == Told; }))
        Closing();
  }
  if (FDatabase.isValid()) {
    FDatabase.close();
    // The member must let go of the connection before its name is removed; Qt warns that a
    // connection is still in use otherwise.
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
  }
  // Deletes the temporary copy, which has to wait until SQLite has closed it: Windows does not
  // delete open files.
  FImported.reset();
  FConnected = false;
  FFileName.clear();
  FKind = TDbFileKind::Missing;
}

void TDbConnection::Open(const QString& FileName)
{
  // The old file is closed before the new one is examined, so a failed Open leaves nothing open.
  Close();
  const TDbFileKind kind = DetectDbFileKind(FileName);
  // Every kind of data file is worked on through Qt's SQLite driver.
  if (kind != TDbFileKind::Missing && !QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    throw EDatabaseError(TDbErrorKind::ReaderMissing,
                         QStringLiteral("'%1' cannot be read: the SQLite driver of Qt is missing.").arg(FileName));
  switch (kind) {
  case TDbFileKind::Missing:
    throw EDatabaseError(TDbErrorKind::MissingFile, QStringLiteral("%1 file does not exist.").arg(FileName));
  case TDbFileKind::Other:
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' is neither an SQLite data file nor an Access file nor an Excel workbook.").arg(FileName));
  case TDbFileKind::Sqlite:
    OpenSqlite(FileName);
    break;
  case TDbFileKind::Access:
    OpenImported(FileName, &TAccessImporter::Import);
    break;
  case TDbFileKind::Workbook:
    OpenImported(FileName, &TWorkbookImporter::Import);
    break;
  case TDbFileKind::Csv:
    OpenImported(FileName, &TCsvImporter::Import);
    break;
  case TDbFileKind::Dbase:
    OpenImported(FileName, &TDbaseImporter::Import);
    break;
  case TDbFileKind::Paradox:
    OpenImported(FileName, &TParadoxImporter::Import);
    break;
  case TDbFileKind::Html:
    OpenImported(FileName, &THtmlTableImporter::Import);
    break;
  }
  // Set only after the open or import succeeded; a throw above leaves the object in its closed
  // state.
  FKind = kind;
  FFileName = FileName;
  FConnected = true;
}

void TDbConnection::OpenSqlite(const QString& FileName)
{
  FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
  FDatabase.setDatabaseName(FileName);
  // Waits up to 2000 milliseconds for another program's lock before reporting the file as busy.
  FDatabase.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
  if (!FDatabase.open()) {
    // Copied out first, because Close drops the database that holds it.
    const QSqlError error = FDatabase.lastError();
    Close();
    ThrowFor(error, FileName);
  }
  // Reading the schema is the first real access: a damaged or foreign file fails here.
  QSqlQuery probe(FDatabase);
  // SQLite sets foreign key checks per connection, so they are switched on at each open.
  if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
      !probe.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
    const QSqlError error = probe.lastError();
    // A living query would keep the connection in use while Close removes it.
    probe = QSqlQuery();
    Close();
    ThrowFor(error, FileName);
  }
}

void TDbConnection::SetImportFolder(const QString& Folder)
{
  // Folder must end in a slash, as TAccessImporter appends a name directly to what WorkingFolder
  // returns. An empty one brings back the process's own folder.
  ImportFolder() = Folder;
}

QString TDbConnection::WorkingFolder()
{
  if (!ImportFolder().isEmpty()) {
    // Made at the first copy, inside a folder that must still be there.
    if (!QFileInfo(ImportFolder()).isDir())
      QDir().mkdir(ImportFolder());
    return ImportFolder();
  }
  // Made once, at the first call that needs it, and shared by all connections; without a path for
  // it, the system's temporary folder serves.
  static const TProcessTempFolder Own(PrivateTempFolder(QDir::temp().filePath(QStringLiteral("VantaMark9-work"))).Path);
  return Own.Path().isEmpty() ? QDir::tempPath() + QLatin1Char('/') : Own.Path();
}

void TDbConnection::OpenImported(const QString& FileName, void (*Import)(const QString&, QSqlDatabase&))
{
  const QDir Folder(WorkingFolder());
  FImported = std::make_unique<QTemporaryFile>(Folder.filePath(QStringLiteral("vm_import_XXXXXX.sqlite")));
  if (!FImported->open()) {
    const QString Reason = FImported->errorString();
    FImported.reset();
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' cannot be read: no temporary data file can be made (%2).").arg(FileName, Reason));
  }
  // Opening made the file and claimed its name; SQLite now opens it by that name, and an empty
  // file counts as an empty database. FImported stays alive because its end deletes the file.
  FImported->close();
  FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
  FDatabase.setDatabaseName(FImported->fileName());
  if (!FDatabase.open()) {
    const QSqlError Error = FDatabase.lastError();
    Close();
    ThrowFor(Error, FileName);
  }
  // A copy made for reading: nothing is lost when it is lost, so the disk is
  // not asked to keep each change safe.
  {
    // The block ends this query before the import, whose failure closes and removes the
    // connection.
    QSqlQuery Settings(FDatabase);
    Settings.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    Settings.exec(QStringLiteral("PRAGMA synchronous = OFF"));
  }
  try {
    Import(FileName, FDatabase);
  } catch (const std::bad_alloc&) {
    Close();
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' is too large to open: there is not enough memory to read it.").arg(FileName));
  } catch (...) {
    // Discards the half-filled copy; the importer's own error, such as PasswordProtected, goes on
    // to the caller unchanged.
    Close();
    throw;
  }
}

QStringList TDbConnection::GetTableNames() const
{
  QStringList names;
  if (!FConnected)
    return names;
  QSqlQuery query(FDatabase);
  // An underscore matches any character in LIKE, so it is escaped; otherwise a user's table
  // "sqliteX1" would be hidden too.
  query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                            "ESCAPE '\\' ORDER BY rowid"));
  while (query.next())
    names << query.value(0).toString();
  return names;
}

bool TDbConnection::TableExists(const QString& TableName) const
{
  return GetTableNames().contains(TableName.trimmed(), Qt::CaseInsensitive);
}

QList<TDbColumnInfo> TDbConnection::Columns(const QString& TableName) const
{
  QList<TDbColumnInfo> columns;
  QSqlQuery query(FDatabase);
  query.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
  query.addBindValue(TableName);
  if (!query.exec())
    ThrowFor(query.lastError(), TableName);
  int keyColumns = 0;
  while (query.next()) {
    TDbColumnInfo column;
    column.Name = query.value(0).toString();
    column.Declared = query.value(1).toString();
    column.NotNull = query.value(2).toInt() != 0;
    column.PrimaryKey = query.value(3).toInt() != 0;
    keyColumns += column.PrimaryKey ? 1 : 0;
    columns << column;
  }
  if (columns.isEmpty())
    throw EDatabaseError(TDbErrorKind::NoSuchTable, QStringLiteral("no such table: %1").arg(TableName));
  // A second pass, since the number of key columns is known only now. In SQLite a lone INTEGER
  // primary key stands for the row id; with a key of two INTEGER columns keyColumns is 2 and
  // neither counts as one.
  for (TDbColumnInfo& column : columns) {
    const bool rowKey = column.PrimaryKey && keyColumns == 1 &&
                        column.Declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    column.DataType = FieldTypeOfDeclaration(column.Declared, rowKey);
    column.Size = FieldSizeOfDeclaration(column.Declared);
  }
  return columns;
}

void TDbConnection::PrepareAndBind(QSqlQuery& Query, const QString& Statement, const QVariantMap& Params) const
{
  if (!Query.prepare(Statement))
    ThrowFor(Query.lastError(), Statement);
  for (auto it = Params.cbegin(); it != Params.cend(); ++it) {
    // Keys may come with or without the colon: "Id" and ":Id" both bind ":Id".
    const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
    // Names the statement does not mention are skipped, so one map can serve every statement a
    // translation yields.
    if (Statement.contains(name, Qt::CaseInsensitive))
      Query.bindValue(name, ValueToStorage(it.value(), TFieldType::ftUnknown));
  }
}

int TDbConnection::Execute(const QString& JetStatement, const QVariantMap& Params)
{
  if (!FConnected)
    throw EDatabaseError(TDbErrorKind::Statement, QStringLiteral("The data file is not open."));
  // Must come before any query is made, because a conversion replaces FDatabase.
  EnsureWritable();
  int affected = 0;
  for (const QString& statement : TJetSql::Translate(JetStatement)) {
    QSqlQuery query(FDatabase);
    PrepareAndBind(query, statement, Params);
    if (!query.exec())
      ThrowFor(query.lastError(), statement);
    // The driver reports -1 when it has no count; taken as 0, it does not lower the sum.
    affected += std::max(0, query.numRowsAffected());
  }
  return affected;
}

QSqlQuery TDbConnection::Select(const QString& JetStatement, const QVariantMap& Params) const
{
  if (!FConnected)
    throw EDatabaseError(TDbErrorKind::Statement, QStringLiteral("The data file is not open."));
  const QString statement = TJetSql::Translate(JetStatement).value(0);
  QSqlQuery query(FDatabase);
  // Rows can only be walked forwards, which spares Qt from keeping those already read; it has to
  // be set before the query runs.
  query.setForwardOnly(true);
  PrepareAndBind(query, statement, Params);
  if (!query.exec())
    ThrowFor(query.lastError(), statement);
  return query;
}

QSqlQuery TDbConnection::ExecNative(const QString& Statement, const QVariantList& Values)
{
  // Statement is SQLite's own SQL and is not translated. Every call counts as a change, so even a
  // SELECT raises the question on a read-only file.
  EnsureWritable();
  QSqlQuery query(FDatabase);
  if (!query.prepare(Statement))
    ThrowFor(query.lastError(), Statement);
  for (const QVariant& value : Values)
    query.addBindValue(value);
  if (!query.exec())
    ThrowFor(query.lastError(), Statement);
  return query;
}

void TDbConnection::AddClosingListener(const void* Listener, std::function<void()> Closing)
{
  // A listener has one entry at most: adding it again replaces its callback.
  RemoveClosingListener(Listener);
  FClosingListeners.emplace_back(Listener, std::move(Closing));
}

void TDbConnection::RemoveClosingListener(const void* Listener)
{
  std::erase_if(FClosingListeners, [Listener](const auto& Entry) { return Entry.first == Listener; });
}

QString TDbConnection::ConversionTarget(const QString& AccessFile)
{
  const QFileInfo source(AccessFile);
  const QDir folder = source.absoluteDir();
  QString target = folder.filePath(source.completeBaseName() + QLatin1String(".sqlite"));
  // With "list.sqlite" and "list (2).sqlite" present, "list.mdb" gets "list (3).sqlite". Nothing
  // is created here, so the name is free only at this moment.
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = folder.filePath(QStringLiteral("%1 (%2).sqlite").arg(source.completeBaseName()).arg(n));
  return target;
}

void TDbConnection::EnsureWritable()
{
  if (!ReadOnly())
    return;
  // A copy, since FFileName may change while the box is open and is cleared when the converted
  // file is opened.
  const QString source = FFileName;
  const auto Refused = [&source] {
    return EDatabaseError(TDbErrorKind::ReadOnly,
                          QStringLiteral("'%1' was not changed: it can only be read.").arg(source));
  };
  // One question per change: a write reached again while the user is still
  // answering (from the box's own event loop) is refused, not asked twice.
  if (FAskingToConvert)
    throw Refused();
  const QString question =
      QStringLiteral("'%1' is %3, which can only be read.\r\n"
                     "To keep your changes it will be converted into the data file '%2' beside it; "
                     "the original file stays unchanged.\r\nWould you like to convert it?")
          .arg(QFileInfo(source).fileName(), QFileInfo(ConversionTarget(source)).fileName(), KindText(FKind));
  TMessageAnswer answer = TMessageAnswer::No;
  {
    // The flag falls back when the block ends, even if showing the box throws.
    const QScopedValueRollback asking(FAskingToConvert, true);
    answer =
        PresentMessage(nullptr, QStringLiteral("Confirm"), question, TMessageIcon::Question, TMessageButtons::YesNo);
  }
  // The file may have been closed, or another opened, while the box was open.
  if (answer != TMessageAnswer::Yes || !FConnected || FFileName != source)
    throw Refused();
  // Chosen anew after the answer, so the name can differ from the one in the question if that was
  // taken meanwhile.
  const QString target = ReserveConversionTarget(source);
  {
    QSqlQuery vacuum(FDatabase);
    // Writes the whole imported copy into the reserved file; SQLite accepts an existing target
    // only when it is empty. The block ends the query before Open closes this connection.
    vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
    vacuum.addBindValue(target);
    if (!vacuum.exec()) {
      // The name was reserved by this conversion alone: only its own half-written copy goes.
      const QSqlError error = vacuum.lastError();
      QFile::remove(target);
      ThrowFor(error, target);
    }
  }
  // Closes the imported copy first, which tells the listeners and deletes it; queries made on it
  // before are of no further use.
  Open(target);
  // Told only once the new file is open, so the receiver can already use the connection.
  if (OnConverted)
    OnConverted(target);
}
