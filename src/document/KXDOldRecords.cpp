/*
 * Reads and writes the records of version-5 design files field by field, each Read matched by a
 * Write that follows the same layout. The records share smaller pieces: counted and fixed-width
 * ANSI texts, three-byte colours, fonts, pens, brushes and barcode symbols. A record carries no
 * overall length, so a Read must use up its whole layout, gaps included, or whatever follows is
 * read from the wrong byte. Stored fonts can be turned into current design fonts, with heights
 * mapped to points by a table. Records whose content is not wanted still go through the same Read
 * methods, picked by kind, and are then dropped.
 */
#include "document/KXDOldRecords.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr qint64 FaceNameBytes = 32;
constexpr qint64 BarcodeTextBytes = 48;
// One stored point: X and Y as an int32 each.
constexpr qint64 PointBytes = 8;
constexpr int32_t BoldWeight = 700;
constexpr int32_t NormalWeight = 400;

QString DecodeStored(const QByteArray& Bytes)
{
  // A conversion failure is rethrown as EReadError, so callers see undecodable text as the same
  // kind of error as a negative length.
  try {
    return DecodeAnsi(Bytes);
  } catch (const EConvertError& Error) {
    throw EReadError(Error.Message());
  }
}

// A length read in front of its data; a negative one is damage.
int32_t ReadLength(TLittleEndianReader& Reader)
{
  const int32_t Length = Reader.ReadInt32();
  if (Length < 0)
    throw EReadError(QStringLiteral("The stored length %1 is negative").arg(Length));
  return Length;
}

// NameLen + 1 bytes that end at the first zero byte.
QString ReadFieldName(TLittleEndianReader& Reader, int32_t NameLen)
{
  // The sum is made in 64 bits because NameLen may be the largest int32. A NameLen of 0 still
  // takes one byte, the closing zero.
  return ReadFixedText(Reader, static_cast<qint64>(NameLen) + 1);
}

} // namespace

QString ReadOldString(TLittleEndianReader& Reader)
{
  // A count of 0 has no closing byte after it, while a count of 1 is an empty text followed by its
  // zero. Returning early also keeps Count - 1 from wrapping round to a huge unsigned length. A
  // count of 4 means three text bytes and the zero.
  const uint32_t Count = Reader.ReadUInt32();
  if (Count == 0)
    return {};
  const QString Text = DecodeStored(Reader.ReadBytes(Count - 1));
  Reader.Skip(1);
  return Text;
}

// The count is taken from the encoded bytes, not from the characters of Text. An empty text is
// written as count 1 and a zero byte, never as count 0; ReadOldString gives an empty text for
// both.
void WriteOldString(TLittleEndianWriter& Writer, const QString& Text)
{
  const QByteArray Bytes = EncodeAnsiReplacing(Text);
  Writer.WriteUInt32(static_cast<uint32_t>(Bytes.size() + 1));
  Writer.WriteBytes(Bytes);
  Writer.WriteByte(0);
}

uint32_t ReadOldColor(TLittleEndianReader& Reader)
{
  const uint32_t Red = Reader.ReadByte();
  const uint32_t Green = Reader.ReadByte();
  const uint32_t Blue = Reader.ReadByte();
  // Red is the lowest byte: the stored bytes 64, 128, 192 give 0xC08040.
  return Red + Green * 256 + Blue * 65536;
}

// The casts keep one byte each, so anything in the top byte of Color is not stored.
void WriteOldColor(TLittleEndianWriter& Writer, uint32_t Color)
{
  Writer.WriteByte(static_cast<uint8_t>(Color));
  Writer.WriteByte(static_cast<uint8_t>(Color >> 8));
  Writer.WriteByte(static_cast<uint8_t>(Color >> 16));
}

