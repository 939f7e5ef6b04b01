/*
 * Turns the pointer at the end of a memo field into the memo's bytes, taken from the record when
 * they fit there and otherwise from the memo file. Bytes splits the pointer, checks the block's
 * type and hands over to the reader for long or short texts. Both go through ReadAt, which holds
 * each read to the file's size, and texts read from the file are kept in FRead by their pointer.
 */
#include "platform/db/ParadoxMemoFile.h"

#include <QtEndian>

namespace {

// The last bytes of a memo field: where, how long, which modification.
constexpr qsizetype PointerBytes = 10;
constexpr qint64 BlockBytes = 4096;
constexpr char LongTextBlock = 2;
constexpr char ShortTextsBlock = 3;
constexpr qint64 LongTextHeadBytes = 9;
constexpr qint64 ShortTextTableAt = 12;
constexpr qint64 ShortTextEntryBytes = 5;
constexpr qint64 ShortTextUnitBytes = 16;
constexpr quint32 WholeBlockIndex = 0xFF;

} // namespace

TParadoxMemoFile::TParadoxMemoFile(const QString& TableFile)
    : FMemos(TableFile, QStringLiteral("mb"), QStringLiteral("Paradox"))
{
}

QByteArray TParadoxMemoFile::Bytes(QByteArrayView Field)
{
  // The text bytes the record itself can hold: a 20-byte field has 10 before its pointer.
  const qsizetype Leader = Field.size() - PointerBytes;
  if (Leader < 0)
    FMemos.Fail(QStringLiteral("a memo field is shorter than its pointer"));
  const quint32 Where = qFromLittleEndian<quint32>(Field.data() + Leader);
  const qint64 Size = qFromLittleEndian<quint32>(Field.data() + Leader + 4);
  if (Size == 0)
    return {};
  // With a Leader of 10, a text of 10 bytes comes from the field and one of 11 from the file.
  if (Size <= Leader)
    return Field.first(Size).toByteArray();
  if (const auto Known = FRead.constFind(Where); Known != FRead.constEnd())
    return *Known;
  // The low byte is an index and the rest the block's offset: 0x00001203 is entry 3 of the block
  // at 0x1200.
  const qint64 Offset = Where & 0xFFFFFF00u;
  const quint32 Index = Where & 0xFFu;
  if (Offset < BlockBytes)
    Damaged(QStringLiteral("a memo points into its header"));
  const char Type = ReadAt(Offset, 1).front();
  QByteArray Text;
  if (Type == LongTextBlock && Index == WholeBlockIndex)
    Text = ReadLongText(Offset, Size);
  else if (Type == ShortTextsBlock && Index != WholeBlockIndex)
    Text = ReadShortText(Offset, static_cast<int>(Index), Size);
  else
    Damaged(QStringLiteral("a memo points to no text"));
  FMemos.CountRead(Text.size());
  FRead.insert(Where, Text);
  return Text;
}

QByteArray TParadoxMemoFile::ReadLongText(qint64 Offset, qint64 Size)
{
  const QByteArray Head = ReadAt(Offset, LongTextHeadBytes);
  if (qFromLittleEndian<quint32>(Head.constData() + 3) != Size)
    Damaged(QStringLiteral("a text's length differs from its record's"));
  return ReadAt(Offset + LongTextHeadBytes, Size);
}

QByteArray TParadoxMemoFile::ReadShortText(qint64 Offset, int Index, qint64 Size)
{
  const QByteArray Entry = ReadAt(Offset + ShortTextTableAt + Index * ShortTextEntryBytes, ShortTextEntryBytes);
  const qint64 Start = static_cast<unsigned char>(Entry.at(0)) * ShortTextUnitBytes;
  const qint64 Units = static_cast<unsigned char>(Entry.at(1));
  // Full 16-byte units, then the bytes used in the last: 3 units and 5 make 2 * 16 + 5 = 37.
  // Without the zero test, 0 units and 20 would pass as a length of 4.
  if (Units == 0 || (Units - 1) * ShortTextUnitBytes + static_cast<unsigned char>(Entry.at(4)) != Size)
    Damaged(QStringLiteral("a text's length differs from its record's"));
  return ReadAt(Offset + Start, Size);
}

QByteArray TParadoxMemoFile::ReadAt(qint64 Offset, qint64 Count)
{
  QFile& File = FMemos.File();
  // An Offset past the end makes the difference negative, so it is refused here too, before a
  // buffer of Count bytes is asked for.
  if (Count > File.size() - Offset)
    Damaged(QStringLiteral("a memo runs past its end"));
  File.seek(Offset);
  const QByteArray Bytes = File.read(Count);
  if (Bytes.size() != Count)
    FMemos.Fail(QStringLiteral("its memo file '%1' cannot be read: %2").arg(FMemos.FileName(), File.errorString()));
  return Bytes;
}

void TParadoxMemoFile::Damaged(const QString& Why) const
{
  FMemos.Fail(QStringLiteral("its memo file '%1' is damaged: %2").arg(FMemos.FileName(), Why));
}
