#pragma once

#include "designer/page/KXDSheetInfo.h"
#include "document/KXDGraphicTools.h"
#include "document/KXDMixLabelInfo.h"
#include "platform/Colors.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <cstdint>

// The label being edited as the stock and the page's orientation give it,
// in millimetres: its size and corners, its hole relative to its corner, the
// mixed shapes and the stock's pictures.
struct TKXLabelOutline {
  long double Width = 90;
  long double Height = 100;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  long double HoleLeft = 0;
  long double HoleTop = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleRoundWidth = 0;
  long double HoleRoundHeight = 0;
  int MixLBLCnt = 0;
  TKXMixLBLInfo MixLBLInfo;

  // The picture shown for a picture stock: the portrait or the landscape one.
  enum class TShownPicture : uint8_t { None, Portrait, Landscape };
  TShownPicture ShownPicture = TShownPicture::None;
  QImage Picture_P;
  QImage Picture_L;
  const QImage* Picture() const;
};

// How a view draws the page's label outline: shown once the page has a
// stock, in the stock's style and colour, with its shadow.
struct TKXOutlineLook {
  bool Shown = false;
  TKXSheetStyle Style = TKXSheetStyle::stRectangle;
  TBrush Brush;
  TColor ShadowColor = 0x555555;
};

// The stock a page is designed on, as paper needs it: the sheet, how the
// page is turned, the label's outline, the printer's offsets and the pen of
// the stock's outlines.
struct TKXPageStock {
  TKXSheetInfo SheetInfo;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  TKXLabelOutline Outline;
  TKXOutlineLook Look;
  // The shape of a mixed sheet being edited (from 1).
  int MixLblNo = 1;
  // The stock's names in the catalogue: its maker, product type and code.
  QString CompName;
  QString TypeName;
  QString CodeName;
  // Printer offsets (mm) the print routines apply when asked to.
  long double TopMargin = 0;
  long double LeftMargin = 0;
  TColor OutlineColor = 0xC0C0C0;
  long double OutlineWidth = 0.1L;
};

// The page's link to a data file, as its sheet header stores it.
struct TKXPageDataLink {
  QString CurrentDataMode;
  QString CurrentMDBFile;
  int CurrentSelectMode = 0;
  int CurrentGroupID = 0;
  QString CurrentIndexField;
  QString CurrentTableName;
  // The page is linked to a data file; its page record is then the database-linked form.
  bool UsedDB = false;
};

// Takes mixed shape No's size, corners and hole (its hole's corners stay);
// false, the outline as it was, when the shape's record cannot be made.
bool TakeMixedShape(TKXLabelOutline& Outline, const TKXSheetInfo& Info, int No);

// The outline as the stock gives it for the page's orientation: a grid's
// label, or a mixed sheet's shape MixLblNo, turned a quarter for landscape.
// False when a mixed shape's record cannot be made; its size then stays.
bool TakeStockOutline(TKXLabelOutline& Outline, const TKXSheetInfo& Info, QPageLayout::Orientation Orientation,
                      int MixLblNo);

class TKXPPreview;

// Record the stock's label outlines, holes or pictures on Preview's current
// page as shapes that paper leaves off unless the preview prints the stock:
// a grid's labels, a mixed sheet's shapes, or whichever the stock has.
void RecordGridOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                        long double prnTopMargin);
void RecordMixedOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                         long double prnTopMargin);
void RecordStockOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                         long double prnTopMargin);
