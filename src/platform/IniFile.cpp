/*
 * Holds an INI file as a list of lines and searches that list for each read, so comments, blank
 * lines and order survive a write. The constructor decodes the file once and notes its encoding,
 * byte-order mark, line break and whether the last line was ended; Save puts the same back. A
 * lookup finds the section's header first, then the key between it and the next header.
 * WriteString alters the lines and then saves the whole file. A damage text set during
 * construction stops every write, while reads go on with what was decoded.
 */
#include "platform/IniFile.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LegacyCodePage.h"

#include <QFile>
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
  // Text after the bracket is ignored: "[ Main ] x" gives "Main". "[]" gives the empty text, so it
  // is no header and the lines below it stay in the section above.
  return close > 0 ? text.mid(1, close - 1).trimmed() : QString();
}

bool IsComment(const QString& Line)
{
  const QString text = Line.trimmed();
  return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

// Lines end in CR LF, LF or a lone CR.
QStringList SplitLines(const QString& Text)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] != QLatin1Char('\r') && Text[i] != QLatin1Char('\n'))
      continue;
    lines.append(Text.mid(start, i - start));
    if (Text[i] == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
      ++i;
    start = i + 1;
  }
  // The rest after the last break is added even when empty: "a\nb\n" gives "a", "b" and "".
  lines.append(Text.mid(start));
  return lines;
}

QString KeyOf(const QString& Line)
{
  const qsizetype equals = Line.indexOf(QLatin1Char('='));
  // A line that starts with "=" has no key, nor has a comment such as ";a=1".
  return equals > 0 && !IsComment(Line) ? Line.left(equals).trimmed() : QString();
}

bool IsSectionHeader(const QString& Line)
{
  return !SectionNameOf(Line).isEmpty();
}

} // namespace

TIniFile::TIniFile(const QString& FileName) : FFileName(FileName)
{
  QFile file(FileName);
  if (!file.exists())
    return;
  if (!file.open(QIODevice::ReadOnly)) {
    FDamageText =
        QStringLiteral("The file \"%1\" cannot be read: %2; it is left unchanged.").arg(FileName, file.errorString());
    return;
  }
  const QString text = Decode(file.readAll());
  if (text.isEmpty())
    return;
  // A write keeps the file's own line break.
  if (text.contains(QLatin1String("\r\n")))
    FLineBreak = QStringLiteral("\r\n");
  else if (text.contains(QLatin1Char('\n')))
    FLineBreak = QStringLiteral("\n");
  else if (text.contains(QLatin1Char('\r')))
    FLineBreak = QStringLiteral("\r");
  FEndsWithLineBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
  // After a final line break the last item is empty and is dropped; Save adds the break again from
  // the flag. Kept, it would gain the file an empty line at each write.
  FLines = SplitLines(text);
  if (FEndsWithLineBreak)
    FLines.removeLast();
}

// As the Windows profile functions read them: UTF-16 with its byte-order
// mark, otherwise single-byte text; a file that is not UTF-8 is in the
// legacy code page and is written back in it, so its other values survive.
// What cannot be decoded whole is read leniently and marked as damaged, as
// writing it back would lose the bytes that did not decode.
QString TIniFile::Decode(QByteArray Bytes)
{
  auto damaged = [this](const QString& Why) {
    FDamageText = QStringLiteral("The file \"%1\" cannot be decoded (%2); it is left unchanged.").arg(FFileName, Why);
  };
  if (Bytes.startsWith("\xFF\xFE")) {
    FEncoding = TEncoding::Utf16;
    QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    const QString text = utf16.decode(QByteArrayView(Bytes).sliced(2));
    // An odd byte count means half a code unit at the end; the validity check finds surrogates
    // without their partner.
    if (utf16.hasError() || Bytes.size() % 2 != 0 || !QStringView(text).isValidUtf16())
      damaged(QStringLiteral("it is not whole UTF-16 text"));
    return text;
  }
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    FByteOrderMark = true;
    Bytes.remove(0, 3);
  }
  // Plain ASCII passes here too, so such a file counts as UTF-8, and a non-ASCII value written to
  // it later is stored as UTF-8 without a mark.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(Bytes);
  if (!utf8.hasError())
    return text;
  // The mark declares UTF-8, so a bad byte here means damage and the legacy code page is not
  // tried.
  if (FByteOrderMark) {
    damaged(QStringLiteral("it is not whole UTF-8 text"));
    return text;
  }
  FEncoding = TEncoding::Ansi;
  try {
    return DecodeAnsi(Bytes);
  } catch (const EConvertError& error) {
    damaged(error.Message());
    return DecodeCodePageLeniently(Bytes, LegacyCodePage());
  }
}