// The full field is taken from the stream even when the text ends early, which keeps the next
// field in place. Bytes after the first zero are ignored, and a field without a zero is used
// whole.
QString ReadFixedText(TLittleEndianReader& Reader, qint64 Bytes)
{
  const QByteArray Field = Reader.ReadBytes(Bytes);
  const qsizetype Zero = Field.indexOf('\0');
  return DecodeStored(Zero < 0 ? Field : Field.left(Zero));
}

// The text needs room for its closing zero byte.
void WriteFixedText(TLittleEndianWriter& Writer, const QString& Text, qint64 Bytes)
{
  // The limit applies to encoded bytes: with one byte kept for the zero, a face name may have 31
  // and a barcode text 47. A longer text throws before anything of the field is written.
  QByteArray Field = EncodeAnsiReplacing(Text);
  if (Field.size() >= Bytes)
    throw EWriteError(QStringLiteral("The text \"%1\" is too long for its stored field").arg(Text));
  Field.append(Bytes - Field.size(), '\0');
  Writer.WriteBytes(Field);
}

void TOldFont::Read(TLittleEndianReader& Reader)
{
  Height = Reader.ReadInt32();
  Reader.Skip(12);
  Weight = Reader.ReadInt32();
  Italic = Reader.ReadByte();
  Underline = Reader.ReadByte();
  StrikeOut = Reader.ReadByte();
  Reader.Skip(5);
  FaceName = ReadFixedText(Reader, FaceNameBytes);
}

// The sign of Height is dropped, then the first table entry that is not below it gives the points,
// so the entries must stay in ascending order. A height of -13 is above 12 and within 14, which
// gives 10 points. Heights below 5 or above 96 are returned as they are: 3 gives 3 and 120 gives
// 120.
int OldFontPointSize(int32_t Height)
{
  // Each entry: the highest stored height that gives these points.
  static constexpr std::array<std::pair<int64_t, int>, 20> Sizes{
      {{6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},  {14, 10}, {15, 11}, {18, 12}, {20, 14},
       {23, 16}, {26, 18}, {28, 20}, {31, 22}, {34, 24}, {36, 26}, {47, 28}, {63, 36}, {95, 48}, {96, 72}}};
  // Widened before the sign is dropped, since the absolute value of the lowest int32 does not fit
  // in an int32. The same value is why the final return is capped at the largest int.
  const int64_t Stored = std::llabs(static_cast<int64_t>(Height));
  if (Stored >= 5)
    for (const auto& [Highest, Points] : Sizes)
      if (Stored <= Highest)
        return Points;
  return static_cast<int>(std::min<int64_t>(Stored, std::numeric_limits<int>::max()));
}

TDesignFont DesignFontOfOld(const TOldFont& Font, uint32_t Color, TFontStyles Current)
{
  TFontStyles Styles = Current;
  // Only the exact weights 700 and 400 decide; with any other, such as 600, bold stays as it is in
  // Current.
  if (Font.Weight == BoldWeight)
    Styles = Styles.With(fsBold);
  else if (Font.Weight == NormalWeight)
    Styles = Styles.Without(fsBold);
  // Unlike bold, these three styles never keep their value from Current: a stored 1 sets the
  // style, and every other byte, 255 included, clears it.
  for (const auto& [Stored, Style] : {std::pair{Font.Italic, fsItalic}, std::pair{Font.Underline, fsUnderline},
                                      std::pair{Font.StrikeOut, fsStrikeOut}})
    Styles = Stored == 1 ? Styles.With(Style) : Styles.Without(Style);
  return {Font.FaceName, OldFontPointSize(Font.Height), Color, Styles.Bits()};
}

void TOldFont::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(Height);
  Writer.WriteZeros(12);
  Writer.WriteInt32(Weight);
  Writer.WriteByte(Italic);
  Writer.WriteByte(Underline);
  Writer.WriteByte(StrikeOut);
  Writer.WriteZeros(5);
  WriteFixedText(Writer, FaceName, FaceNameBytes);
}

