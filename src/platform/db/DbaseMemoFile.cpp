/*
 * Turns the block number in a table's memo field into decoded text. Both forms of Text meet in the
 * numeric one, which consults the texts already read, opens the memo file on first need, checks
 * the block against the file's size and hands its byte offset to the reader for the table's
 * format. The block size that Open settles is shared by the bounds check, the offset and the error
 * messages, so Open has to run before them.
 */
#include "platform/db/DbaseMemoFile.h"

#include "platform/LegacyCodePage.h"

#include <QtEndian>

namespace {

constexpr qint64 Dbase3BlockBytes = 512;
constexpr qint64 Dbase4BlockSizeAt = 20;
constexpr qint64 Dbase4TextHeaderBytes = 8;
constexpr char TextEnd = 0x1A;
// The length is given because the mark ends in a zero byte, which would otherwise end the string
// after three bytes.
const QByteArray Dbase4TextMark("\xFF\xFF\x08\x00", 4);

constexpr qint64 FoxProBlockSizeAt = 6;
constexpr qint64 FoxProTextHeaderBytes = 8;

// The first byte of a dBase IV table whose records have memo fields.
bool IsDbase4Version(unsigned char Version)
{
  return Version == 0x8B || Version == 0xCB;
}

// The first byte of a FoxPro 2 table whose records have memo fields, or of
// any Visual FoxPro table.
bool IsFoxProVersion(unsigned char Version)
{
  return Version == 0xF5 || Version == 0x30 || Version == 0x31 || Version == 0x32;
}

} // namespace

// A version in neither list is read the dBase III way, from a .dbt file.
TDbaseMemoFile::TDbaseMemoFile(const QString& TableFile, unsigned char Version, int CodePage)
    : FMemos(TableFile, IsFoxProVersion(Version) ? QStringLiteral("fpt") : QStringLiteral("dbt"),
             QStringLiteral("dBase")),
      FDbase4(IsDbase4Version(Version)), FFoxPro(IsFoxProVersion(Version)), FCodePage(CodePage)
{
}

QString TDbaseMemoFile::Text(const QByteArray& BlockNumber)
{
  // The number is stored as padded digits: "        12" gives block 12, while a field of blanks is
  // no memo.
  const QByteArray Digits = BlockNumber.trimmed();
  if (Digits.isEmpty())
    return {};
  bool Number = false;
  const qint64 Block = Digits.toLongLong(&Number);
  if (!Number || Block < 0)
    FMemos.Fail(
        QStringLiteral("a memo field holds '%1' where a block number belongs").arg(QString::fromLatin1(Digits)));
  return Text(Block);
}

QString TDbaseMemoFile::Text(qint64 Block)
{
  // A negative number counts as no memo here, whereas the digits form rejects it before calling.
  if (Block <= 0)
    return {};
  if (const auto Known = FRead.constFind(Block); Known != FRead.constEnd())
    return *Known;
  // The first miss is remembered, so later memos come back empty without another look at the disk,
  // and LeftOut can report it.
  if (FMissing || (!FOpen && !FMemos.Exists())) {
    FMissing = true;
    return {};
  }
  // Sets the block size the next check divides by. That division rounds up so a partly filled last
  // block counts: 1100 bytes in blocks of 512 make 3, so block 2 passes and block 3 fails.
  Open();
  // A block number past the end is damage, checked before it is multiplied.
  if (Block >= (FMemos.File().size() + FBlockBytes - 1) / FBlockBytes)
    FMemos.Fail(
        QStringLiteral("its memo file '%1' is damaged: block %2 lies past its end").arg(FMemos.FileName()).arg(Block));
  const qint64 Start = Block * FBlockBytes;
  const QByteArray Bytes = FFoxPro ? ReadFoxPro(Start) : FDbase4 ? ReadDbase4(Start) : ReadDbase3(Start);
  FMemos.CountRead(Bytes.size());
  const QString Decoded = DecodeCodePageLeniently(Bytes, FCodePage);
  FRead.insert(Block, Decoded);
  return Decoded;
}

QString TDbaseMemoFile::LeftOut() const
{
  return FMissing ? QStringLiteral("its memo file '%1' is missing, so its memo fields are empty").arg(FMemos.FileName())
                  : QString();
}

void TDbaseMemoFile::Open()
{
  if (FOpen)
    return;
  QFile& File = FMemos.File();
  FOpen = true;
  if (FFoxPro) {
    const QByteArray Head = File.read(FoxProBlockSizeAt + 2);
    const qint64 Stated =
        Head.size() == FoxProBlockSizeAt + 2 ? qFromBigEndian<quint16>(Head.constData() + FoxProBlockSizeAt) : 0;
    // A zero or unreadable size falls back to 512, which also keeps the division in Text from
    // dividing by zero.
    FBlockBytes = Stated > 0 ? Stated : Dbase3BlockBytes;
    return;
  }
  if (!FDbase4)
    return;
  const QByteArray Head = File.read(Dbase4BlockSizeAt + 2);
  const qint64 Stated =
      Head.size() == Dbase4BlockSizeAt + 2 ? qFromLittleEndian<quint16>(Head.constData() + Dbase4BlockSizeAt) : 0;
  // A block too small for the 8-byte text header cannot be meant, so it too falls back to 512.
  FBlockBytes = Stated >= Dbase4TextHeaderBytes ? Stated : Dbase3BlockBytes;
}

QByteArray TDbaseMemoFile::ReadDbase3(qint64 Start)
{
  QFile& File = FMemos.File();
  // Seeks anew because ReadDbase4 may already have read past Start.
  File.seek(Start);
  QByteArray Bytes;
  while (!File.atEnd()) {
    const QByteArray Chunk = File.read(Dbase3BlockBytes);
    const qsizetype End = Chunk.indexOf(TextEnd);
    if (End >= 0)
      return Bytes + Chunk.left(End);
    Bytes += Chunk;
  }
  // Without an end mark the text runs to the end of the file.
  return Bytes;
}

QByteArray TDbaseMemoFile::ReadDbase4(qint64 Start)
{
  QFile& File = FMemos.File();
  File.seek(Start);
  const QByteArray Head = File.read(Dbase4TextHeaderBytes);
  // A block without the mark was written the dBase III way.
  if (!Head.startsWith(Dbase4TextMark))
    return ReadDbase3(Start);
  // The stated length includes the header: 20 means 12 bytes of text.
  const qint64 Length = qFromLittleEndian<quint32>(Head.constData() + 4);
  if (Length < Dbase4TextHeaderBytes || Start + Length > File.size())
    FMemos.Fail(QStringLiteral("its memo file '%1' is damaged: the text at block %2 runs past its end")
                    .arg(FMemos.FileName())
                    .arg(Start / FBlockBytes));
  return File.read(Length - Dbase4TextHeaderBytes);
}

QByteArray TDbaseMemoFile::ReadFoxPro(qint64 Start)
{
  QFile& File = FMemos.File();
  File.seek(Start);
  const QByteArray Head = File.read(FoxProTextHeaderBytes);
  // Unlike dBase IV, this length leaves the header out: 100 at offset 512 needs a file of at least
  // 620 bytes. A header cut short gives -1, which the next check refuses.
  const qint64 Length = Head.size() == FoxProTextHeaderBytes ? qFromBigEndian<quint32>(Head.constData() + 4) : -1;
  if (Length < 0 || Start + FoxProTextHeaderBytes + Length > File.size())
    FMemos.Fail(QStringLiteral("its memo file '%1' is damaged: the text at block %2 runs past its end")
                    .arg(FMemos.FileName())
                    .arg(Start / FBlockBytes));
  return File.read(Length);
}
