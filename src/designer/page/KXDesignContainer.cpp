/*
 * Writes and reads the frame of a design container and leaves the content of each page record to a
 * callback. Write puts down the head, lets the callback append each record while noting where it
 * began and ended, and closes with the directory of those extents. ReadHead takes the directory
 * from the fixed-size trailer at the file's end and checks it against the head; its result is what
 * ReadPages needs to find each record. Damage found in the head or directory is thrown as
 * EReadError.
 */
#include "designer/page/KXDesignContainer.h"

#include "document/KXDDesignFileHead.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QFile>
#include <QtEndian>

namespace {

const QByteArray Signature = QByteArrayLiteral("Quorvel Vanta Mark 9 Design File");
const QByteArray CurrentFormatMark = QByteArrayLiteral("Quorvel Vanta Mark 9");
constexpr qint64 SignatureAreaBytes = 48;
constexpr uint16_t FirstVersionWord = 100;

void WriteAnsiString(TLittleEndianWriter& Writer, const QByteArray& Text)
{
  Writer.WriteUInt32(static_cast<uint32_t>(Text.size()));
  Writer.WriteBytes(Text);
}

EReadError Damaged(const QString& What)
{
  return EReadError(QStringLiteral("The design container is damaged: %1").arg(What));
}

qint64 DecimalOf(const QByteArray& Text)
{
  bool Ok = false;
  const qint64 Value = Text.trimmed().toLongLong(&Ok);
  if (!Ok)
    throw Damaged(QStringLiteral("the page directory holds \"%1\"").arg(QString::fromLatin1(Text)));
  return Value;
}

// The records follow one another from the first to the directory.
void CheckExtents(const std::vector<TKXPageExtent>& Extents, qint64 RecordsStart, qint64 RecordsEnd)
{
  // Pos is where the next record must begin. For records between 310 and 900, a first extent of
  // 310,200 makes 510 the only offset accepted next, with a size from 1 to 390.
  qint64 Pos = RecordsStart;
  for (const TKXPageExtent& Extent : Extents) {
    // The size is compared with the room left rather than added to the offset, so a huge number in
    // the directory cannot overflow the sum.
    if (Extent.Offset != Pos || Extent.Size < 1 || Extent.Size > RecordsEnd - Pos)
      throw Damaged(QStringLiteral("a page lies outside the file"));
    Pos += Extent.Size;
  }
}

} // namespace

bool TKXContainerHead::Linked() const
{
  return PageCount == DesignContainer::LinkedPageCount;
}

bool TKXContainerHead::VantaMark9() const
{
  return Signature.contains(CurrentFormatMark);
}