void TOldPen::Read(TLittleEndianReader& Reader)
{
  Color = ReadOldColor(Reader);
  Reader.Skip(1);
  WidthTenthMM = Reader.ReadInt32();
}

void TOldPen::Write(TLittleEndianWriter& Writer) const
{
  WriteOldColor(Writer, Color);
  Writer.WriteZeros(1);
  Writer.WriteInt32(WidthTenthMM);
}

void TOldBrush::Read(TLittleEndianReader& Reader)
{
  Color = ReadOldColor(Reader);
  Flag = Reader.ReadByte();
  Style = Reader.ReadInt32();
}

void TOldBrush::Write(TLittleEndianWriter& Writer) const
{
  WriteOldColor(Writer, Color);
  Writer.WriteByte(Flag);
  Writer.WriteInt32(Style);
}

void TOldBox::Read(TLittleEndianReader& Reader)
{
  LeftTenthMM = Reader.ReadInt32();
  TopTenthMM = Reader.ReadInt32();
  RightTenthMM = Reader.ReadInt32();
  BottomTenthMM = Reader.ReadInt32();
}

void TOldBox::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(LeftTenthMM);
  Writer.WriteInt32(TopTenthMM);
  Writer.WriteInt32(RightTenthMM);
  Writer.WriteInt32(BottomTenthMM);
}

void TOldSheetHeaderRecord::Read(TLittleEndianReader& Reader)
{
  DataSource = Reader.ReadInt32();
  // Any nonzero value, negative ones too, means that the two texts and the 5-byte gap are present.
  // When it is 0 the texts are not touched, so a record that is reused keeps its earlier ones.
  if (DataSource != 0) {
    DataFile = ReadOldString(Reader);
    DataSecondText = ReadOldString(Reader);
    Reader.Skip(5);
  }
  TypeName = ReadOldString(Reader);
  CodeName = ReadOldString(Reader);
  LabelRows = Reader.ReadInt32();
  LabelCols = Reader.ReadInt32();
  LabelWTenthMM = Reader.ReadInt32();
  LabelHTenthMM = Reader.ReadInt32();
  LeftTenthMM = Reader.ReadInt32();
  TopTenthMM = Reader.ReadInt32();
  GapAcrossTenthMM = Reader.ReadInt32();
  GapDownTenthMM = Reader.ReadInt32();
  CornerTenthMM = Reader.ReadInt32();
  Red = Reader.ReadInt32();
  Green = Reader.ReadInt32();
  Blue = Reader.ReadInt32();
  HoleTenthMM = Reader.ReadInt32();
  Reader.Skip(12);
  HoleCornerTenthMM = Reader.ReadInt32();
  LabelDescription = ReadOldString(Reader);
  Orientation = Reader.ReadInt32();
}

void TOldSheetHeaderRecord::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(DataSource);
  // Must test the same condition as Read, because DataSource is the sole sign of whether this
  // block is there. Texts held by a record with DataSource 0 are not written.
  if (DataSource != 0) {
    WriteOldString(Writer, DataFile);
    WriteOldString(Writer, DataSecondText);
    Writer.WriteZeros(5);
  }
  WriteOldString(Writer, TypeName);
  WriteOldString(Writer, CodeName);
  Writer.WriteInt32(LabelRows);
  Writer.WriteInt32(LabelCols);
  Writer.WriteInt32(LabelWTenthMM);
  Writer.WriteInt32(LabelHTenthMM);
  Writer.WriteInt32(LeftTenthMM);
  Writer.WriteInt32(TopTenthMM);
  Writer.WriteInt32(GapAcrossTenthMM);
  Writer.WriteInt32(GapDownTenthMM);
  Writer.WriteInt32(CornerTenthMM);
  Writer.WriteInt32(Red);
  Writer.WriteInt32(Green);
  Writer.WriteInt32(Blue);
  Writer.WriteInt32(HoleTenthMM);
  Writer.WriteZeros(12);
  Writer.WriteInt32(HoleCornerTenthMM);
  WriteOldString(Writer, LabelDescription);
  Writer.WriteInt32(Orientation);
}

