/*
 * Reads and writes the stored fields of the linear, two-dimensional and postal barcode records.
 * The layout has no field names or tags, so the order of the calls is the format itself, and each
 * write method must match its read method step by step. The small helpers hold the field link and
 * the colours that the three kinds share, so a change in one of them changes all three layouts.
 * Only the two-dimensional text depends on the stream version when read here.
 */
#include "document/KXDBarcodeRecords.h"

#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

// The last version counts as old: 420 is read as ANSI text, 421 through ReadDesignText.
constexpr uint16_t LastAnsiBarcodeTextVersion = 420;

// Every barcode kind's record begins with the data field its text may come
// from, and holds after its text whether its background is left clear, the
// background's colour and the bars'.
void ReadFieldLink(TLittleEndianReader& Reader, uint8_t& DataGubun, QString& DataField)
{
  DataGubun = Reader.ReadByte();
  DataField = ReadAnsiText(Reader);
}

// Kind before name, as ReadFieldLink takes them.
void WriteFieldLink(TLittleEndianWriter& Writer, uint8_t DataGubun, const QString& DataField)
{
  Writer.WriteByte(DataGubun);
  WriteAnsiText(Writer, DataField);
}

// Nine bytes in all: one for the flag and four for each colour, the background first.
void ReadColours(TLittleEndianReader& Reader, uint8_t& Transparent, uint32_t& Background, uint32_t& Bars)
{
  Transparent = Reader.ReadByte();
  Background = Reader.ReadUInt32();
  Bars = Reader.ReadUInt32();
}

void WriteColours(TLittleEndianWriter& Writer, uint8_t Transparent, uint32_t Background, uint32_t Bars)
{
  Writer.WriteByte(Transparent);
  Writer.WriteUInt32(Background);
  Writer.WriteUInt32(Bars);
}

} // namespace

// The symbol and serial parts have their own methods, with the font between them and the angle and
// start/stop flag at the end. A reader that skips or swaps a part takes every later field from the
// wrong place.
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
  // The font is written with the stream context but read back without it.
  WriteDesignFont(Writer, bcFont, Context);
  WriteSerial(Writer);
  Writer.WriteInt32(bcAngle);
  Writer.WriteByte(bcStartStopLines);
}

// Older layouts share this run of fields, so a field added here would break the reading of their
// files too.
void TBarcodeRecord::ReadSymbol(TLittleEndianReader& Reader)
{
  ReadFieldLink(Reader, DataGubun, DataField);
  bcType = Reader.ReadByte();
  bcBarCode = ReadAnsiText(Reader);
  bcDispBarCode = Reader.ReadByte();
  ReadColours(Reader, bcTransparent, bcBackgroundColor, bcLinesColor);
}

void TBarcodeRecord::WriteSymbol(TLittleEndianWriter& Writer) const
{
  WriteFieldLink(Writer, DataGubun, DataField);
  Writer.WriteByte(bcType);
  WriteAnsiText(Writer, bcBarCode);
  Writer.WriteByte(bcDispBarCode);
  WriteColours(Writer, bcTransparent, bcBackgroundColor, bcLinesColor);
}

// Takes three extended numbers, then prefix and suffix, then width and flag. The numbers may be
// fractions, which is why they are not read as integers.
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
  ReadFieldLink(Reader, DataGubun, DataField);
  bcType = ReadAnsiText(Reader);
  // Choosing the wrong form would misread the text and, with it, the start of each field that
  // follows.
  bcBarCode = Context.DesignStreamVersion <= LastAnsiBarcodeTextVersion ? ReadAnsiText(Reader)
                                                                        : ReadDesignText(Reader, Context);
  ReadColours(Reader, bcTransparent, bcBackgroundColor, bcLinesColor);
  bcAngle = Reader.ReadInt32();
  bcActivePage = Reader.ReadInt32();
  bcActiveKind = Reader.ReadInt32();
  // No count is stored, so exactly as many indexes are read as the array holds, which is 12.
  for (int32_t& Index : marrRecCbIndex)
    Index = Reader.ReadInt32();
  mbFieldChk = Reader.ReadByte();
}

void T2DBarcodeRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  WriteFieldLink(Writer, DataGubun, DataField);
  WriteAnsiText(Writer, bcType);
  // Written as wide text whatever the context says, so the stream must carry a version above 420
  // to be read back correctly.
  WriteWideText(Writer, bcBarCode);
  WriteColours(Writer, bcTransparent, bcBackgroundColor, bcLinesColor);
  Writer.WriteInt32(bcAngle);
  Writer.WriteInt32(bcActivePage);
  Writer.WriteInt32(bcActiveKind);
  for (int32_t Index : marrRecCbIndex)
    Writer.WriteInt32(Index);
  Writer.WriteByte(mbFieldChk);
}

// The context is not used: the postal code is ANSI text in every version.
void TZipBarcodeRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  ReadFieldLink(Reader, DataGubun, DataField);
  ZipCode = ReadAnsiText(Reader);
  ReadColours(Reader, Transparent, BackColor, BarColor);
}

void TZipBarcodeRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  WriteFieldLink(Writer, DataGubun, DataField);
  WriteAnsiText(Writer, ZipCode);
  WriteColours(Writer, Transparent, BackColor, BarColor);
}
