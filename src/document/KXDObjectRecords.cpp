/*
 * Moves the stored records of design objects between a little-endian stream and plain structs,
 * field by field. A record's Read or Write comes from TCommonPartRecord, which handles the common
 * part first and then calls the ReadFields or WriteFields defined here. Fields are told apart by
 * position alone, so the order of the calls is the format: a reader and its writer must list the
 * same fields with the same widths, or whatever follows a mismatch is misread. The context is
 * ignored throughout, so these layouts do not vary with the stream version.
 */
#include "document/KXDObjectRecords.h"

#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

// The stored size of one entry as ReadTableInfo takes it: 1 + 10 for the extended + 1 + 4 for the
// colour = 16. It must change together with that function, because the length check in
// TTableRecord::ReadFields rests on it.
constexpr qint64 TableInfoBytes = 16;

TTableInfoRecord ReadTableInfo(TLittleEndianReader& Reader)
{
  TTableInfoRecord Info;
  Info.SizeFixed = Reader.ReadByte();
  Info.CellSize = Reader.ReadExtended();
  Info.BgTransparent = Reader.ReadByte();
  Info.BgColor = Reader.ReadUInt32();
  return Info;
}

void WriteTableInfo(TLittleEndianWriter& Writer, const TTableInfoRecord& Info)
{
  Writer.WriteByte(Info.SizeFixed);
  Writer.WriteExtended(Info.CellSize);
  Writer.WriteByte(Info.BgTransparent);
  Writer.WriteUInt32(Info.BgColor);
}

} // namespace

// ReadOld6CommonPart takes the same fields in the same order but skips some of the last three in
// older streams, so a change to TCommonPart concerns both.
void TCommonPart::Read(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  Left = Reader.ReadExtended();
  Top = Reader.ReadExtended();
  Width = Reader.ReadExtended();
  Height = Reader.ReadExtended();
  Brush = ReadDesignBrush(Reader);
  Pen = ReadDesignPen(Reader);
  // Held as a raw byte, not a bool, so a stored value such as 255 is written back as it came.
  MatchBrushColor = Reader.ReadByte();
  GroupID = Reader.ReadInt32();
  ObjectID = Reader.ReadInt32();
  Lock = Reader.ReadByte();
  Layer = Reader.ReadInt32();
}

void TCommonPart::Write(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteExtended(Left);
  Writer.WriteExtended(Top);
  Writer.WriteExtended(Width);
  Writer.WriteExtended(Height);
  WriteDesignBrush(Writer, Brush);
  WriteDesignPen(Writer, Pen);
  Writer.WriteByte(MatchBrushColor);
  Writer.WriteInt32(GroupID);
  Writer.WriteInt32(ObjectID);
  Writer.WriteByte(Lock);
  Writer.WriteInt32(Layer);
}

void TLineRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  // Enumerations pass as bare bytes without a range check, so the code that binds the record to an
  // object has to cope with values outside them.
  LineDirection = Reader.ReadByte();
  StartArrowStyle = Reader.ReadByte();
  StartArrowSize = Reader.ReadExtended();
  EndArrowStyle = Reader.ReadByte();
  EndArrowSize = Reader.ReadExtended();
}

void TLineRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteByte(LineDirection);
  Writer.WriteByte(StartArrowStyle);
  Writer.WriteExtended(StartArrowSize);
  Writer.WriteByte(EndArrowStyle);
  Writer.WriteExtended(EndArrowSize);
}

void TRectRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  RoundWidth = Reader.ReadExtended();
  RoundHeight = Reader.ReadExtended();
}

void TRectRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteExtended(RoundWidth);
  Writer.WriteExtended(RoundHeight);
}

void TCDDiscRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  CDLeft = Reader.ReadExtended();
  CDTop = Reader.ReadExtended();
  // Height comes before width here, unlike in the common part. Both are extended values, so
  // swapping them would raise no error and just exchange the two.
  CDHeight = Reader.ReadExtended();
  CDWidth = Reader.ReadExtended();
  CDRWidth = Reader.ReadExtended();
  CDRHeight = Reader.ReadExtended();
  HoleSize = Reader.ReadExtended();
  CDStyle = Reader.ReadByte();
}

void TCDDiscRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteExtended(CDLeft);
  Writer.WriteExtended(CDTop);
  Writer.WriteExtended(CDHeight);
  Writer.WriteExtended(CDWidth);
  Writer.WriteExtended(CDRWidth);
  Writer.WriteExtended(CDRHeight);
  Writer.WriteExtended(HoleSize);
  Writer.WriteByte(CDStyle);
}

void TGradRectRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  // The fields lie packed without padding: 4 + 4 + 1 + 4 + 1 = 14 bytes.
  StartColor = Reader.ReadUInt32();
  EndColor = Reader.ReadUInt32();
  Direction = Reader.ReadByte();
  Precision = Reader.ReadInt32();
  ShowFrame = Reader.ReadByte();
}

void TGradRectRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteUInt32(StartColor);
  Writer.WriteUInt32(EndColor);
  Writer.WriteByte(Direction);
  Writer.WriteInt32(Precision);
  Writer.WriteByte(ShowFrame);
}

// Both counts come before the entries, so together they must fit in what is left.
void TTableRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  const int32_t RowCount = Reader.ReadInt32();
  const int32_t ColCount = Reader.ReadInt32();
  // Each count is tested by itself because the sum can hide a bad one: -1 rows and 5 columns would
  // add up to a plausible 4 entries.
  if (RowCount < 0 || ColCount < 0)
    throw EReadError(QStringLiteral("The stored table has a negative row or column count"));
  // Widening before the addition keeps it from overflowing: two counts of 2,000,000,000 exceed
  // int32_t. With 3 rows and 2 columns the check is for 5 entries of 16 bytes, 80 in all.
  Reader.RequireRemaining(static_cast<qint64>(RowCount) + ColCount, TableInfoBytes);
  // Reading replaces the former entries instead of adding to them. A negative count has thrown by
  // now and leaves them in place, although Common is already overwritten.
  Rows.clear();
  Cols.clear();
  for (int32_t Row = 0; Row < RowCount; ++Row)
    Rows.push_back(ReadTableInfo(Reader));
  for (int32_t Col = 0; Col < ColCount; ++Col)
    Cols.push_back(ReadTableInfo(Reader));
}

void TTableRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  // The reader needs both counts before the first entry, so they go out together; an empty table
  // is just two zeros.
  Writer.WriteInt32(static_cast<int32_t>(Rows.size()));
  Writer.WriteInt32(static_cast<int32_t>(Cols.size()));
  for (const TTableInfoRecord& Row : Rows)
    WriteTableInfo(Writer, Row);
  for (const TTableInfoRecord& Col : Cols)
    WriteTableInfo(Writer, Col);
}
