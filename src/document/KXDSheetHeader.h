#pragma once

#include "document/KXDMixLabelInfo.h"

#include <QString>

#include <cstdint>

class TLittleEndianReader;
class TLittleEndianWriter;
struct TDesignStreamContext;

// Which of the optional fields a header layout holds.
struct TSheetHeaderLayout {
  bool HasLabelGubun = true;
  bool HasClipAdjustAndProtectCode = true;
  bool HasMixedLabels = true;
  bool HasCurrentTableName = true;
};

// The stored label stock and data link that open every page record and
// one-page design file, field for field as stored. Lengths are millimetres.
struct TSheetHeaderRecord {
  QString CompName;
  QString TypeName;
  QString CodeName;
  QString LabelDescription;
  uint8_t LabelStyle = 0; // TKXSheetStyle ordinal
  QString LabelGubun;
  QString SheetCode;
  long double SheetWidth = 0;
  long double SheetHeight = 0;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  uint32_t SheetColor = 0;
  uint32_t LabelColor = 0;
  int32_t LabelRows = 0;
  int32_t LabelCols = 0;
  long double LeftMargin = 0;
  long double TopMargin = 0;
  long double RightMargin = 0;
  long double BottomMargin = 0;
  long double DistRows = 0;
  long double DistCols = 0;
  QString ImagePath;
  uint8_t HoleStyle = 0; // TKXHoleStyle ordinal
  long double HoleLeft = 0;
  long double HoleTop = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleRoundWidth = 0;
  long double HoleRoundHeight = 0;
  long double ClipAdjustX = 0;
  long double ClipAdjustY = 0;
  QString ProtectCode;
  // Stored from version 301 on.
  int32_t MixLBLCnt = 0;
  TKXMixLBLInfo MixLBLInfo;
  uint8_t PrinterOrientation = 0; // poPortrait 0, poLandscape 1
  QString CurrentDataMode;
  QString CurrentMDBFile;
  int32_t CurrentSelectMode = 0;
  int32_t CurrentGroupID = 0;
  QString CurrentIndexField;
  // Always written; read only for pages with isVantaMark9 set.
  QString CurrentTableName;

  // The current layout: the mixed-label block from version 301 on, and
  // CurrentTableName always written but read only for isVantaMark9 pages.
  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  // Any layout of the header; fields the layout lacks keep their values.
  void ReadLayout(TLittleEndianReader& Reader, const TSheetHeaderLayout& Layout);
  void WriteLayout(TLittleEndianWriter& Writer, const TSheetHeaderLayout& Layout) const;
  bool operator==(const TSheetHeaderRecord&) const = default;
};
