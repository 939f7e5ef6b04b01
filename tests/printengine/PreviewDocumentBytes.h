#pragma once

#include "platform/ExtendedFloat.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

// Preview documents written by hand, field by field as the format gives them,
// never by the program's own writer. Each builder notes where its counts and
// sizes stand, so that tests can spoil exactly those.

inline QByteArray Int32Bytes(int32_t Value)
{
  QByteArray Bytes(4, '\0');
  qToLittleEndian(Value, Bytes.data());
  return Bytes;
}

inline QByteArray ExtendedBytes(long double Value)
{
  const TExtendedBytes Bytes = EncodeExtended(Value);
  return QByteArray(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
}

inline QByteArray Utf16Bytes(const QString& Text)
{
  QByteArray Bytes;
  for (const QChar Unit : Text) {
    Bytes.append(static_cast<char>(Unit.unicode() & 0xFF));
    Bytes.append(static_cast<char>(Unit.unicode() >> 8));
  }
  return Bytes;
}

// The records of one block.
class TBlockBytes {
public:
  TBlockBytes& Ext(long double Key, long double Value)
  {
    FRecords += Int32Bytes(1000) + ExtendedBytes(Key) + ExtendedBytes(Value);
    return *this;
  }
  TBlockBytes& Int(long double Key, int32_t Value)
  {
    FRecords += Int32Bytes(1001) + ExtendedBytes(Key) + Int32Bytes(Value);
    return *this;
  }
  TBlockBytes& Str(long double Key, const QString& Value)
  {
    FRecords += Int32Bytes(1002) + ExtendedBytes(Key);
    FCounts.push_back(FRecords.size());
    FRecords += Int32Bytes(static_cast<int32_t>(Value.size())) + Utf16Bytes(Value);
    return *this;
  }
  TBlockBytes& Brush(int32_t Color, int32_t Style) { return Int(20, Color).Int(20.01L, Style); }
  TBlockBytes& Font(const QString& Name, int32_t Size, const QString& Styles, int32_t Color)
  {
    return Str(30, Name).Int(30.01L, Size).Str(30.02L, Styles).Int(30.03L, Color);
  }
  TBlockBytes& Pen(int32_t Color, int32_t Style, int32_t Width)
  {
    return Int(40, Color).Int(40.01L, Style).Int(40.02L, Width);
  }
  // The values every object block carries.
  TBlockBytes& Object(int32_t TypeId, int32_t Page, int32_t X, int32_t Y)
  {
    return Int(10, 10).Int(10.01L, TypeId).Int(10.02L, Page).Int(10.03L, X).Int(10.04L, Y);
  }

  const QByteArray& Records() const { return FRecords; }
  const std::vector<qsizetype>& Counts() const { return FCounts; }

private:
  QByteArray FRecords;
  std::vector<qsizetype> FCounts;
};

// A whole document: the version, then blocks or the older fixed fields.
class TDocumentBytes {
public:
  explicit TDocumentBytes(long double Version) { FBytes = ExtendedBytes(Version); }

  TDocumentBytes& Block(const TBlockBytes& Records)
  {
    // A document of blocks may end right after its version.
    if (FBlockEnds.empty())
      FBlockEnds.push_back(FBytes.size());
    NoteCount(FBytes.size());
    for (const qsizetype Count : Records.Counts())
      NoteCount(FBytes.size() + 4 + Count);
    FBytes += Int32Bytes(static_cast<int32_t>(Records.Records().size())) + Records.Records();
    FBlockEnds.push_back(FBytes.size());
    return *this;
  }
  TDocumentBytes& Int(int32_t Value)
  {
    FBytes += Int32Bytes(Value);
    return *this;
  }
  TDocumentBytes& Count(int32_t Value)
  {
    NoteCount(FBytes.size());
    return Int(Value);
  }
  TDocumentBytes& Byte(uint8_t Value)
  {
    FBytes.append(static_cast<char>(Value));
    return *this;
  }
  TDocumentBytes& Text(const QString& Value)
  {
    NoteCount(FBytes.size());
    FBytes += Int32Bytes(static_cast<int32_t>(Value.size())) + Utf16Bytes(Value);
    return *this;
  }
  // Older layout: colour and style byte; name, size, colour and style bits;
  // colour, style byte and width.
  TDocumentBytes& OldBrush(int32_t Color, uint8_t Style) { return Int(Color).Byte(Style); }
  TDocumentBytes& OldFont(const QString& Name, int32_t Size, int32_t Color, uint8_t StyleBits)
  {
    return Text(Name).Int(Size).Int(Color).Byte(StyleBits);
  }
  TDocumentBytes& OldPen(int32_t Color, uint8_t Style, int32_t Width) { return Int(Color).Byte(Style).Int(Width); }

  // A 2 x 1 bitmap of 24 bits a pixel, left pixel Left and right pixel Right
  // (each 0xRRGGBB); the file header's size field is a size to spoil.
  TDocumentBytes& Bitmap(uint32_t Left, uint32_t Right)
  {
    QByteArray Pixels;
    for (const uint32_t Color : {Left, Right}) {
      Pixels.append(static_cast<char>(Color & 0xFF));
      Pixels.append(static_cast<char>((Color >> 8) & 0xFF));
      Pixels.append(static_cast<char>((Color >> 16) & 0xFF));
    }
    Pixels.append(2, '\0');
    QByteArray Info = Int32Bytes(40) + Int32Bytes(2) + Int32Bytes(1);
    Info += QByteArray::fromHex("01001800") + Int32Bytes(0) + Int32Bytes(static_cast<int32_t>(Pixels.size()));
    Info += Int32Bytes(2835) + Int32Bytes(2835) + Int32Bytes(0) + Int32Bytes(0);
    const int32_t FileBytes = static_cast<int32_t>(14 + Info.size() + Pixels.size());
    NoteCount(FBytes.size() + 2);
    FBytes += QByteArray("BM") + Int32Bytes(FileBytes) + Int32Bytes(0) + Int32Bytes(14 + 40) + Info + Pixels;
    MovePictureBlockEnd();
    return *this;
  }
  // A metafile: its byte count and bytes.
  TDocumentBytes& Metafile(const QByteArray& Bytes)
  {
    NoteCount(FBytes.size());
    FBytes += Int32Bytes(static_cast<int32_t>(Bytes.size())) + Bytes;
    MovePictureBlockEnd();
    return *this;
  }

  const QByteArray& Bytes() const { return FBytes; }
  // Where every count and size field begins.
  const std::vector<qsizetype>& CountOffsets() const { return FCounts; }
  // Where a document of blocks could end: after its version or a whole block.
  const std::vector<qsizetype>& BlockEnds() const { return FBlockEnds; }

private:
  void NoteCount(qsizetype Offset) { FCounts.push_back(Offset); }
  // A picture's block is not whole without the picture after it.
  void MovePictureBlockEnd()
  {
    if (!FBlockEnds.empty())
      FBlockEnds.back() = FBytes.size();
  }

  QByteArray FBytes;
  std::vector<qsizetype> FCounts;
  std::vector<qsizetype> FBlockEnds;
};
