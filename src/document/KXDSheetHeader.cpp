#include "document/KXDSheetHeader.h"

#include "document/KXDFileStream.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

constexpr uint16_t FirstMixedLabelVersion = 301;

constexpr QString TKXMixLBLInfo::*MixLabelOrder[] = {
    &TKXMixLBLInfo::Style,      &TKXMixLBLInfo::Left,      &TKXMixLBLInfo::Top,        &TKXMixLBLInfo::Height,
    &TKXMixLBLInfo::Width,      &TKXMixLBLInfo::HRound,    &TKXMixLBLInfo::WRound,     &TKXMixLBLInfo::HoleStyle,
    &TKXMixLBLInfo::HoleLeft,   &TKXMixLBLInfo::HoleTop,   &TKXMixLBLInfo::HoleHeight, &TKXMixLBLInfo::HoleWidth,
    &TKXMixLBLInfo::HoleHRound, &TKXMixLBLInfo::HoleWRound};

TSheetHeaderLayout CurrentLayout(const TDesignStreamContext& Context)
{
  TSheetHeaderLayout Layout;
  Layout.HasMixedLabels = Context.DesignStreamVersion >= FirstMixedLabelVersion;
  return Layout;
}

} // namespace

void TSheetHeaderRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  TSheetHeaderLayout Layout = CurrentLayout(Context);
  Layout.HasCurrentTableName = Context.isVantaMark9;
  ReadLayout(Reader, Layout);
}

void TSheetHeaderRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  WriteLayout(Writer, CurrentLayout(Context));
}

void TSheetHeaderRecord::ReadLayout(TLittleEndianReader& Reader, const TSheetHeaderLayout& Layout)
{
  CompName = ReadAnsiText(Reader);
  TypeName = ReadAnsiText(Reader);
  CodeName = ReadAnsiText(Reader);
  LabelDescription = ReadAnsiText(Reader);
  LabelStyle = Reader.ReadByte();
  if (Layout.HasLabelGubun)
    LabelGubun = ReadAnsiText(Reader);
  SheetCode = ReadAnsiText(Reader);
  SheetWidth = Reader.ReadExtended();
  SheetHeight = Reader.ReadExtended();
  RoundWidth = Reader.ReadExtended();
  RoundHeight = Reader.ReadExtended();
  SheetColor = Reader.ReadUInt32();
  LabelColor = Reader.ReadUInt32();
  LabelRows = Reader.ReadInt32();
  LabelCols = Reader.ReadInt32();
  LeftMargin = Reader.ReadExtended();
  TopMargin = Reader.ReadExtended();
  RightMargin = Reader.ReadExtended();
  BottomMargin = Reader.ReadExtended();
  DistRows = Reader.ReadExtended();
  DistCols = Reader.ReadExtended();
  ImagePath = ReadAnsiText(Reader);
  HoleStyle = Reader.ReadByte();
  HoleLeft = Reader.ReadExtended();
  HoleTop = Reader.ReadExtended();
  HoleWidth = Reader.ReadExtended();
  HoleHeight = Reader.ReadExtended();
  HoleRoundWidth = Reader.ReadExtended();
  HoleRoundHeight = Reader.ReadExtended();
  if (Layout.HasClipAdjustAndProtectCode) {
    ClipAdjustX = Reader.ReadExtended();
    ClipAdjustY = Reader.ReadExtended();
    ProtectCode = ReadAnsiText(Reader);
  }
  if (Layout.HasMixedLabels) {
    MixLBLCnt = Reader.ReadInt32();
    for (QString TKXMixLBLInfo::*Text : MixLabelOrder)
      MixLBLInfo.*Text = ReadAnsiText(Reader);
  }
  PrinterOrientation = Reader.ReadByte();
  CurrentDataMode = ReadAnsiText(Reader);
  CurrentMDBFile = ReadAnsiText(Reader);
  CurrentSelectMode = Reader.ReadInt32();
  CurrentGroupID = Reader.ReadInt32();
  CurrentIndexField = ReadAnsiText(Reader);
  if (Layout.HasCurrentTableName)
    CurrentTableName = ReadAnsiText(Reader);
}

void TSheetHeaderRecord::WriteLayout(TLittleEndianWriter& Writer, const TSheetHeaderLayout& Layout) const
{
  WriteAnsiText(Writer, CompName);
  WriteAnsiText(Writer, TypeName);
  WriteAnsiText(Writer, CodeName);
  WriteAnsiText(Writer, LabelDescription);
  Writer.WriteByte(LabelStyle);
  if (Layout.HasLabelGubun)
    WriteAnsiText(Writer, LabelGubun);
  WriteAnsiText(Writer, SheetCode);
  Writer.WriteExtended(SheetWidth);
  Writer.WriteExtended(SheetHeight);
  Writer.WriteExtended(RoundWidth);
  Writer.WriteExtended(RoundHeight);
  Writer.WriteUInt32(SheetColor);
  Writer.WriteUInt32(LabelColor);
  Writer.WriteInt32(LabelRows);
  Writer.WriteInt32(LabelCols);
  Writer.WriteExtended(LeftMargin);
  Writer.WriteExtended(TopMargin);
  Writer.WriteExtended(RightMargin);
  Writer.WriteExtended(BottomMargin);
  Writer.WriteExtended(DistRows);
  Writer.WriteExtended(DistCols);
  WriteAnsiText(Writer, ImagePath);
  Writer.WriteByte(HoleStyle);
  Writer.WriteExtended(HoleLeft);
  Writer.WriteExtended(HoleTop);
  Writer.WriteExtended(HoleWidth);
  Writer.WriteExtended(HoleHeight);
  Writer.WriteExtended(HoleRoundWidth);
  Writer.WriteExtended(HoleRoundHeight);
  if (Layout.HasClipAdjustAndProtectCode) {
    Writer.WriteExtended(ClipAdjustX);
    Writer.WriteExtended(ClipAdjustY);
    WriteAnsiText(Writer, ProtectCode);
  }
  if (Layout.HasMixedLabels) {
    Writer.WriteInt32(MixLBLCnt);
    for (QString TKXMixLBLInfo::*Text : MixLabelOrder)
      WriteAnsiText(Writer, MixLBLInfo.*Text);
  }
  Writer.WriteByte(PrinterOrientation);
  WriteAnsiText(Writer, CurrentDataMode);
  WriteAnsiText(Writer, CurrentMDBFile);
  Writer.WriteInt32(CurrentSelectMode);
  Writer.WriteInt32(CurrentGroupID);
  WriteAnsiText(Writer, CurrentIndexField);
  if (Layout.HasCurrentTableName)
    WriteAnsiText(Writer, CurrentTableName);
}
