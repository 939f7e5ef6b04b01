#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// An INI file (sections in square brackets, lines key=value) read and written
// the way the Windows profile functions do, keeping the file's layout: section
// and key names compare without regard to case, lines keep their order and
// spelling, comments and blank lines stay where they are. Values are taken
// as written after the "=", blanks included.
class TIniFile {
public:
  // Reads FileName when it exists; a missing file reads as empty. A file that
  // cannot be read, or not decoded whole, reads as far as it can be decoded
  // and is never written over: DamageText() says why, and WriteString throws.
  explicit TIniFile(const QString& FileName);

  const QString& FileName() const { return FFileName; }
  // Why the file cannot be written back, naming it; empty when it can.
  const QString& DamageText() const { return FDamageText; }

  // Default when the section or key is absent.
  QString ReadString(const QString& Section, const QString& Key, const QString& Default = QString()) const;
  // Default when absent or not a decimal integer.
  int ReadInteger(const QString& Section, const QString& Key, int Default) const;
  // Every key of the section with its value as ReadString reads it, in one
  // pass over the file; keys trimmed and case-folded.
  QHash<QString, QString> ReadSectionValues(const QString& Section) const;

  // Replaces the value in its line, or adds the key at the end of its
  // section, or the section at the end of the file; the file is written at
  // once (whole or not at all). Throws EWriteError, also for a damaged file.
  void WriteString(const QString& Section, const QString& Key, const QString& Value);

private:
  QString Decode(QByteArray Bytes);
  // Index of the section's header line, or −1.
  qsizetype FindSection(const QString& Section) const;
  // Index past the section's last line (the next header or the end).
  qsizetype SectionEnd(qsizetype Header) const;
  // Index of the key's line inside the section, or −1.
  qsizetype FindKey(qsizetype Header, const QString& Key) const;
  void Save() const;

  QString FFileName;
  QString FDamageText;
  QStringList FLines;
  enum class TEncoding { Utf8, Utf16, Ansi };

  QString FLineBreak = QStringLiteral("\r\n");
  TEncoding FEncoding = TEncoding::Utf8;
  bool FByteOrderMark = false;
  bool FEndsWithLineBreak = true;
};