// The symbol takes 104 bytes in all, the 48 of the text included. Both records that embed it count
// on that size for the gaps they place after it.
void TOldBarcodeSymbol::Read(TLittleEndianReader& Reader)
{
  Symbology = Reader.ReadInt32();
  Reader.Skip(12);
  HideText = Reader.ReadInt32();
  Reader.Skip(24);
  LinesColor = ReadOldColor(Reader);
  Reader.Skip(1);
  BackgroundColor = ReadOldColor(Reader);
  Reader.Skip(1 + 4);
  BarcodeText = ReadFixedText(Reader, BarcodeTextBytes);
}

void TOldBarcodeSymbol::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(Symbology);
  Writer.WriteZeros(12);
  Writer.WriteInt32(HideText);
  Writer.WriteZeros(24);
  WriteOldColor(Writer, LinesColor);
  Writer.WriteZeros(1);
  WriteOldColor(Writer, BackgroundColor);
  Writer.WriteZeros(1 + 4);
  WriteFixedText(Writer, BarcodeText, BarcodeTextBytes);
}

void TOldFieldRecord::Read(TLittleEndianReader& Reader)
{
  TextColor = ReadOldColor(Reader);
  Reader.Skip(1 + 4 + 4);
  // The name length stands here, far ahead of the name itself, so it is held until the end of the
  // record.
  const int32_t NameLen = ReadLength(Reader);
  IsBarcode = Reader.ReadInt32();
  Font.Read(Reader);
  // Both branches cover 220 bytes: 104 for the symbol plus 116 unread, or 192 + 3 + 1 + 8 + 4 + 12
  // for the text. The name therefore starts 300 bytes into the record either way, and a change to
  // one branch has to keep that sum. Fields of the branch not taken are left untouched.
  if (IsBarcode == 1) {
    Symbol.Read(Reader);
    Reader.Skip(32 + 48 + 36);
  } else {
    Reader.Skip(192);
    BackColor = ReadOldColor(Reader);
    Transparent = Reader.ReadByte();
    Reader.Skip(8);
    Align = Reader.ReadInt32();
    Reader.Skip(12);
  }
  FieldName = ReadFieldName(Reader, NameLen);
}

void TOldFieldRecord::Write(TLittleEndianWriter& Writer) const
{
  // Encoded first, because the byte length goes out before the font and the name only at the very
  // end.
  const QByteArray Name = EncodeAnsiReplacing(FieldName);
  WriteOldColor(Writer, TextColor);
  Writer.WriteZeros(1 + 4 + 4);
  Writer.WriteInt32(static_cast<int32_t>(Name.size()));
  Writer.WriteInt32(IsBarcode);
  Font.Write(Writer);
  if (IsBarcode == 1) {
    Symbol.Write(Writer);
    Writer.WriteZeros(32 + 48 + 36);
  } else {
    Writer.WriteZeros(192);
    WriteOldColor(Writer, BackColor);
    Writer.WriteByte(Transparent);
    Writer.WriteZeros(8);
    Writer.WriteInt32(Align);
    Writer.WriteZeros(12);
  }
  Writer.WriteBytes(Name);
  Writer.WriteByte(0);
}

void TOldTextRecord::Read(TLittleEndianReader& Reader)
{
  TextColor = ReadOldColor(Reader);
  Reader.Skip(5);
  const int32_t TextLen = ReadLength(Reader);
  Font.Read(Reader);
  BackColor = ReadOldColor(Reader);
  Transparent = Reader.ReadByte();
  Reader.Skip(8);
  Align = Reader.ReadInt32();
  Reader.Skip(8);
  Text.clear();
  // The closing zero byte exists only when there is text; with length 0 the record ends after the
  // fixed part. This differs from the field record, whose name always has its zero.
  if (TextLen >= 1) {
    Text = DecodeStored(Reader.ReadBytes(TextLen));
    Reader.Skip(1);
  }
}

