#pragma once

#include "platform/db/DbFieldType.h"
#include "platform/db/DbFileKind.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;
class QTemporaryFile;

// One column of a table as the connection describes it.
struct TDbColumnInfo {
  QString Name;
  QString Declared;
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;
  bool NotNull = false;
  bool PrimaryKey = false;
};

// A connection to one data file. SQLite files are read and written in place.
// A genuine Access file, an Excel workbook, a CSV text, a dBase or Paradox
// table or the tables of an HTML page are read into a temporary data file,
// so that a large source costs disk rather than memory, and only read; the first change asks the user and converts it
// into an SQLite data file beside it, which the connection then works on (the original is never written). Statements
// are Access SQL (see TJetSql); values travel as bound parameters.
class TDbConnection {
public:
  TDbConnection();
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  // Closes what is open, then opens FileName. Throws EDatabaseError.
  void Open(const QString& FileName);
  void Close();
  bool Connected() const { return FConnected; }

  // The file the connection works on: after a conversion, the new data file.
  const QString& FileName() const { return FFileName; }
  TDbFileKind Kind() const { return FKind; }
  bool ReadOnly() const { return FConnected && FKind != TDbFileKind::Sqlite; }

  QStringList GetTableNames() const;
  bool TableExists(const QString& TableName) const;
  QList<TDbColumnInfo> Columns(const QString& TableName) const;

  // Runs one Access statement that changes data or tables; returns the number
  // of rows it touched. Throws EDatabaseError.
  int Execute(const QString& JetStatement, const QVariantMap& Params = {});

  // Runs one Access query and hands back the driver's result, positioned
  // before its first row. Throws EDatabaseError.
  QSqlQuery Select(const QString& JetStatement, const QVariantMap& Params = {}) const;

  // Runs an SQLite statement as given, for the dataset layer's own writes.
  QSqlQuery ExecNative(const QString& Statement, const QVariantList& Values);

  // Makes the connection writable, converting an Access file first (asks).
  // Throws EDatabaseError of kind ReadOnly when the user declines, when the
  // question is still open from an earlier change, or when the file was
  // closed or another opened while it was.
  void EnsureWritable();

  // Where the temporary data files of imported sources are made, since they
  // hold the user's records: a folder that goes with the program, so that a
  // program killed mid-way leaves none for good; none is named by the empty
  // text.
  static void SetImportFolder(const QString& Folder);
  // Where working copies of the user's records are made, with a trailing
  // separator: the import folder, made when missing, else while none is
  // named a folder of this process's own below the system's temp folder,
  // which goes with the process and, should it be killed, with the next.
  static QString WorkingFolder();

  // Where an Access file is converted to: beside it, with the extension
  // .sqlite, numbered when that name is taken.
  static QString ConversionTarget(const QString& AccessFile);

  // Told the new file's path after an Access file was converted.
  std::function<void(const QString& ConvertedFile)> OnConverted;

  // Closing is told, while the file is still open, to what reads through the
  // connection, so that it lets go before the connection closes or opens
  // another file. A listener must not throw; it removes itself before it goes.
  void AddClosingListener(const void* Listener, std::function<void()> Closing);
  void RemoveClosingListener(const void* Listener);

  QSqlDatabase& Database() { return FDatabase; }

private:
  void OpenSqlite(const QString& FileName);
  void OpenImported(const QString& FileName, void (*Import)(const QString&, QSqlDatabase&));
  void PrepareAndBind(QSqlQuery& Query, const QString& Statement, const QVariantMap& Params) const;

  QString FConnectionName;
  QSqlDatabase FDatabase;
  // The temporary data file an imported source is read into.
  std::unique_ptr<QTemporaryFile> FImported;
  QString FFileName;
  TDbFileKind FKind = TDbFileKind::Missing;
  bool FConnected = false;
  bool FAskingToConvert = false;
  std::vector<std::pair<const void*, std::function<void()>>> FClosingListeners;
};
