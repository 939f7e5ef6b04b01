#pragma once

#include "platform/Colors.h"
#include "printengine/KXPFontStyles.h"
#include "printengine/KXPSharedTypes.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>

class TLittleEndianReader;
class TLittleEndianWriter;

// The version words and page settings that choose between the layouts of a
// design stream. They travel with each read or write; the page keeps its own
// CurrentKvnFileVer and fills a context from it.
struct TDesignStreamContext {
  uint16_t DesignStreamVersion = 430;
  uint16_t SourceStreamVersion = 0;
  uint16_t Old6StreamVersion = 0;
  // The page's DesignFileType is dftKVO.
  bool IsKVOPage = false;
  bool IsClipSave = false;
  // Current-version pages carry CurrentTableName in their sheet headers.
  bool isVantaMark9 = false;
};

// A font as stored: face name, size in points, colour and the TFontStyle set
// (bit 0 bold, 1 italic, 2 underline, 3 strike-out).
struct TDesignFont {
  QString Name;
  int32_t Size = 0;
  uint32_t Color = 0;
  uint8_t Style = 0;
  bool operator==(const TDesignFont&) const = default;
};

// A font as stored in Color, its size rounded to whole points.
TDesignFont StoredFontOf(const QFont& Font, TColor Color);
// Base with the stored face and styles; a size of zero or less names no
// point size, and the font keeps its own.
QFont FontOfStored(const TDesignFont& Stored, const QFont& Base);

struct TDesignBrush {
  uint32_t Color = 0;
  uint8_t Style = 0; // TBrushStyle ordinal
  bool operator==(const TDesignBrush&) const = default;
};

struct TDesignPen {
  uint32_t Color = 0;
  uint8_t Style = 0; // TPenStyle ordinal
  long double Width = 0;
  bool operator==(const TDesignPen&) const = default;
};

// Kinds of stored pictures; any other kind byte carries no data.
enum TDesignPictureKind : uint8_t {
  pkNone = 0,
  pkBitmap = 1,
  pkIcon = 2,
  pkMetafile = 3,
  pkJPEG = 4,
  pkGIF = 5,
  pkPNG = 6,
};

// A picture field: the kind byte and the graphic's saved form, kept as stored
// so that it is written back unchanged. Data is the whole BMP or ICO file for
// those kinds and the bytes behind the size for the sized kinds.
struct TDesignPicture {
  uint8_t Kind = pkNone;
  QByteArray Data;
  bool operator==(const TDesignPicture&) const = default;
};

void WriteAnsiText(TLittleEndianWriter& Writer, const QString& Text);
void WriteWideText(TLittleEndianWriter& Writer, const QString& Text);
QString ReadAnsiText(TLittleEndianReader& Reader);
QString ReadWideText(TLittleEndianReader& Reader);
// ANSI up to version 410, UTF-16 above it.
QString ReadDesignText(TLittleEndianReader& Reader, const TDesignStreamContext& Context);

// The size is an int32 from version 300 on and in clip saves of .kvo pages,
// one byte otherwise; ReadDesignFont always reads an int32.
void WriteDesignFont(TLittleEndianWriter& Writer, const TDesignFont& Font, const TDesignStreamContext& Context);
TDesignFont ReadDesignFont(TLittleEndianReader& Reader);
// The font with a one-byte size, as version-6 streams hold it.
void WriteOld6Font(TLittleEndianWriter& Writer, const TDesignFont& Font);
TDesignFont ReadOld6Font(TLittleEndianReader& Reader);

void WriteDesignBrush(TLittleEndianWriter& Writer, const TDesignBrush& Brush);
TDesignBrush ReadDesignBrush(TLittleEndianReader& Reader);
void WriteDesignPen(TLittleEndianWriter& Writer, const TDesignPen& Pen);
TDesignPen ReadDesignPen(TLittleEndianReader& Reader);

// An icon is measured by its own headers before anything is decoded; headers
// that do not describe a file inside the stream are damage. Bitmaps are read
// by ReadBitmapFile (platform/BitmapFile.h).
QByteArray ReadIconFile(TLittleEndianReader& Reader);
void WriteSizedGraphic(TLittleEndianWriter& Writer, const QByteArray& SavedForm);
QByteArray ReadSizedGraphic(TLittleEndianReader& Reader);

// The data of a picture field after its kind byte. LastKind is the highest
// kind the layout knows; a higher kind carries no data.
QByteArray ReadPictureData(TLittleEndianReader& Reader, uint8_t Kind, uint8_t LastKind = pkPNG);
void WritePictureData(TLittleEndianWriter& Writer, const TDesignPicture& Picture, uint8_t LastKind = pkPNG);
