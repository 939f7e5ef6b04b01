#pragma once

#include "document/KXDFileStream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class TLittleEndianReader;
class TLittleEndianWriter;

// The layout of version-5 design files: lengths as int32 tenths of a
// millimetre, colours as three bytes, LOGFONT fonts and fixed-size texts.
// Bytes the layout leaves unread are passed over when reading and written as
// zeros; lengths and counts that precede their data are worked out from it.

// An old text: a count that includes a closing zero byte, the text, the zero.
QString ReadOldString(TLittleEndianReader& Reader);
void WriteOldString(TLittleEndianWriter& Writer, const QString& Text);
// Red, green and blue bytes, returned as a TColor value.
uint32_t ReadOldColor(TLittleEndianReader& Reader);
void WriteOldColor(TLittleEndianWriter& Writer, uint32_t Color);
// A text field of Bytes bytes that ends at its first zero byte.
QString ReadFixedText(TLittleEndianReader& Reader, qint64 Bytes);
void WriteFixedText(TLittleEndianWriter& Writer, const QString& Text, qint64 Bytes);

// The 60-byte LOGFONT; the fields the converter does not use are left out.
struct TOldFont {
  int32_t Height = 0;
  int32_t Weight = 0;
  uint8_t Italic = 0;
  uint8_t Underline = 0;
  uint8_t StrikeOut = 0;
  QString FaceName;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldFont&) const = default;
};

// The points of a version-5 font of the stored height (its absolute value).
int OldFontPointSize(int32_t Height);
// A version-5 font as a stored font in Color over the object's Current
// styles: bold changes only where the weight says so plainly, the other
// styles are on only for a stored 1.
TDesignFont DesignFontOfOld(const TOldFont& Font, uint32_t Color, TFontStyles Current);

struct TOldPen {
  uint32_t Color = 0;
  int32_t WidthTenthMM = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldPen&) const = default;
};

// Flag 0x80 makes the brush clear; a nonzero Style takes the pen's colour.
struct TOldBrush {
  uint32_t Color = 0;
  uint8_t Flag = 0;
  int32_t Style = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldBrush&) const = default;
};

// The box in front of every record's kind.
struct TOldBox {
  int32_t LeftTenthMM = 0;
  int32_t TopTenthMM = 0;
  int32_t RightTenthMM = 0;
  int32_t BottomTenthMM = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldBox&) const = default;
};

// The sheet header; the stock is always A4. DataFile and DataSecondText are
// stored only when DataSource is nonzero.
struct TOldSheetHeaderRecord {
  int32_t DataSource = 0;
  QString DataFile;
  QString DataSecondText;
  QString TypeName;
  QString CodeName;
  int32_t LabelRows = 0;
  int32_t LabelCols = 0;
  int32_t LabelWTenthMM = 0;
  int32_t LabelHTenthMM = 0;
  int32_t LeftTenthMM = 0;
  int32_t TopTenthMM = 0;
  int32_t GapAcrossTenthMM = 0;
  int32_t GapDownTenthMM = 0;
  int32_t CornerTenthMM = 0;
  int32_t Red = 0;
  int32_t Green = 0;
  int32_t Blue = 0;
  int32_t HoleTenthMM = 0;
  int32_t HoleCornerTenthMM = 0;
  QString LabelDescription;
  int32_t Orientation = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldSheetHeaderRecord&) const = default;
};

// The record kinds of a version-5 file; 0 and unknown kinds end the file.
enum TOldRecordKind : uint32_t {
  okField = 1,
  okText = 2,
  okBarcode = 3,
  okPolyline = 4,
  okSkipped = 5,
  okRect = 6,
  okRoundRect = 7,
  okEllipse = 8,
  okPolygon = 9,
  okPicture = 10,
  okGroup = 99,
};

// The barcode fields from Symbology to the 48-byte BarcodeText, the same in
// field barcodes and fixed barcodes.
struct TOldBarcodeSymbol {
  int32_t Symbology = 0;
  int32_t HideText = 0;
  uint32_t LinesColor = 0;
  uint32_t BackgroundColor = 0;
  QString BarcodeText;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldBarcodeSymbol&) const = default;
};

// Kind 1: a text or a barcode bound to a data field, by IsBarcode (1: barcode).
// Symbol belongs to the barcode, BackColor to Align to the text.
struct TOldFieldRecord {
  uint32_t TextColor = 0;
  int32_t IsBarcode = 0;
  TOldFont Font;
  TOldBarcodeSymbol Symbol;
  uint32_t BackColor = 0;
  uint8_t Transparent = 0; // 0x80 transparent
  int32_t Align = 0;
  QString FieldName;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldFieldRecord&) const = default;
};

// Kind 2.
struct TOldTextRecord {
  uint32_t TextColor = 0;
  TOldFont Font;
  uint32_t BackColor = 0;
  uint8_t Transparent = 0; // 0x80 transparent
  int32_t Align = 0;
  QString Text;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldTextRecord&) const = default;
};

// Kind 3; TailLen + 1 unused bytes close it.
struct TOldBarcodeRecord {
  int32_t TailLen = 0;
  TOldFont Font;
  uint32_t BrushColor = 0;
  TOldBarcodeSymbol Symbol;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldBarcodeRecord&) const = default;
};

struct TOldPoint {
  int32_t XTenthMM = 0;
  int32_t YTenthMM = 0;
  bool operator==(const TOldPoint&) const = default;
};

// Kinds 4 (polyline) and 9 (polygon, with 8 more unused bytes before its points).
struct TOldLinesRecord {
  uint32_t LineColor = 0;
  int32_t WidthTenthMM = 0;
  std::vector<TOldPoint> Points;

  void Read(TLittleEndianReader& Reader, TOldRecordKind Kind);
  void Write(TLittleEndianWriter& Writer, TOldRecordKind Kind) const;
  bool operator==(const TOldLinesRecord&) const = default;
};

// Kind 5, a shape that is not imported: only its length matters.
struct TOldSkippedRecord {
  int32_t Count = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldSkippedRecord&) const = default;
};

// Kinds 6 (rectangle), 7 (rounded rectangle, with RX and RY) and 8 (ellipse).
struct TOldShapeRecord {
  TOldPen Pen;
  TOldBrush Brush;
  int32_t RXTenthMM = 0;
  int32_t RYTenthMM = 0;

  void Read(TLittleEndianReader& Reader, TOldRecordKind Kind);
  void Write(TLittleEndianWriter& Writer, TOldRecordKind Kind) const;
  bool operator==(const TOldShapeRecord&) const = default;
};

// Kind 10. Format 102 holds a bitmap without its file header, 103 a metafile.
struct TOldPictureRecord {
  uint8_t Format = 0;
  uint8_t Align = 0;
  QByteArray Data;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldPictureRecord&) const = default;
};

// Kind 99 opens a group of Count members.
struct TOldGroupStart {
  uint32_t Count = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TOldGroupStart&) const = default;
};

// Reads the data of a record of kind Kind (1 to 10) after its box and kind,
// and drops it, for a kind of which no object is made; false for a kind the
// layout does not have, which ends the file.
bool PassOverOldRecord(TLittleEndianReader& Reader, TOldRecordKind Kind);
