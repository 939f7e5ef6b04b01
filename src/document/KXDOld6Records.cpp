/*
 * Reads and writes design records in the layouts of older streams, picking the fields by
 * Context.Old6StreamVersion. Each reader fills the record struct it is given, and its writer tests
 * the same version limits, so a record must be written with the version whose layout is wanted;
 * fields that version lacks are dropped. Object records begin with the old common part, except
 * that early pictures put their end position before it. Old6KvoObjectType stands apart and
 * translates stored type numbers into current ones.
 */
#include "document/KXDOld6Records.h"

#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <utility>

namespace {

// A limit named First is the lowest version that has the field and is compared with >=. Readers
// and writers share these limits, so changing one moves both sides together.
constexpr uint16_t FirstLabelGubunVersion = 150;
constexpr uint16_t FirstClipAdjustVersion = 130;
constexpr uint16_t FirstObjectIDVersion = 143;
constexpr uint16_t FirstLayerVersion = 200;
constexpr uint16_t FirstLineWrapVersion = 220;
constexpr uint16_t FirstBarcodeSerialVersion = 110;
// Inclusive, unlike the limits named First: version 130 still has the early picture layout, while
// its sheet header already has the clip adjustment.
constexpr uint16_t LastEarlyPictureVersion = 130;
constexpr uint16_t FirstEarlyClipArtFlagVersion = 120;
constexpr uint16_t FirstClipArtFlagVersion = 222;
constexpr uint16_t FirstNewKvoNumberingVersion = 222;

// The same number as TObjectType::otGroupInfo, counting from otLabel at 0.
constexpr uint8_t otGroupInfo = 29;

// Describes which optional header fields a version stores. Reading and writing both go through it,
// so they cannot disagree: version 140 has the clip adjustment and protect code but no LabelGubun,
// and version 150 has both.
TSheetHeaderLayout Old6SheetHeaderLayout(const TDesignStreamContext& Context)
{
  TSheetHeaderLayout Layout;
  Layout.HasLabelGubun = Context.Old6StreamVersion >= FirstLabelGubunVersion;
  Layout.HasClipAdjustAndProtectCode = Context.Old6StreamVersion >= FirstClipAdjustVersion;
  Layout.HasMixedLabels = false;
  Layout.HasCurrentTableName = false;
  return Layout;
}

bool HasLineWrap(const TDesignStreamContext& Context)
{
  return Context.Old6StreamVersion >= FirstLineWrapVersion;
}

// Before version 220 no bytes are consumed and the wrap is set to fixed values, so nothing left in
// a reused record survives. The call must stay at its place between the attributes and the font.
void ReadOld6LineWrap(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TLineWrap& Wrap)
{
  if (HasLineWrap(Context))
    Wrap.Read(Reader);
  else
    Wrap = {0, 1, 0};
}

// Below version 220 the wrap is silently left out, and reading the record back gives 0, 1, 0
// whatever it held.
void WriteOld6LineWrap(TLittleEndianWriter& Writer, const TDesignStreamContext& Context, const TLineWrap& Wrap)
{
  if (HasLineWrap(Context))
    Wrap.Write(Writer);
}

// The picture data of records up to version 130: bitmaps and icons end by
// their own headers, a metafile or a JPEG at the record's End.
QByteArray ReadEarlyPictureData(TLittleEndianReader& Reader, uint8_t Kind, uint32_t End)
{
  if (Kind == pkMetafile || Kind == pkJPEG) {
    // End is a position in the reader, not a length. Testing it first keeps the subtraction from
    // going below zero; End equal to the current position gives empty data.
    if (End < Reader.Pos())
      throw EReadError(QStringLiteral("The stored picture ends before it starts"));
    // With the reader at 500 and End at 740, the picture is the next 240 bytes.
    return Reader.ReadBytes(End - Reader.Pos());
  }
  return ReadPictureData(Reader, Kind, pkIcon);
}

} // namespace

void ReadOld6SheetHeader(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TSheetHeaderRecord& Header)
{
  const TSheetHeaderLayout Layout = Old6SheetHeaderLayout(Context);
  // Streams before version 150 store no LabelGubun, so the header gets a fixed text in its place.
  if (!Layout.HasLabelGubun)
    Header.LabelGubun = QStringLiteral("Labels");
  Header.ReadLayout(Reader, Layout);
}

void WriteOld6SheetHeader(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                          const TSheetHeaderRecord& Header)
{
  Header.WriteLayout(Writer, Old6SheetHeaderLayout(Context));
}

// Fields the version lacks are not touched, so they keep what Common held before; a freshly made
// TCommonPart leaves them at 0.
void ReadOld6CommonPart(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TCommonPart& Common)
{
  Common.Left = Reader.ReadExtended();
  Common.Top = Reader.ReadExtended();
  Common.Width = Reader.ReadExtended();
  Common.Height = Reader.ReadExtended();
  Common.Brush = ReadDesignBrush(Reader);
  Common.Pen = ReadDesignPen(Reader);
  Common.MatchBrushColor = Reader.ReadByte();
  Common.GroupID = Reader.ReadInt32();
  // ObjectID and Lock arrived together at version 143 and Layer only at 200, so a version 150
  // stream has the first two without the third.
  if (Context.Old6StreamVersion >= FirstObjectIDVersion) {
    Common.ObjectID = Reader.ReadInt32();
    Common.Lock = Reader.ReadByte();
  }
  if (Context.Old6StreamVersion >= FirstLayerVersion)
    Common.Layer = Reader.ReadInt32();
}

