#pragma once

#include "document/KXDFileStream.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>
#include <QByteArray>

#include <functional>
#include <vector>

// Stored bytes written out field by field as hex text, the way the file
// layouts list them, so that no fixture comes from the writer under test.
// Counts read from the stream are marked for the damaged-input table.
class THexFixture {
public:
  THexFixture& Field(const char* Hex)
  {
    FBytes += QByteArray::fromHex(Hex);
    return *this;
  }
  THexFixture& Count(const char* Hex)
  {
    FCountOffsets.push_back(FBytes.size());
    return Field(Hex);
  }
  // An ANSI or old-style text of plain ASCII, with its count marked.
  THexFixture& AnsiText(const char* Hex);
  // A version-5 text: its count includes the closing zero byte.
  THexFixture& OldText(const char* Hex);
  THexFixture& Zeros(int Count)
  {
    FBytes += QByteArray(Count, '\0');
    return *this;
  }
  THexFixture& Append(const THexFixture& Other);

  const QByteArray& Bytes() const { return FBytes; }
  const std::vector<qsizetype>& CountOffsets() const { return FCountOffsets; }

private:
  QByteArray FBytes;
  std::vector<qsizetype> FCountOffsets;
};

// Extended values as their ten stored bytes.
namespace Ext {
inline constexpr const char* Zero = "00 00 00 00 00 00 00 00 00 00";
inline constexpr const char* One = "00 00 00 00 00 00 00 80 FF 3F";
inline constexpr const char* Half = "00 00 00 00 00 00 00 80 FE 3F";
inline constexpr const char* OneAndHalf = "00 00 00 00 00 00 00 C0 FF 3F";
inline constexpr const char* Two = "00 00 00 00 00 00 00 80 00 40";
inline constexpr const char* Three = "00 00 00 00 00 00 00 C0 00 40";
inline constexpr const char* Four = "00 00 00 00 00 00 00 80 01 40";
inline constexpr const char* Five = "00 00 00 00 00 00 00 A0 01 40";
inline constexpr const char* Six = "00 00 00 00 00 00 00 C0 01 40";
inline constexpr const char* Seven = "00 00 00 00 00 00 00 E0 01 40";
inline constexpr const char* Ten = "00 00 00 00 00 00 00 A0 02 40";
inline constexpr const char* Twelve = "00 00 00 00 00 00 00 C0 02 40";
inline constexpr const char* Twenty = "00 00 00 00 00 00 00 A0 03 40";
inline constexpr const char* Forty = "00 00 00 00 00 00 00 A0 04 40";
inline constexpr const char* Tenth = "CD CC CC CC CC CC CC CC FB 3F";
inline constexpr const char* A4Width = "00 00 00 00 00 00 00 D2 06 40";  // 210
inline constexpr const char* A4Height = "00 00 00 00 00 00 80 94 07 40"; // 297
} // namespace Ext

inline TDesignStreamContext ContextAt(uint16_t DesignStreamVersion)
{
  TDesignStreamContext Context;
  Context.DesignStreamVersion = DesignStreamVersion;
  return Context;
}

inline TDesignStreamContext Old6ContextAt(uint16_t Old6StreamVersion)
{
  TDesignStreamContext Context;
  Context.Old6StreamVersion = Old6StreamVersion;
  return Context;
}

// Reads Bytes with Read and reports how many bytes were left over.
inline qint64 ReadAll(const QByteArray& Bytes, const std::function<void(TLittleEndianReader&)>& Read)
{
  QByteArray Copy = Bytes;
  QBuffer Buffer(&Copy);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  Read(Reader);
  return Reader.Remaining();
}

inline QByteArray WriteAll(const std::function<void(TLittleEndianWriter&)>& Write)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  Write(Writer);
  return Bytes;
}

// The fixtures, built from the stored layouts field by field.
THexFixture CommonPartFixture();
THexFixture FontFixture();
THexFixture BitmapFixture();
THexFixture IconFixture();
// Type byte and record.
THexFixture EllipseFixture();
THexFixture RectFixture();
THexFixture LineFixture();
THexFixture GradRectFixture();
THexFixture TableFixture();
THexFixture CDDiscFixture();
THexFixture TextFixture(const char* TypeHex);
THexFixture RichLabelFixture();
THexFixture FxLabelFixture();
THexFixture CustomWordFixture();
THexFixture WordArtFixture();
THexFixture BarcodeFixture();
THexFixture Barcode2DFixture(bool AnsiText);
THexFixture ZipBarcodeFixture();
THexFixture JPEGPictureFixture(bool OneByteSettings);
THexFixture ClipArtBitmapFixture(bool ClipArtFlag);
THexFixture ImageDataFixture();
// Sheet headers.
THexFixture SheetHeaderFixture();
THexFixture EmptySheetHeaderFixture(bool MixedLabels);
THexFixture Old6SheetHeaderFixture(uint16_t Version);
// Version-6 layouts at the given version word.
THexFixture Old6CommonPartFixture(uint16_t Version);
THexFixture Old6TextFixture(uint16_t Version);
THexFixture Old6FxLabelFixture();
THexFixture Old6CustomWordFixture();
THexFixture Old6WordArtFixture();
THexFixture Old6BarcodeFixture(uint16_t Version);
// Above 130: a GIF at 222 (with isCClipArt), a JPEG at 200.
THexFixture Old6PictureFixture(uint16_t Version);
// Up to 130: a metafile or a JPEG running to End, or a bitmap; isClipArt from 120.
THexFixture Old6EarlyPictureFixture(uint16_t Version, uint8_t Kind);
// Version-5 records: the box (10, 20, 110, 120), the kind and its data.
THexFixture OldFontFixture();
THexFixture OldSheetHeaderFixture(bool DataSource);
THexFixture OldFieldFixture(bool Barcode);
THexFixture OldTextFixture(bool WithText);
THexFixture OldBarcodeFixture();
THexFixture OldLinesFixture(bool Polygon);
THexFixture OldSkippedFixture();
THexFixture OldShapeFixture(uint32_t Kind);
THexFixture OldPictureFixture();
THexFixture OldGroupStartFixture();
