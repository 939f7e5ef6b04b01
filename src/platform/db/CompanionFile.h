#pragma once

#include <QFile>
#include <QString>

// The file that travels with a table under the table's title and another
// extension ("list.dbf" keeps its memos in "list.dbt"). Files copied from
// older systems often carry upper-case names ("LIST.DBT"), so the extension
// and title match in any case; the exact name wins when both are there. When
// none is there, the path with the exact name is returned.
QString CompanionFile(const QString& TableFile, const QString& Extension);

// A memo file beside a table, opened when a memo first needs it. Every
// failure names the table: "'list.dbf' cannot be read as a dBase table: …".
class TMemoCompanion {
public:
  // TableKind names the table's kind in messages ("dBase", "Paradox").
  TMemoCompanion(const QString& TableFile, const QString& Extension, const QString& TableKind);

  // The open memo file. Throws EDatabaseError of kind UnreadableFormat when
  // it is missing or cannot be read.
  QFile& File();
  QString FileName() const { return FFile.fileName(); }
  bool Exists() const { return FFile.exists(); }

  // Counts the bytes of a text read. Texts of a sound file never overlap,
  // so together they are no longer than the file; pointers into one long text
  // would otherwise read it again and again. Throws when they are longer.
  void CountRead(qint64 Bytes);

  [[noreturn]] void Fail(const QString& Why) const;

private:
  QString FTableFile;
  QString FTableKind;
  QFile FFile;
  qint64 FBytesRead = 0;
};