// Must mirror ReadOld6CommonPart test for test; one field too many or too few would shift all that
// follows in the record.
void WriteOld6CommonPart(TLittleEndianWriter& Writer, const TDesignStreamContext& Context, const TCommonPart& Common)
{
  Writer.WriteExtended(Common.Left);
  Writer.WriteExtended(Common.Top);
  Writer.WriteExtended(Common.Width);
  Writer.WriteExtended(Common.Height);
  WriteDesignBrush(Writer, Common.Brush);
  WriteDesignPen(Writer, Common.Pen);
  Writer.WriteByte(Common.MatchBrushColor);
  Writer.WriteInt32(Common.GroupID);
  if (Context.Old6StreamVersion >= FirstObjectIDVersion) {
    Writer.WriteInt32(Common.ObjectID);
    Writer.WriteByte(Common.Lock);
  }
  if (Context.Old6StreamVersion >= FirstLayerVersion)
    Writer.WriteInt32(Common.Layer);
}

// The wrap sits between the attributes and the font, and the text is stored as ANSI.
void ReadOld6TextRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TTextRecord& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  Record.Text = ReadAnsiText(Reader);
  Record.Attributes.Read(Reader);
  ReadOld6LineWrap(Reader, Context, Record.Wrap);
  Record.Font = ReadOld6Font(Reader);
}

void WriteOld6TextRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context, const TTextRecord& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  WriteAnsiText(Writer, Record.Text);
  Record.Attributes.Write(Writer);
  WriteOld6LineWrap(Writer, Context, Record.Wrap);
  WriteOld6Font(Writer, Record.Font);
}

// Unlike the text record, the token string comes after the font, followed by the numbering fields.
void ReadOld6FxLabelRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TFxLabelRecord& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  Record.Attributes.Read(Reader);
  ReadOld6LineWrap(Reader, Context, Record.Wrap);
  Record.Font = ReadOld6Font(Reader);
  Record.TokenStr = ReadAnsiText(Reader);
  Record.StartNo = Reader.ReadInt32();
  Record.EndNo = Reader.ReadInt32();
  Record.StepNo = Reader.ReadInt32();
  Record.NumberWidth = Reader.ReadInt32();
  Record.PaddingZero = Reader.ReadByte();
}

void WriteOld6FxLabelRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TFxLabelRecord& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  Record.Attributes.Write(Writer);
  WriteOld6LineWrap(Writer, Context, Record.Wrap);
  WriteOld6Font(Writer, Record.Font);
  WriteAnsiText(Writer, Record.TokenStr);
  Writer.WriteInt32(Record.StartNo);
  Writer.WriteInt32(Record.EndNo);
  Writer.WriteInt32(Record.StepNo);
  Writer.WriteInt32(Record.NumberWidth);
  Writer.WriteByte(Record.PaddingZero);
}

// This layout has no line wrap in any version; the arc fields close the record.
void ReadOld6CustomWordRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context,
                              TCustomWordRecord& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  Record.CustomWordType = Reader.ReadByte();
  Record.Text = ReadAnsiText(Reader);
  Record.Attributes.Read(Reader);
  Record.Font = ReadOld6Font(Reader);
  Record.ReadArc(Reader);
}

void WriteOld6CustomWordRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                               const TCustomWordRecord& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  Writer.WriteByte(Record.CustomWordType);
  WriteAnsiText(Writer, Record.Text);
  Record.Attributes.Write(Writer);
  WriteOld6Font(Writer, Record.Font);
  Record.WriteArc(Writer);
}

// Like the custom word, it stores no line wrap; the effects come last, behind the font.
void ReadOld6WordArtRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TWordArtRecord& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  Record.WordartType = Reader.ReadByte();
  Record.Text = ReadAnsiText(Reader);
  Record.Attributes.Read(Reader);
  Record.Font = ReadOld6Font(Reader);
  Record.ReadEffects(Reader);
}

void WriteOld6WordArtRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TWordArtRecord& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  Writer.WriteByte(Record.WordartType);
  WriteAnsiText(Writer, Record.Text);
  Record.Attributes.Write(Writer);
  WriteOld6Font(Writer, Record.Font);
  Record.WriteEffects(Writer);
}

void ReadOld6BarcodeRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TBarcodeRecord& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  Record.ReadSymbol(Reader);
  Record.bcFont = ReadOld6Font(Reader);
  // Before version 110 the record ends at the font, and the serial fields stay as the caller
  // passed them.
  if (Context.Old6StreamVersion >= FirstBarcodeSerialVersion)
    Record.ReadSerial(Reader);
}

