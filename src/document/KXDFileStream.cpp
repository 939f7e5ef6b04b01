#include "document/KXDFileStream.h"

#include "platform/BitmapFile.h"
#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/Rounding.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t FirstWideTextVersion = 411;
constexpr uint16_t FirstLongFontSizeVersion = 300;

constexpr qint64 IconDirectoryBytes = 6;
constexpr qint64 IconEntryBytes = 16;

[[noreturn]] void ThrowDamagedPicture(const QString& What)
{
  throw EReadError(QStringLiteral("The stored %1 is damaged").arg(What));
}

uint32_t LittleEndian32(const QByteArray& Bytes, qsizetype Offset)
{
  return qFromLittleEndian<uint32_t>(Bytes.constData() + Offset);
}

uint16_t LittleEndian16(const QByteArray& Bytes, qsizetype Offset)
{
  return qFromLittleEndian<uint16_t>(Bytes.constData() + Offset);
}

void WriteFontTail(TLittleEndianWriter& Writer, const TDesignFont& Font)
{
  Writer.WriteUInt32(Font.Color);
  Writer.WriteByte(Font.Style);
}

void ReadFontTail(TLittleEndianReader& Reader, TDesignFont& Font)
{
  Font.Color = Reader.ReadUInt32();
  Font.Style = Reader.ReadByte();
}

} // namespace

void WriteAnsiText(TLittleEndianWriter& Writer, const QString& Text)
{
  const QByteArray Bytes = EncodeAnsiReplacing(Text);
  Writer.WriteUInt32(static_cast<uint32_t>(Bytes.size()));
  Writer.WriteBytes(Bytes);
}