void TOldTextRecord::Write(TLittleEndianWriter& Writer) const
{
  const QByteArray Bytes = EncodeAnsiReplacing(Text);
  WriteOldColor(Writer, TextColor);
  Writer.WriteZeros(5);
  Writer.WriteInt32(static_cast<int32_t>(Bytes.size()));
  Font.Write(Writer);
  WriteOldColor(Writer, BackColor);
  Writer.WriteByte(Transparent);
  Writer.WriteZeros(8);
  Writer.WriteInt32(Align);
  Writer.WriteZeros(8);
  // Mirrors Read: an empty text gets no closing zero, since Read would not consume it and the
  // following data would be one byte off.
  if (!Bytes.isEmpty()) {
    Writer.WriteBytes(Bytes);
    Writer.WriteByte(0);
  }
}

// The fixed part is 276 bytes, followed by the tail. The content of the tail is dropped but its
// length is kept, so that Write can produce a record of the same size.
void TOldBarcodeRecord::Read(TLittleEndianReader& Reader)
{
  Reader.Skip(8);
  TailLen = ReadLength(Reader);
  Font.Read(Reader);
  BrushColor = ReadOldColor(Reader);
  Reader.Skip(1);
  Symbol.Read(Reader);
  Reader.Skip(32 + 48 + 16);
  Reader.Skip(static_cast<qint64>(TailLen) + 1);
}

void TOldBarcodeRecord::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteZeros(8);
  Writer.WriteInt32(TailLen);
  Font.Write(Writer);
  WriteOldColor(Writer, BrushColor);
  Writer.WriteZeros(1);
  Symbol.Write(Writer);
  Writer.WriteZeros(32 + 48 + 16);
  Writer.WriteZeros(static_cast<qint64>(TailLen) + 1);
}

// The count comes before the line width, and a polygon has its extra gap between the width and the
// points. Kind must be the one the record was stored with: a polygon read as a polyline would take
// the 8 gap bytes for its first point.
void TOldLinesRecord::Read(TLittleEndianReader& Reader, TOldRecordKind Kind)
{
  LineColor = ReadOldColor(Reader);
  Reader.Skip(1 + 4);
  const int32_t Count = ReadLength(Reader);
  WidthTenthMM = Reader.ReadInt32();
  if (Kind == okPolygon)
    Reader.Skip(8);
  // The count is checked against the rest of the stream before the points are collected, and after
  // the polygon gap, so that only the points are measured.
  Reader.RequireRemaining(Count, PointBytes);
  Points.clear();
  for (int32_t Point = 0; Point < Count; ++Point) {
    const int32_t X = Reader.ReadInt32();
    Points.push_back({X, Reader.ReadInt32()});
  }
}

void TOldLinesRecord::Write(TLittleEndianWriter& Writer, TOldRecordKind Kind) const
{
  WriteOldColor(Writer, LineColor);
  Writer.WriteZeros(1 + 4);
  Writer.WriteInt32(static_cast<int32_t>(Points.size()));
  Writer.WriteInt32(WidthTenthMM);
  if (Kind == okPolygon)
    Writer.WriteZeros(8);
  for (const TOldPoint& Point : Points) {
    Writer.WriteInt32(Point.XTenthMM);
    Writer.WriteInt32(Point.YTenthMM);
  }
}

void TOldSkippedRecord::Read(TLittleEndianReader& Reader)
{
  Reader.Skip(8);
  Count = ReadLength(Reader);
  Reader.RequireRemaining(Count, PointBytes);
  // The last 4 bytes follow the points. With a count of 3 this passes over 3 * 8 + 4 = 28 bytes,
  // after the 12 already read.
  Reader.Skip(static_cast<qint64>(Count) * PointBytes + 4);
}

void TOldSkippedRecord::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteZeros(8);
  Writer.WriteInt32(Count);
  Writer.WriteZeros(static_cast<qint64>(Count) * PointBytes + 4);
}