void WriteOld6BarcodeRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TBarcodeRecord& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  Record.WriteSymbol(Writer);
  WriteOld6Font(Writer, Record.bcFont);
  if (Context.Old6StreamVersion >= FirstBarcodeSerialVersion)
    Record.WriteSerial(Writer);
}

// Handles two layouts. Up to version 130 the record opens with its end position, which bounds
// metafile and JPEG data; from 131 on there is no such field and the shared picture reader finds
// the extent by itself.
void TOld6PictureRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  const uint16_t Version = Context.Old6StreamVersion;
  const bool Early = Version <= LastEarlyPictureVersion;
  if (Early)
    End = Reader.ReadUInt32();
  ReadOld6CommonPart(Reader, Context, Picture.Common);
  Picture.Picture.Kind = Reader.ReadByte();
  Picture.ImageAlign = Reader.ReadInt32();
  // In effect the flag is present from version 120 on: 119 lacks it, while 125 and 131 have it.
  // When it is absent, isClipArt keeps its earlier value.
  if (!Early || Version >= FirstEarlyClipArtFlagVersion)
    Picture.isClipArt = Reader.ReadByte();
  if (Version >= FirstClipArtFlagVersion)
    Picture.isCClipArt = Reader.ReadByte();
  // Kind must have been read by now because it decides how the data is bounded, and in early
  // streams End is needed as well.
  Picture.Picture.Data = Early ? ReadEarlyPictureData(Reader, Picture.Picture.Kind, End)
                               : ReadPictureData(Reader, Picture.Picture.Kind, pkGIF);
  // The JPEG settings lie behind the picture bytes, so in an early record they start at End.
  if (Picture.Picture.Kind == pkJPEG)
    Picture.JPEG.Read(Reader, false);
}

void TOld6PictureRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  const uint16_t Version = Context.Old6StreamVersion;
  const bool Early = Version <= LastEarlyPictureVersion;
  // End goes out as the record holds it and is not worked out from the data. Whoever changes the
  // picture or its position must update End first, since the reader cuts metafiles and JPEGs by
  // it.
  if (Early)
    Writer.WriteUInt32(End);
  WriteOld6CommonPart(Writer, Context, Picture.Common);
  Writer.WriteByte(Picture.Picture.Kind);
  Writer.WriteInt32(Picture.ImageAlign);
  if (!Early || Version >= FirstEarlyClipArtFlagVersion)
    Writer.WriteByte(Picture.isClipArt);
  if (Version >= FirstClipArtFlagVersion)
    Writer.WriteByte(Picture.isCClipArt);
  const uint8_t Kind = Picture.Picture.Kind;
  // Written bare, as ReadEarlyPictureData expects: End alone marks where these bytes stop.
  if (Early && (Kind == pkMetafile || Kind == pkJPEG))
    Writer.WriteBytes(Picture.Picture.Data);
  else
    WritePictureData(Writer, Picture.Picture, Early ? pkIcon : pkGIF);
  if (Kind == pkJPEG)
    Picture.JPEG.Write(Writer);
}

// Translates in two steps: the stored number becomes a common mapped number by the version's own
// numbering, then the table gives the current type. An empty result means the kind has no reader;
// 0 could not say so, being a valid type.
std::optional<uint8_t> Old6KvoObjectType(uint8_t StoredType, uint16_t Old6StreamVersion)
{
  // The top bit is no part of the number: 0x85 is looked up as 5.
  const uint8_t Stored = StoredType & 0x7F;
  // 24 has no row in the table, so a number that no branch below catches ends as an empty result.
  uint8_t Mapped = 24;
  if (Old6StreamVersion >= FirstNewKvoNumberingVersion) {
    // From version 222 on, 27 becomes 22 and 28 becomes 23; of these only 23 has a reader, so a
    // stored 28 ends as 29.
    if (Stored <= 21)
      Mapped = Stored;
    else if (Stored == 27 || Stored == 28)
      Mapped = static_cast<uint8_t>(Stored - 5);
  } else {
    // In older streams 13 to 21 move up by one to meet the newer numbering: 16 becomes 17 and is
    // read as type 19. Here 27 becomes 23, the number newer streams reach from 28.
    if (Stored <= 12)
      Mapped = Stored;
    else if (Stored <= 21)
      Mapped = static_cast<uint8_t>(Stored + 1);
    else if (Stored == 27)
      Mapped = 23;
  }
  // The mapped numbers of the kinds that have readers, and the current type each is read as.
  static constexpr std::pair<uint8_t, uint8_t> Readers[] = {
      {0, 0},   {1, 1},   {2, 2},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},
      {10, 10}, {11, 11}, {15, 14}, {16, 18}, {17, 19}, {18, 20}, {19, 21}, {20, 15}, {23, otGroupInfo}};
  // A linear search is enough for so short a table. Mapped and current numbers differ from 15 up,
  // for example 15 to 14 and 20 to 15, so the mapped number must not be used as a type itself.
  for (const auto& [From, To] : Readers)
    if (From == Mapped)
      return To;
  return std::nullopt;
}
