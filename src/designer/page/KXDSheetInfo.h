#pragma once

#include "document/KXDMixLabelInfo.h"
#include "document/KXDSurface.h"
#include "platform/Colors.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>

enum class TKXSheetStyle : uint8_t { stRectangle, stEllipse, stImage, stCDDisc, stFree };
enum class TKXHoleStyle : uint8_t { hsRectangle, hsEllipse, hsNone };

// The Left item of a shape record that could not be produced.
inline const QString MixLblFailed = QStringLiteral("melong");

// A label stock: the sheet, its grid of labels or its mixed shapes. Lengths in mm.
struct TKXSheetInfo {
  QString LabelName;
  QString LabelDescription;
  TKXSheetStyle LabelStyle = TKXSheetStyle::stRectangle;
  QString LabelGubun;
  QString SheetCode;
  long double SheetWidth = 0;
  long double SheetHeight = 0;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  TColor SheetColor = clWhite;
  TColor LabelColor = clWhite;
  // Labels ACROSS the sheet (the grid's columns).
  int LabelRows = 0;
  // Labels DOWN the sheet (the grid's rows).
  int LabelCols = 0;
  long double LeftMargin = 0;
  long double TopMargin = 0;
  long double RightMargin = 0;
  long double BottomMargin = 0;
  // Gap between neighbouring labels across.
  long double DistRows = 0;
  // Gap between neighbouring labels down.
  long double DistCols = 0;
  QString ImagePath;
  QString FramePath;
  TKXHoleStyle HoleStyle = TKXHoleStyle::hsNone;
  long double HoleLeft = 0;
  long double HoleTop = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleRoundWidth = 0;
  long double HoleRoundHeight = 0;
  long double ClipAdjustX = 0;
  long double ClipAdjustY = 0;
  QString ProtectCode;
  TColor ShadowColor = 0x555555;
  QPoint FirstLabelPos;
  int MixLBLCnt = 0;
  TKXMixLBLInfo MixLBLInfo;
  QString imageNames;
  QString ImageEachPath;
};

// Size of one label of a regular grid; 0 when the stock has no label across
// (or down), which such a stock is refused for.
// The stock as a landscape page prints it: the sheet turned a quarter
// counter-clockwise, its rows becoming columns.
TKXSheetInfo TurnedToLandscape(const TKXSheetInfo& Portrait);

long double LabelWidthOf(const TKXSheetInfo& Info);
long double LabelHeightOf(const TKXSheetInfo& Info);

// Labels on one sheet of the stock: its mixed shapes, or its grid.
int LabelsPerSheet(const TKXSheetInfo& Info);

// Why a stock cannot be used, or the empty text when it can.
QString SheetInfoError(const TKXSheetInfo& Info);

// Every list of a mixed stock's record holds one item per shape, each ended
// by "/"; the text after the last "/" is no item. The page, its stock and the
// stock's editor read the shapes one way, the sheet pictures another.

// Item Index (from 1) of a list, or the empty text past its end.
QString ListItem(const QString& List, int Index);
// The item a pictured label takes from a list: item k trimmed, or the last
// item when the list is shorter; the empty text when the list holds none.
QString MixListItem(const QString& List, int k);

// A mixed sheet's shape whose style item is this code shows a picture
// instead of an outline.
constexpr char PictureShapeStyle = '4';
bool IsPictureShape(const QString& Style);
// Some shape of the style list shows a picture.
bool HasPictureShapes(const TKXMixLBLInfo& Lists);

// The record of mixed shape Value (from 1) as the page takes it: its items by
// ListItem, missing ones "0", and the hole items only for a shape that has a
// hole.
TKXMixLBLInfo SetOneMixLblInfo(const TKXMixLBLInfo& Lists, int Value);
// The same record, none when its Left item says it could not be produced.
std::optional<TKXMixLBLInfo> MixedShapeRecord(const TKXSheetInfo& Info, int Value);
// The record of shape k as the sheet pictures draw it: every item by
// MixListItem, missing ones "0".
TKXMixLBLInfo PicturedMixedShape(const TKXMixLBLInfo& Lists, int k);

// The shape of a label of a regular stock, relative to its corner.
TKXLabelClipShape RegularLabelShape(const TKXSheetInfo& Info);

// The shape of a mixed label from the record of one shape: an ellipse for
// Style "3", none for "0", a rectangle for any other text; the hole likewise.
// An item that is no number counts as 0.
TKXLabelClipShape MixedLabelShape(const TKXMixLBLInfo& One);
// The shape of label LabelNo (from 1) of a mixed stock; none for a shape
// record that could not be produced.
TKXLabelClipShape MixedLabelShapeOf(const TKXSheetInfo& Info, int LabelNo);

// Lengths of a stock beyond this (100 m) are damage, not a label.
constexpr long double MaxSheetLengthMM = 100000;

// An item of a shape record as a number; "." and "," both separate the
// decimals, whatever the locale. EConvertError for text that is no number and
// for a number that is not finite or beyond MaxSheetLengthMM either way.
long double MixItemToFloat(const QString& Item);

// The same, with 0 for an item that is empty or no such number.
long double MixLength(const QString& Item);

// A length as an item of a shape record: the shortest text that reads back
// as the same number, always with "." whatever the locale.
QString MixFloatToItem(long double Value);

// The landscape variant of a stock picture: "_" before the extension's dot.
QString LandscapePictureName(const QString& FileName);

// Where a picture named by a stock or a file lies inside PictureFolder; the
// empty text for a name that would lead outside it.
QString ConfinedPicturePath(const QString& PictureFolder, const QString& Name);