// Pen and brush take 8 bytes each. The two radii follow only for a rounded rectangle; for the
// other kinds the fields keep their values and nothing is read for them.
void TOldShapeRecord::Read(TLittleEndianReader& Reader, TOldRecordKind Kind)
{
  Pen.Read(Reader);
  Brush.Read(Reader);
  if (Kind == okRoundRect) {
    RXTenthMM = Reader.ReadInt32();
    RYTenthMM = Reader.ReadInt32();
  }
}

void TOldShapeRecord::Write(TLittleEndianWriter& Writer, TOldRecordKind Kind) const
{
  Pen.Write(Writer);
  Brush.Write(Writer);
  if (Kind == okRoundRect) {
    Writer.WriteInt32(RXTenthMM);
    Writer.WriteInt32(RYTenthMM);
  }
}

void TOldPictureRecord::Read(TLittleEndianReader& Reader)
{
  Reader.Skip(4);
  Format = Reader.ReadByte();
  Reader.Skip(1);
  Align = Reader.ReadByte();
  Reader.Skip(1 + 4);
  // The size covers the picture data alone; 4 more unread bytes stand between it and the data.
  const int32_t Size = ReadLength(Reader);
  Reader.Skip(4);
  Data = Reader.ReadBytes(Size);
}

void TOldPictureRecord::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteZeros(4);
  Writer.WriteByte(Format);
  Writer.WriteZeros(1);
  Writer.WriteByte(Align);
  Writer.WriteZeros(1 + 4);
  Writer.WriteInt32(static_cast<int32_t>(Data.size()));
  Writer.WriteZeros(4);
  Writer.WriteBytes(Data);
}

void TOldGroupStart::Read(TLittleEndianReader& Reader)
{
  Reader.Skip(8);
  // Counts members, not bytes, and is unsigned, so the check for negative lengths does not apply.
  Count = Reader.ReadUInt32();
}

void TOldGroupStart::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteZeros(8);
  Writer.WriteUInt32(Count);
}

namespace {

// Gives every record type the same signature, so that one table can hold them all. The record is
// read in full, since texts, names, points and pictures make its length depend on its own content.
template <class TRecord> void PassOver(TLittleEndianReader& Reader, TOldRecordKind Kind)
{
  TRecord Record;
  // Lines and shapes need the kind to know their layout, and the other records have a Read without
  // it. The choice is made at compile time for each type.
  if constexpr (requires { Record.Read(Reader, Kind); })
    Record.Read(Reader, Kind);
  else
    Record.Read(Reader);
}

} // namespace

bool PassOverOldRecord(TLittleEndianReader& Reader, TOldRecordKind Kind)
{
  using TPassOver = void (*)(TLittleEndianReader&, TOldRecordKind);
  // Built once, on the first call. A kind that shares its layout with another still needs its own
  // entry, as the three shapes do.
  static const std::map<TOldRecordKind, TPassOver> Readers = {
      {okField, PassOver<TOldFieldRecord>},     {okText, PassOver<TOldTextRecord>},
      {okBarcode, PassOver<TOldBarcodeRecord>}, {okPolyline, PassOver<TOldLinesRecord>},
      {okSkipped, PassOver<TOldSkippedRecord>}, {okRect, PassOver<TOldShapeRecord>},
      {okRoundRect, PassOver<TOldShapeRecord>}, {okEllipse, PassOver<TOldShapeRecord>},
      {okPolygon, PassOver<TOldLinesRecord>},   {okPicture, PassOver<TOldPictureRecord>},
  };
  // An unknown number is simply not found, and the stream is then left where it was. okGroup is
  // not in the table either, so 99 also gives false; the start of a group is read through
  // TOldGroupStart.
  const auto Found = Readers.find(Kind);
  if (Found == Readers.end())
    return false;
  Found->second(Reader, Kind);
  return true;
}
