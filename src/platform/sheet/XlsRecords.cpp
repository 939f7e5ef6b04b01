/*
 * Splits a workbook stream into BIFF records and decodes the fields inside one. Next walks the
 * stream header by header, joins CONTINUE data to the record before it and notes each seam in
 * Breaks; TBiffFields then moves one cursor, FAt, over the joined data, so fields must be read in
 * the order they are stored. Both classes keep references, to the stream and to the record, which
 * must outlive them.
 */
#include "platform/sheet/XlsRecords.h"

#include "platform/LegacyCodePage.h"
#include "platform/sheet/Workbook.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint16 Continue = 0x003C;
constexpr qint64 RecordHeaderBytes = 4;

} // namespace

TBiffRecordReader::TBiffRecordReader(const QByteArray& Stream, qint64 Offset) : FStream(Stream), FOffset(Offset) {}

// A record is known to be whole only once a header other than CONTINUE follows, so FOffset is left
// on that header for the next call. Calling this at the end of the stream throws; ask AtEnd first.
TBiffRecord TBiffRecordReader::Next()
{
  TBiffRecord record;
  record.Offset = FOffset;
  bool first = true;
  while (FOffset + RecordHeaderBytes <= FStream.size()) {
    const auto type = qFromLittleEndian<quint16>(FStream.constData() + FOffset);
    const auto length = qFromLittleEndian<quint16>(FStream.constData() + FOffset + 2);
    if (!first && type != Continue)
      return record;
    if (FOffset + RecordHeaderBytes + length > FStream.size())
      throw EWorkbookError(QStringLiteral("the file was cut short: a record at byte %1 of its workbook stream runs "
                                          "past its end")
                               .arg(FOffset));
    if (first)
      record.Type = type;
    else
      record.Breaks << record.Data.size();
    record.Data += QByteArrayView(FStream).sliced(FOffset + RecordHeaderBytes, length);
    FOffset += RecordHeaderBytes + length;
    first = false;
  }
  if (first)
    throw EWorkbookError(QStringLiteral("the file was cut short: its workbook stream ends inside a record"));
  // A few stray bytes after the last record are not a record.
  FOffset = FStream.size();
  return record;
}

TBiffFields::TBiffFields(const TBiffRecord& Record, const QString& What, int CodePage)
    : FRecord(Record), FWhat(What), FCodePage(CodePage)
{
}

void TBiffFields::Need(qint64 Bytes) const
{
  // The negative check keeps Skip from moving the cursor backwards.
  if (Bytes < 0 || FAt + Bytes > FRecord.Data.size())
    throw EWorkbookError(QStringLiteral("%1 is damaged: its record is too short").arg(FWhat));
}

quint8 TBiffFields::U8()
{
  Need(1);
  return static_cast<quint8>(FRecord.Data[FAt++]);
}

quint16 TBiffFields::U16()
{
  Need(2);
  const auto value = qFromLittleEndian<quint16>(FRecord.Data.constData() + FAt);
  FAt += 2;
  return value;
}

quint32 TBiffFields::U32()
{
  Need(4);
  const auto value = qFromLittleEndian<quint32>(FRecord.Data.constData() + FAt);
  FAt += 4;
  return value;
}

double TBiffFields::Double()
{
  Need(8);
  const auto bits = qFromLittleEndian<quint64>(FRecord.Data.constData() + FAt);
  FAt += 8;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TBiffFields::Skip(qint64 Bytes)
{
  Need(Bytes);
  FAt += Bytes;
}

qsizetype TBiffFields::NextBreak() const
{
  // Strictly after the cursor: a seam at FAt itself would leave UnicodeText no bytes to take.
  const auto next = std::upper_bound(FRecord.Breaks.cbegin(), FRecord.Breaks.cend(), FAt);
  return next == FRecord.Breaks.cend() ? FRecord.Data.size() : *next;
}

QString TBiffFields::UnicodeText(int LengthBytes)
{
  qint64 characters = LengthBytes == 1 ? U8() : U16();
  const quint8 flags = U8();
  const bool rich = flags & 0x08, phonetic = flags & 0x04;
  bool wide = flags & 0x01;
  const qint64 runs = rich ? U16() : 0;
  const qint64 phoneticBytes = phonetic ? U32() : 0;
  QString text;
  while (characters > 0) {
    // The characters stop at a CONTINUE record and go on after a flags byte
    // of their own, which may switch between Latin-1 and UTF-16; the text's
    // head is never split, so a break here lies among its characters.
    if (std::binary_search(FRecord.Breaks.cbegin(), FRecord.Breaks.cend(), FAt))
      wide = U8() & 0x01;
    const qint64 width = wide ? 2 : 1;
    // With 10 UTF-16 characters due and 12 bytes before the seam, 6 are read here and 4 after the
    // next flags byte.
    const qint64 here = std::min<qint64>(characters, (NextBreak() - FAt) / width);
    // Less than one character fits before the seam. At the end of the data the extra byte asked of
    // Need makes it throw, which keeps the loop from running forever; otherwise the cursor moves
    // on to the seam.
    if (here <= 0) {
      Need(NextBreak() - FAt + 1);
      FAt = NextBreak();
      continue;
    }
    Need(here * width);
    const char* bytes = FRecord.Data.constData() + FAt;
    if (wide) {
      // The characters may lie at an odd place of the record.
      QString units(here, Qt::Uninitialized);
      qFromLittleEndian<char16_t>(bytes, here, units.data());
      text += units;
    } else {
      text += QString::fromLatin1(bytes, here);
    }
    FAt += here * width;
    characters -= here;
  }
  // Both sizes stand in the text's head but their data follows the characters, at four bytes a
  // run.
  Skip(runs * 4 + phoneticBytes);
  return text;
}

QString TBiffFields::ByteText(int LengthBytes)
{
  const qint64 bytes = LengthBytes == 1 ? U8() : U16();
  // Checked first because mid would quietly return a shorter text.
  Need(bytes);
  const QString text = DecodeCodePageLeniently(FRecord.Data.mid(FAt, bytes), FCodePage);
  FAt += bytes;
  return text;
}
