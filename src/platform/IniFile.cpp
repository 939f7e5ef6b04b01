#include "platform/IniFile.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// "[Name]" → "Name"; the empty text for any other line.
QString SectionNameOf(const QString& Line)
{
  const QString text = Line.trimmed();
  if (!text.startsWith(QLatin1Char('[')))
    return {};
  const qsizetype close = text.indexOf(QLatin1Char(']'));
  return close > 0 ? text.mid(1, close - 1).trimmed() : QString();
}

bool IsComment(const QString& Line)
{
  const QString text = Line.trimmed();
  return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

// Bytes the code page cannot decode become U+FFFD rather than losing the file.
QString DecodeAnsiLeniently(const QByteArray& Bytes)
{
  try {
    return DecodeAnsi(Bytes);
  } catch (const EConvertError&) {
    return QString::fromUtf8(Bytes);
  }
}

bool IsSectionHeader(const QString& Line)
{
  return !SectionNameOf(Line).isEmpty();
}

} // namespace

TIniFile::TIniFile(const QString& FileName) : FFileName(FileName)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QByteArray bytes = file.readAll();
  QString text;
  // As the Windows profile functions read them: UTF-16 with its byte-order
  // mark, otherwise single-byte text; a file that is not UTF-8 is in the
  // legacy code page and is written back in it, so its other values survive.
  if (bytes.startsWith("\xFF\xFE")) {
    FEncoding = TEncoding::Utf16;
    text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  } else {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
      FByteOrderMark = true;
      bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8.decode(bytes);
    if (utf8.hasError() && !FByteOrderMark) {
      FEncoding = TEncoding::Ansi;
      text = DecodeAnsiLeniently(bytes);
    }
  }
  if (text.isEmpty())
    return;
  // Lines may end in CR LF, LF or a lone CR; a write keeps the file's own.
  if (text.contains(QLatin1String("\r\n")))
    FLineBreak = QStringLiteral("\r\n");
  else if (text.contains(QLatin1Char('\n')))
    FLineBreak = QStringLiteral("\n");
  else if (text.contains(QLatin1Char('\r')))
    FLineBreak = QStringLiteral("\r");
  FEndsWithLineBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
  FLines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (FEndsWithLineBreak)
    FLines.removeLast();
}

qsizetype TIniFile::FindSection(const QString& Section) const
{
  for (qsizetype i = 0; i < FLines.size(); ++i)
    if (SectionNameOf(FLines[i]).compare(Section.trimmed(), Qt::CaseInsensitive) == 0 && IsSectionHeader(FLines[i]))
      return i;
  return -1;
}

qsizetype TIniFile::SectionEnd(qsizetype Header) const
{
  qsizetype i = Header + 1;
  while (i < FLines.size() && !IsSectionHeader(FLines[i]))
    ++i;
  return i;
}

qsizetype TIniFile::FindKey(qsizetype Header, const QString& Key) const
{
  const qsizetype end = SectionEnd(Header);
  for (qsizetype i = Header + 1; i < end; ++i) {
    const qsizetype equals = FLines[i].indexOf(QLatin1Char('='));
    if (equals > 0 && !IsComment(FLines[i]) &&
        FLines[i].left(equals).trimmed().compare(Key.trimmed(), Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString TIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const
{
  const qsizetype header = FindSection(Section);
  const qsizetype line = header < 0 ? -1 : FindKey(header, Key);
  if (line < 0)
    return Default;
  return FLines[line].mid(FLines[line].indexOf(QLatin1Char('=')) + 1);
}

int TIniFile::ReadInteger(const QString& Section, const QString& Key, int Default) const
{
  bool ok = false;
  const int value = ReadString(Section, Key).trimmed().toInt(&ok);
  return ok ? value : Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
  const qsizetype header = FindSection(Section);
  if (header < 0) {
    if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty())
      FLines << QString();
    FLines << QLatin1Char('[') + Section + QLatin1Char(']') << Key + QLatin1Char('=') + Value;
  } else if (const qsizetype line = FindKey(header, Key); line >= 0) {
    const QString spelledKey = FLines[line].left(FLines[line].indexOf(QLatin1Char('=')));
    FLines[line] = spelledKey + QLatin1Char('=') + Value;
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays.
    qsizetype at = SectionEnd(header);
    while (at - 1 > header && FLines[at - 1].trimmed().isEmpty())
      --at;
    FLines.insert(at, Key + QLatin1Char('=') + Value);
  }
  Save();
}

void TIniFile::Save() const
{
  QSaveFile file(FFileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EWriteError(QStringLiteral("Cannot write '%1': %2").arg(FFileName, file.errorString()));
  QString text = FLines.join(FLineBreak);
  if (FEndsWithLineBreak && !FLines.isEmpty())
    text += FLineBreak;
  QByteArray bytes;
  switch (FEncoding) {
  case TEncoding::Utf8:
    bytes = (FByteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    break;
  case TEncoding::Utf16:
    bytes = QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    break;
  case TEncoding::Ansi:
    try {
      bytes = EncodeAnsi(text);
    } catch (const EConvertError& error) {
      throw EWriteError(QStringLiteral("Cannot write '%1': %2").arg(FFileName, error.Message()));
    }
    break;
  }
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EWriteError(QStringLiteral("Cannot write '%1': %2").arg(FFileName, file.errorString()));
}