qsizetype TIniFile::FindSection(const QString& Section) const
{
  // Lines that are no header also yield an empty name, so a blank Section would match them without
  // the second test. The first of several sections with the same name wins; keys in the later ones
  // are not found.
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
    const QString key = KeyOf(FLines[i]);
    // KeyOf gives an empty text for lines without a key, which a blank Key must not match.
    if (!key.isEmpty() && key.compare(Key.trimmed(), Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QHash<QString, QString> TIniFile::ReadSectionValues(const QString& Section) const
{
  QHash<QString, QString> values;
  const qsizetype header = FindSection(Section);
  if (header < 0)
    return values;
  const qsizetype end = SectionEnd(header);
  for (qsizetype i = header + 1; i < end; ++i) {
    const QString key = KeyOf(FLines[i]).toCaseFolded();
    // The first of duplicate keys is kept, as FindKey does, so both ways of reading agree.
    if (!key.isEmpty() && !values.contains(key))
      values.insert(key, FLines[i].mid(FLines[i].indexOf(QLatin1Char('=')) + 1));
  }
  return values;
}

QString TIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const
{
  const qsizetype header = FindSection(Section);
  const qsizetype line = header < 0 ? -1 : FindKey(header, Key);
  if (line < 0)
    return Default;
  // Only the first "=" divides: "a=b=c" reads as "b=c".
  return FLines[line].mid(FLines[line].indexOf(QLatin1Char('=')) + 1);
}

int TIniFile::ReadInteger(const QString& Section, const QString& Key, int Default) const
{
  bool ok = false;
  // Blanks around the number are allowed; an absent or empty value, "0x10" or a number too large
  // for int fails the conversion and gives Default.
  const int value = ReadString(Section, Key).trimmed().toInt(&ok);
  return ok ? value : Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
  // Checked before FLines is touched, so a refused write leaves the values in memory as they were.
  if (!FDamageText.isEmpty())
    throw EWriteError(FDamageText);
  const qsizetype header = FindSection(Section);
  if (header < 0) {
    if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty())
      FLines << QString();
    FLines << QLatin1Char('[') + Section + QLatin1Char(']') << Key + QLatin1Char('=') + Value;
  } else if (const qsizetype line = FindKey(header, Key); line >= 0) {
    // Keeps the key as the file spells it, blanks before the "=" included: "Name =old" becomes
    // "Name =new".
    const QString spelledKey = FLines[line].left(FLines[line].indexOf(QLatin1Char('=')));
    FLines[line] = spelledKey + QLatin1Char('=') + Value;
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays.
    qsizetype at = SectionEnd(header);
    // With "[A]", "a=1", "" and "[B]" at 0 to 3, the end is 3 and steps back to 2, right after
    // "a=1". The bound at the header puts the key directly below it when the section holds only
    // blank lines.
    while (at - 1 > header && FLines[at - 1].trimmed().isEmpty())
      --at;
    FLines.insert(at, Key + QLatin1Char('=') + Value);
  }
  Save();
}

void TIniFile::Save() const
{
  TFileReplacement file(FFileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EWriteError(file.errorString());
  QString text = FLines.join(FLineBreak);
  if (FEndsWithLineBreak && !FLines.isEmpty())
    text += FLineBreak;
  QByteArray bytes;
  switch (FEncoding) {
  case TEncoding::Utf8:
    bytes = (FByteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    break;
  case TEncoding::Utf16:
    // The encoder adds no byte-order mark by default, and without one Decode would not take the
    // file for UTF-16 again.
    bytes = QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    break;
  case TEncoding::Ansi:
    try {
      // Text the legacy code page cannot hold throws here, before any byte is written, and reaches
      // the caller as the EWriteError that WriteString promises.
      bytes = EncodeAnsi(text);
    } catch (const EConvertError& error) {
      throw EWriteError(QStringLiteral("Cannot write '%1': %2").arg(FFileName, error.Message()));
    }
    break;
  }
  // Commit is reached only when every byte was accepted, so a short write never replaces the old
  // file.
  if (file.write(bytes) != bytes.size() || !file.Commit())
    throw EWriteError(file.errorString());
}
