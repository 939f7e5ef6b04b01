#pragma once

#include "document/KXDFileStream.h"

#include <cstdint>
#include <vector>

// Stored records of design objects, without the type byte that frames them.
// Each holds its fields as stored: enumerations and Booleans as their bytes,
// colours as TColor values, lengths in millimetres. Binding a record to an
// object is the object kind's own business.

// First in every record. Left and Top are relative to the label outline.
struct TCommonPart {
  long double Left = 0;
  long double Top = 0;
  long double Width = 0;
  long double Height = 0;
  TDesignBrush Brush;
  TDesignPen Pen;
  uint8_t MatchBrushColor = 0;
  int32_t GroupID = 0;
  int32_t ObjectID = 0;
  uint8_t Lock = 0;
  int32_t Layer = 0;

  // The memo and the ellipse store nothing else.
  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TCommonPart&) const = default;
};

// A record made of the common part and fields of its own; the older layouts
// keep those fields behind their own common part.
template <class TRecord> struct TCommonPartRecord {
  TCommonPart Common;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
  {
    Common.Read(Reader, Context);
    static_cast<TRecord*>(this)->ReadFields(Reader, Context);
  }
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
  {
    Common.Write(Writer, Context);
    static_cast<const TRecord*>(this)->WriteFields(Writer, Context);
  }
  bool operator==(const TCommonPartRecord&) const = default;
};

struct TLineRecord : TCommonPartRecord<TLineRecord> {
  uint8_t LineDirection = 0;   // TLineDirection
  uint8_t StartArrowStyle = 0; // TArrowStyle
  long double StartArrowSize = 0;
  uint8_t EndArrowStyle = 0;
  long double EndArrowSize = 0;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TLineRecord&) const = default;
};

struct TRectRecord : TCommonPartRecord<TRectRecord> {
  long double RoundWidth = 0;
  long double RoundHeight = 0;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TRectRecord&) const = default;
};

struct TCDDiscRecord : TCommonPartRecord<TCDDiscRecord> {
  long double CDLeft = 0;
  long double CDTop = 0;
  long double CDHeight = 0;
  long double CDWidth = 0;
  long double CDRWidth = 0;
  long double CDRHeight = 0;
  long double HoleSize = 0;
  uint8_t CDStyle = 0; // TCDLayout

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TCDDiscRecord&) const = default;
};

struct TGradRectRecord : TCommonPartRecord<TGradRectRecord> {
  uint32_t StartColor = 0;
  uint32_t EndColor = 0;
  uint8_t Direction = 0; // TGradDirection
  int32_t Precision = 0;
  uint8_t ShowFrame = 0;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TGradRectRecord&) const = default;
};

// One stored TKXTableInfo: a row's or a column's size and background.
struct TTableInfoRecord {
  uint8_t SizeFixed = 0;
  long double CellSize = 0;
  uint8_t BgTransparent = 0;
  uint32_t BgColor = 0;
  bool operator==(const TTableInfoRecord&) const = default;
};

// RowCount and ColCount are stored before the entries; a negative count is damage.
struct TTableRecord : TCommonPartRecord<TTableRecord> {
  std::vector<TTableInfoRecord> Rows;
  std::vector<TTableInfoRecord> Cols;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TTableRecord&) const = default;
};
