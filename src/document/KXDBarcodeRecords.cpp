#include "document/KXDBarcodeRecords.h"

#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

constexpr uint16_t LastAnsiBarcodeTextVersion = 420;

} // namespace

void TBarcodeRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  ReadSymbol(Reader);
  bcFont = ReadDesignFont(Reader);
  ReadSerial(Reader);
  bcAngle = Reader.ReadInt32();
  bcStartStopLines = Reader.ReadByte();
}

void TBarcodeRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  WriteSymbol(Writer);
  WriteDesignFont(Writer, bcFont, Context);
  WriteSerial(Writer);
  Writer.WriteInt32(bcAngle);
  Writer.WriteByte(bcStartStopLines);
}

void TBarcodeRecord::ReadSymbol(TLittleEndianReader& Reader)
{
  DataGubun = Reader.ReadByte();
  DataField = ReadAnsiText(Reader);
  bcType = Reader.ReadByte();
  bcBarCode = ReadAnsiText(Reader);
  bcDispBarCode = Reader.ReadByte();
  bcTransparent = Reader.ReadByte();
  bcBackgroundColor = Reader.ReadUInt32();
  bcLinesColor = Reader.ReadUInt32();
}

void TBarcodeRecord::WriteSymbol(TLittleEndianWriter& Writer) const
{
  Writer.WriteByte(DataGubun);
  WriteAnsiText(Writer, DataField);
  Writer.WriteByte(bcType);
  WriteAnsiText(Writer, bcBarCode);
  Writer.WriteByte(bcDispBarCode);
  Writer.WriteByte(bcTransparent);
  Writer.WriteUInt32(bcBackgroundColor);
  Writer.WriteUInt32(bcLinesColor);
}

void TBarcodeRecord::ReadSerial(TLittleEndianReader& Reader)
{
  StartNo = Reader.ReadExtended();
  EndNo = Reader.ReadExtended();
  StepNo = Reader.ReadExtended();
  PrefixStr = ReadAnsiText(Reader);
  SuffixStr = ReadAnsiText(Reader);
  NumberWidth = Reader.ReadInt32();
  PaddingZero = Reader.ReadByte();
}

void TBarcodeRecord::WriteSerial(TLittleEndianWriter& Writer) const
{
  Writer.WriteExtended(StartNo);
  Writer.WriteExtended(EndNo);
  Writer.WriteExtended(StepNo);
  WriteAnsiText(Writer, PrefixStr);
  WriteAnsiText(Writer, SuffixStr);
  Writer.WriteInt32(NumberWidth);
  Writer.WriteByte(PaddingZero);
}

void T2DBarcodeRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  DataGubun = Reader.ReadByte();
  DataField = ReadAnsiText(Reader);
  bcType = ReadAnsiText(Reader);
  bcBarCode = Context.DesignStreamVersion <= LastAnsiBarcodeTextVersion ? ReadAnsiText(Reader)
                                                                        : ReadDesignText(Reader, Context);
  bcTransparent = Reader.ReadByte();
  bcBackgroundColor = Reader.ReadUInt32();
  bcLinesColor = Reader.ReadUInt32();
  bcAngle = Reader.ReadInt32();
  bcActivePage = Reader.ReadInt32();
  bcActiveKind = Reader.ReadInt32();
  for (int32_t& Index : marrRecCbIndex)
    Index = Reader.ReadInt32();
  mbFieldChk = Reader.ReadByte();
}

void T2DBarcodeRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteByte(DataGubun);
  WriteAnsiText(Writer, DataField);
  WriteAnsiText(Writer, bcType);
  WriteWideText(Writer, bcBarCode);
  Writer.WriteByte(bcTransparent);
  Writer.WriteUInt32(bcBackgroundColor);
  Writer.WriteUInt32(bcLinesColor);
  Writer.WriteInt32(bcAngle);
  Writer.WriteInt32(bcActivePage);
  Writer.WriteInt32(bcActiveKind);
  for (int32_t Index : marrRecCbIndex)
    Writer.WriteInt32(Index);
  Writer.WriteByte(mbFieldChk);
}

void TZipBarcodeRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  DataGubun = Reader.ReadByte();
  DataField = ReadAnsiText(Reader);
  ZipCode = ReadAnsiText(Reader);
  Transparent = Reader.ReadByte();
  BackColor = Reader.ReadUInt32();
  BarColor = Reader.ReadUInt32();
}

void TZipBarcodeRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteByte(DataGubun);
  WriteAnsiText(Writer, DataField);
  WriteAnsiText(Writer, ZipCode);
  Writer.WriteByte(Transparent);
  Writer.WriteUInt32(BackColor);
  Writer.WriteUInt32(BarColor);
}