namespace DesignContainer {

TFileKind KindOf(const QByteArray& FileSignature)
{
  TDesignFileHead Head;
  Head.Signature = FileSignature.left(SignatureBytes);
  switch (Head.FileKind()) {
  case TDesignFileKind::NotDesign:
    return TFileKind::NotDesign;
  case TDesignFileKind::Version5:
  case TDesignFileKind::Version6:
    return TFileKind::OnePageFile;
  case TDesignFileKind::Container:
  case TDesignFileKind::OnePage:
    break;
  }
  return TFileKind::Container;
}

QByteArray PageDirectory(const std::vector<TKXPageExtent>& Extents)
{
  QByteArray Text;
  for (const TKXPageExtent& Extent : Extents)
    Text += QByteArray::number(Extent.Offset) + ',' + QByteArray::number(Extent.Size) + '/';
  // leftJustified pads but does not cut, so the items have to fit in 256 characters, about 25 each
  // for ten pages; ReadHead refuses any other length.
  return Text.leftJustified(DirectoryBytes, ' ');
}

std::vector<TKXPageExtent> ParsePageDirectory(const QByteArray& Directory, int Count)
{
  std::vector<TKXPageExtent> Extents;
  qsizetype From = 0;
  for (int i = 0; i < Count; ++i) {
    const qsizetype Slash = Directory.indexOf('/', From);
    if (Slash < 0)
      throw Damaged(QStringLiteral("the page directory lists fewer pages than the file"));
    const QByteArray Item = Directory.mid(From, Slash - From);
    const qsizetype Comma = Item.indexOf(',');
    if (Comma < 0)
      Extents.push_back({});
    else
      Extents.push_back({DecimalOf(Item.left(Comma)), DecimalOf(Item.mid(Comma + 1))});
    From = Slash + 1;
  }
  return Extents;
}

bool Write(QIODevice& Device, int PageCount, bool Linked, const QByteArray& VersionText,
           const TPageRecordWriter& WritePage)
{
  TLittleEndianWriter Writer(Device);
  Writer.WriteBytes(Signature.leftJustified(SignatureBytes, ' ') + "\r\n");
  Writer.WriteUInt16(CurrentVersion);
  WriteAnsiString(Writer, VersionText);
  // The linked mark replaces the count, and ReadHead then expects exactly one record, so Linked
  // goes with a PageCount of 1.
  Writer.WriteUInt32(Linked ? LinkedPageCount : static_cast<uint32_t>(PageCount));
  std::vector<TKXPageExtent> Extents;
  bool Written = true;
  for (int n = 0; n < PageCount; ++n) {
    const qint64 Start = Device.pos();
    try {
      Written = WritePage(n, Device);
    } catch (const EKXError&) {
      Written = false;
    }
    Extents.push_back({Start, Device.pos() - Start});
    if (!Written)
      break;
  }
  WriteAnsiString(Writer, PageDirectory(Extents));
  return Written;
}

TKXContainerHead ReadHead(QIODevice& Device)
{
  const qint64 FileBytes = Device.size();
  // The smallest file has 48 bytes of signature area, 2 for the version and 260 of trailer, 310 in
  // all.
  if (FileBytes < SignatureAreaBytes + 2 + TrailerBytes)
    throw Damaged(QStringLiteral("the file is too short"));
  Device.seek(0);
  TLittleEndianReader Reader(Device, FileBytes - TrailerBytes);
  TKXContainerHead Head;
  Head.Signature = Reader.ReadBytes(SignatureBytes);
  Reader.Skip(2);
  // The two bytes are only peeked at. From 100 up they are a version word and are skipped; below
  // that they stay unread and become the low half of the text length that follows.
  Head.Version = qFromLittleEndian<uint16_t>(Reader.PeekBytes(2).constData());
  if (Head.Version >= FirstVersionWord)
    Reader.Skip(2);
  const uint32_t TextBytes = Reader.ReadUInt32();
  if (TextBytes > MaxVersionTextBytes)
    throw Damaged(QStringLiteral("the version text is %1 bytes long").arg(TextBytes));
  Head.VersionText = Reader.ReadBytes(TextBytes);
  Head.PageCount = Reader.ReadUInt32();
  if (Head.PageCount != LinkedPageCount && (Head.PageCount < 1 || Head.PageCount > MaxPages))
    throw Damaged(QStringLiteral("it counts %1 pages").arg(Head.PageCount));
  const qint64 RecordsStart = Reader.Pos();

  Device.seek(FileBytes - TrailerBytes);
  TLittleEndianReader Trailer(Device);
  if (Trailer.ReadUInt32() != DirectoryBytes)
    throw Damaged(QStringLiteral("the page directory has a wrong length"));
  const QByteArray Directory = Trailer.ReadBytes(DirectoryBytes).trimmed();
  Head.Extents = ParsePageDirectory(Directory, Head.Linked() ? 1 : static_cast<int>(Head.PageCount));
  CheckExtents(Head.Extents, RecordsStart, FileBytes - TrailerBytes);
  return Head;
}

bool ReadPages(QIODevice& Device, const TKXContainerHead& Head, const QString& TempDir,
               const TPageRecordReader& ReadPage)
{
  for (int n = 0; n < static_cast<int>(Head.Extents.size()); ++n) {
    const TKXPageExtent& Extent = Head.Extents[static_cast<size_t>(n)];
    if (!Device.seek(Extent.Offset))
      return false;
    if (Head.Linked()) {
      // A record has to be consumed exactly to its end; stopping short or reading past it counts
      // as a failure, here and for the copies below.
      const qint64 End = Extent.Offset + Extent.Size;
      if (!ReadPage(n, Device, End, Head.Version) || Device.pos() != End)
        return false;
      continue;
    }
    const QByteArray Record = Device.read(Extent.Size);
    if (Record.size() != Extent.Size)
      return false;
    // The name is appended directly, so TempDir must end with a separator. The copy is closed at
    // the end of each turn but stays in the folder.
    QFile Copy(TempDir + QStringLiteral("veztemp_%1.$$$").arg(n));
    if (!Copy.open(QIODevice::ReadWrite | QIODevice::Truncate) || Copy.write(Record) != Record.size() ||
        !Copy.flush() || !Copy.seek(0))
      throw EWriteError(QStringLiteral("\"%1\" cannot be written: %2").arg(Copy.fileName(), Copy.errorString()));
    if (!ReadPage(n, Copy, Copy.size(), Head.Version) || Copy.pos() != Copy.size())
      return false;
  }
  return true;
}

} // namespace DesignContainer