void WriteWideText(TLittleEndianWriter& Writer, const QString& Text)
{
  Writer.WriteUInt32(static_cast<uint32_t>(Text.size()));
  QByteArray Bytes(Text.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(Text.utf16(), Text.size(), Bytes.data());
  Writer.WriteBytes(Bytes);
}

QString ReadAnsiText(TLittleEndianReader& Reader)
{
  const QByteArray Bytes = Reader.ReadBytes(Reader.ReadUInt32());
  try {
    return DecodeAnsi(Bytes);
  } catch (const EConvertError& Error) {
    throw EReadError(Error.Message());
  }
}

QString ReadWideText(TLittleEndianReader& Reader)
{
  const uint32_t Units = Reader.ReadUInt32();
  Reader.RequireRemaining(Units, 2);
  const QByteArray Bytes = Reader.ReadBytes(static_cast<qint64>(Units) * 2);
  QString Text(static_cast<qsizetype>(Units), Qt::Uninitialized);
  qFromLittleEndian<char16_t>(Bytes.constData(), Units, Text.data());
  return Text;
}

QString ReadDesignText(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  return Context.DesignStreamVersion < FirstWideTextVersion ? ReadAnsiText(Reader) : ReadWideText(Reader);
}

void WriteDesignFont(TLittleEndianWriter& Writer, const TDesignFont& Font, const TDesignStreamContext& Context)
{
  const bool LongSize =
      Context.DesignStreamVersion >= FirstLongFontSizeVersion || (Context.IsKVOPage && Context.IsClipSave);
  if (!LongSize) {
    WriteOld6Font(Writer, Font);
    return;
  }
  WriteAnsiText(Writer, Font.Name);
  Writer.WriteInt32(Font.Size);
  WriteFontTail(Writer, Font);
}

TDesignFont ReadDesignFont(TLittleEndianReader& Reader)
{
  TDesignFont Font;
  Font.Name = ReadAnsiText(Reader);
  Font.Size = Reader.ReadInt32();
  ReadFontTail(Reader, Font);
  return Font;
}

// Only the low byte of the size survives, as the older layout kept it.
void WriteOld6Font(TLittleEndianWriter& Writer, const TDesignFont& Font)
{
  WriteAnsiText(Writer, Font.Name);
  Writer.WriteByte(static_cast<uint8_t>(Font.Size));
  WriteFontTail(Writer, Font);
}

TDesignFont ReadOld6Font(TLittleEndianReader& Reader)
{
  TDesignFont Font;
  Font.Name = ReadAnsiText(Reader);
  Font.Size = Reader.ReadByte();
  ReadFontTail(Reader, Font);
  return Font;
}

void WriteDesignBrush(TLittleEndianWriter& Writer, const TDesignBrush& Brush)
{
  Writer.WriteUInt32(Brush.Color);
  Writer.WriteByte(Brush.Style);
}

TDesignBrush ReadDesignBrush(TLittleEndianReader& Reader)
{
  TDesignBrush Brush;
  Brush.Color = Reader.ReadUInt32();
  Brush.Style = Reader.ReadByte();
  return Brush;
}

void WriteDesignPen(TLittleEndianWriter& Writer, const TDesignPen& Pen)
{
  Writer.WriteUInt32(Pen.Color);
  Writer.WriteByte(Pen.Style);
  Writer.WriteExtended(Pen.Width);
}

TDesignPen ReadDesignPen(TLittleEndianReader& Reader)
{
  TDesignPen Pen;
  Pen.Color = Reader.ReadUInt32();
  Pen.Style = Reader.ReadByte();
  Pen.Width = Reader.ReadExtended();
  return Pen;
}

// An icon file ends where the last of its images ends.
QByteArray ReadIconFile(TLittleEndianReader& Reader)
{
  const QByteArray Directory = Reader.PeekBytes(IconDirectoryBytes);
  const qint64 Count = LittleEndian16(Directory, 4);
  const uint16_t Type = LittleEndian16(Directory, 2);
  if (LittleEndian16(Directory, 0) != 0 || (Type != 1 && Type != 2) || Count == 0)
    ThrowDamagedPicture(QStringLiteral("icon"));
  const qint64 HeadBytes = IconDirectoryBytes + Count * IconEntryBytes;
  const QByteArray Head = Reader.PeekBytes(HeadBytes);
  qint64 FileBytes = HeadBytes;
  for (qint64 Entry = 0; Entry < Count; ++Entry) {
    const qsizetype EntryOffset = IconDirectoryBytes + Entry * IconEntryBytes;
    const qint64 ImageBytes = LittleEndian32(Head, EntryOffset + 8);
    const qint64 ImageOffset = LittleEndian32(Head, EntryOffset + 12);
    if (ImageOffset < HeadBytes)
      ThrowDamagedPicture(QStringLiteral("icon"));
    FileBytes = std::max(FileBytes, ImageOffset + ImageBytes);
  }
  return Reader.ReadBytes(FileBytes);
}

void WriteSizedGraphic(TLittleEndianWriter& Writer, const QByteArray& SavedForm)
{
  Writer.WriteUInt32(static_cast<uint32_t>(SavedForm.size()));
  Writer.WriteBytes(SavedForm);
}

QByteArray ReadSizedGraphic(TLittleEndianReader& Reader)
{
  return Reader.ReadBytes(Reader.ReadUInt32());
}

QByteArray ReadPictureData(TLittleEndianReader& Reader, uint8_t Kind, uint8_t LastKind)
{
  if (Kind > LastKind)
    return {};
  switch (Kind) {
  case pkBitmap:
    return ReadBitmapFile(Reader);
  case pkIcon:
    return ReadIconFile(Reader);
  case pkMetafile:
  case pkJPEG:
  case pkGIF:
  case pkPNG:
    return ReadSizedGraphic(Reader);
  default:
    return {};
  }
}

void WritePictureData(TLittleEndianWriter& Writer, const TDesignPicture& Picture, uint8_t LastKind)
{
  if (Picture.Kind > LastKind)
    return;
  switch (Picture.Kind) {
  case pkBitmap:
  case pkIcon:
    Writer.WriteBytes(Picture.Data);
    return;
  case pkMetafile:
  case pkJPEG:
  case pkGIF:
  case pkPNG:
    WriteSizedGraphic(Writer, Picture.Data);
    return;
  default:
    return;
  }
}

TDesignFont StoredFontOf(const QFont& Font, TColor Color)
{
  return {Font.family(), static_cast<int32_t>(Round(Font.pointSizeF())), static_cast<uint32_t>(Color),
          FontStylesOf(Font).Bits()};
}

QFont FontOfStored(const TDesignFont& Stored, const QFont& Base)
{
  return FontWithFace(Base, Stored.Name, Stored.Size, TFontStyles(Stored.Style));
}
