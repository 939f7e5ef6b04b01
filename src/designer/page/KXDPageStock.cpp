/*
 * Turns a stock's sheet data into the outline of one label and draws the outlines of a whole sheet
 * on a preview's canvas, in millimetres. TakeStockOutline fills a TKXLabelOutline for the page's
 * orientation, and RecordStockOutlines later reads that outline together with the sheet data it
 * came from. Both must therefore belong to the same stock and orientation, or labels and holes
 * land in the wrong place. Grids of equal labels are computed from margins and gaps; mixed stocks
 * are read from slash-ended lists, one item per label.
 */
#include "designer/page/KXDPageStock.h"

#include "document/KXDGraphicTools.h"
#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPPreview.h"

#include <QFile>
#include <QImage>

#include <utility>

// The pointer leads into this outline's own member, so it must not outlive the outline. Null means
// no picture is shown, and callers have to test for it.
const QImage* TKXLabelOutline::Picture() const
{
  switch (ShownPicture) {
  case TShownPicture::Portrait:
    return &Picture_P;
  case TShownPicture::Landscape:
    return &Picture_L;
  case TShownPicture::None:
    break;
  }
  return nullptr;
}

namespace {

// A mixed shape's size, corners and hole; its hole's corners stay.
void TakeMixedRecord(TKXLabelOutline& Outline, const TKXMixLBLInfo& One)
{
  Outline.Width = MixItemToFloat(One.Width);
  Outline.Height = MixItemToFloat(One.Height);
  Outline.RoundWidth = MixItemToFloat(One.WRound);
  Outline.RoundHeight = MixItemToFloat(One.HRound);
  Outline.HoleLeft = MixItemToFloat(One.HoleLeft);
  Outline.HoleTop = MixItemToFloat(One.HoleTop);
  Outline.HoleWidth = MixItemToFloat(One.HoleWidth);
  Outline.HoleHeight = MixItemToFloat(One.HoleHeight);
}

// The outline across becomes the outline down: the label turned with its page.
void Transpose(TKXLabelOutline& O)
{
  std::swap(O.Width, O.Height);
  std::swap(O.RoundWidth, O.RoundHeight);
  std::swap(O.HoleLeft, O.HoleTop);
  std::swap(O.HoleWidth, O.HoleHeight);
  std::swap(O.HoleRoundWidth, O.HoleRoundHeight);
}

} // namespace

// Sizes are taken as they lie on the sheet, without turning them for a landscape page. When there
// is no record for No, the outline is left untouched and false comes back.
bool TakeMixedShape(TKXLabelOutline& Outline, const TKXSheetInfo& Info, int No)
{
  const std::optional<TKXMixLBLInfo> One = MixedShapeRecord(Info, No);
  if (!One)
    return false;
  TakeMixedRecord(Outline, *One);
  return true;
}

// MixLblNo counts only for a mixed stock; a grid's labels are all alike. False comes only from a
// mixed number without a record, before anything in the outline has changed.
bool TakeStockOutline(TKXLabelOutline& Outline, const TKXSheetInfo& Info, QPageLayout::Orientation Orientation,
                      int MixLblNo)
{
  const bool Mixed = Info.MixLBLCnt > 0;
  TKXLabelOutline& O = Outline;
  if (Mixed) {
    const std::optional<TKXMixLBLInfo> One = MixedShapeRecord(Info, MixLblNo);
    if (!One)
      return false;
    TakeMixedRecord(O, *One);
    O.HoleRoundWidth = MixItemToFloat(One->HoleWRound);
    O.HoleRoundHeight = MixItemToFloat(One->HoleHRound);
  } else {
    O.Width = LabelWidthOf(Info);
    O.Height = LabelHeightOf(Info);
    O.RoundWidth = Info.RoundWidth;
    O.RoundHeight = Info.RoundHeight;
    O.HoleLeft = Info.HoleLeft;
    O.HoleTop = Info.HoleTop;
    O.HoleWidth = Info.HoleWidth;
    O.HoleHeight = Info.HoleHeight;
    O.HoleRoundWidth = Info.HoleRoundWidth;
    O.HoleRoundHeight = Info.HoleRoundHeight;
  }
  // The swap has to come first: the hole's new top is measured from O.Height, which only now holds
  // the sheet's label width. With a label 100 wide and a hole 20 wide at 10 from the left, the
  // hole's top becomes 100 - 10 - 20 = 70.
  if (Orientation == QPageLayout::Landscape) {
    Transpose(O);
    // A grid's sheet turns a quarter counter-clockwise: the hole's left edge becomes its bottom.
    if (!Mixed)
      O.HoleTop = O.Height - Info.HoleLeft - Info.HoleWidth;
  }
  return true;
}

namespace {

// The stock's shapes carry this mark: the screen shows them, paper only on request.
constexpr int SheetShapeType = 1;

// The clear brush keeps the shapes hollow, so only their edges are drawn. The settings stay on the
// canvas afterwards; nothing here puts the old ones back.
void SetOutlinePen(TKXPCanvas& Canvas, TColor Color, long double WidthMM)
{
  Canvas.Brush() = TKXPBrush{clBlack, bsClear};
  Canvas.Pen().Color = Color;
  Canvas.Pen().Style = psSolid;
  Canvas.PenWidth = WidthMM;
}

TKXPPicture BitmapOf(const QImage& Image)
{
  TKXPPicture Picture;
  Picture.Format = gtBitmap;
  Picture.Image = Image;
  return Picture;
}

// One label's shape and hole, the hole's corner at (HoleX, HoleY) from the label's.
struct TLabelShape {
  long double X = 0;
  long double Y = 0;
  long double Width = 0;
  long double Height = 0;
  // Corner sizes are twice the rounding given in the stock; whoever fills the shape does the
  // doubling.
  long double CornerWidth = 0;
  long double CornerHeight = 0;
  long double HoleX = 0;
  long double HoleY = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleCornerWidth = 0;
  long double HoleCornerHeight = 0;
};

// Draws the label first and its hole after it, both marked as sheet shapes. Picture matters only
// to the image style and may be null, in which case that label draws nothing.
void RecordShape(TKXPCanvas& Canvas, TKXSheetStyle Style, TKXHoleStyle Hole, const TLabelShape& S,
                 const QImage* Picture)
{
  const long double X2 = S.X + S.Width;
  const long double Y2 = S.Y + S.Height;
  switch (Style) {
  case TKXSheetStyle::stRectangle:
    Canvas.RoundRect(S.X, S.Y, X2, Y2, S.CornerWidth, S.CornerHeight, KXPMillimeters, SheetShapeType);
    break;
  case TKXSheetStyle::stEllipse:
    Canvas.Ellipse(S.X, S.Y, X2, Y2, KXPMillimeters, SheetShapeType);
    break;
  case TKXSheetStyle::stImage:
    if (Picture != nullptr)
      Canvas.StretchDraw(S.X, S.Y, X2, Y2, BitmapOf(*Picture), KXPMillimeters, SheetShapeType);
    // Picture labels leave here, as do discs and free shapes below, so a hole style set for them
    // has no effect.
    return;
  case TKXSheetStyle::stCDDisc:
  case TKXSheetStyle::stFree:
    return;
  }
  // The hole's corner is relative to the label, so it moves along with each label of the sheet.
  const long double HX = S.X + S.HoleX;
  const long double HY = S.Y + S.HoleY;
  if (Hole == TKXHoleStyle::hsRectangle)
    Canvas.RoundRect(HX, HY, HX + S.HoleWidth, HY + S.HoleHeight, S.HoleCornerWidth, S.HoleCornerHeight, KXPMillimeters,
                     SheetShapeType);
  else if (Hole == TKXHoleStyle::hsEllipse)
    Canvas.Ellipse(HX, HY, HX + S.HoleWidth, HY + S.HoleHeight, KXPMillimeters, SheetShapeType);
}

// The items of a mixed stock's list, taken one per label; the last item
// serves every label after it.
class TMixList {
public:
  explicit TMixList(const QString& List) : FList(List) {}

  // An item counts only when a slash ends it, so a text without any slash has none.
  bool HasItem() const { return FList.contains('/'); }

  // Takes the first item off the list. "10/20/" gives 10, then 20 for every later call; "10/20"
  // gives 10 and then empty text, as no slash ends the 20.
  QString NextText()
  {
    const qsizetype Slash = FList.indexOf('/');
    if (Slash < 0)
      return QString();
    const QString Item = FList.left(Slash).trimmed();
    // The item is removed only if text follows its slash. The last one stays in place, which is
    // what makes it repeat.
    if (Slash + 1 < FList.size())
      FList.remove(0, Slash + 1);
    return Item;
  }

  // A damaged catalogue row gives 0 rather than stopping the print.
  long double NextNumber() { return MixLength(NextText()); }

private:
  // What is still to be read, the next item at the front.
  QString FList;
};

} // namespace

void RecordGridOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                        long double prnTopMargin)
{
  TKXPCanvas& Canvas = Preview.Canvas();
  SetOutlinePen(Canvas, Stock.OutlineColor, Stock.OutlineWidth);
  const TKXSheetInfo& I = Stock.SheetInfo;
  const long double W = Stock.Outline.Width;
  const long double H = Stock.Outline.Height;
  const QImage* Picture = Stock.Outline.Picture();
  const bool Landscape = Stock.Orientation == QPageLayout::Landscape;
  // The names run crosswise: LabelCols counts the labels down the sheet and DistCols is the gap
  // between them, while LabelRows and DistRows do the same across. Swapping them to match the
  // names would break the layout.
  for (int Row = 0; Row < I.LabelCols; ++Row) {
    for (int Col = 0; Col < I.LabelRows; ++Col) {
      TLabelShape S;
      S.Width = W;
      S.Height = H;
      if (Landscape) {
        // Sheet rows run along the page, the sheet's right edge at the page's top.
        const int N = I.LabelRows - 1 - Col;
        S.X = prnTopMargin + I.TopMargin + Row * (W + I.DistCols);
        // The sheet lies against the page's bottom, and the printer's left margin is subtracted
        // because the sheet's right now points up. With page height 210, sheet width 200, right
        // margin 5, no printer margin, labels 60 high, gap 3 and three across, the sheet's last
        // column starts at 10 + 5 = 15 and its first at 15 + 2 * 63 = 141.
        S.Y = (Preview.PageHeight().AsMillimeters() - I.SheetWidth) + (I.RightMargin - prnLeftMargin) +
              N * (H + I.DistRows);
        S.CornerWidth = 2 * I.RoundHeight;
        S.CornerHeight = 2 * I.RoundWidth;
        S.HoleX = I.HoleTop;
        // Taken from the outline, where TakeStockOutline has already measured it from the turned
        // label's top.
        S.HoleY = Stock.Outline.HoleTop;
        S.HoleWidth = I.HoleHeight;
        S.HoleHeight = I.HoleWidth;
        S.HoleCornerWidth = 2 * I.HoleRoundHeight;
        S.HoleCornerHeight = 2 * I.HoleRoundWidth;
      } else {
        S.X = prnLeftMargin + I.LeftMargin + Col * (W + I.DistRows);
        S.Y = prnTopMargin + I.TopMargin + Row * (H + I.DistCols);
        S.CornerWidth = 2 * I.RoundWidth;
        S.CornerHeight = 2 * I.RoundHeight;
        S.HoleX = I.HoleLeft;
        S.HoleY = I.HoleTop;
        S.HoleWidth = I.HoleWidth;
        S.HoleHeight = I.HoleHeight;
        S.HoleCornerWidth = 2 * I.HoleRoundWidth;
        S.HoleCornerHeight = 2 * I.HoleRoundHeight;
      }
      RecordShape(Canvas, I.LabelStyle, I.HoleStyle, S, Picture);
    }
  }
}

void RecordMixedOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                         long double prnTopMargin)
{
  // On a landscape page the lists are not read; the grid's margins, gaps and counts place the
  // labels, with the size held in the outline.
  if (Stock.Orientation == QPageLayout::Landscape) {
    RecordGridOutlines(Preview, Stock, prnLeftMargin, prnTopMargin);
    return;
  }
  TKXPCanvas& Canvas = Preview.Canvas();
  SetOutlinePen(Canvas, Stock.OutlineColor, Stock.OutlineWidth);
  const TKXSheetInfo& SheetInfo = Stock.SheetInfo;
  const TKXMixLBLInfo& Lists = SheetInfo.MixLBLInfo;
  TMixList Style(Lists.Style), Left(Lists.Left), Top(Lists.Top), Height(Lists.Height), Width(Lists.Width);
  TMixList HRound(Lists.HRound), WRound(Lists.WRound), ImageName(Lists.ImageName);
  TMixList HoleStyle(Lists.HoleStyle), HoleLeft(Lists.HoleLeft), HoleTop(Lists.HoleTop);
  TMixList HoleHeight(Lists.HoleHeight), HoleWidth(Lists.HoleWidth), HoleHRound(Lists.HoleHRound);
  TMixList HoleWRound(Lists.HoleWRound);
  // Pictures named by the stock are loaded here, leaving the outline's own alone.
  QImage Picture = Stock.Outline.Picture() ? *Stock.Outline.Picture() : QImage();
  // The lists share no index, only their pace: each number list must give up one item per label,
  // even for a shape that is not drawn, or the later labels would get their neighbours' values.
  for (int i = 1; i <= SheetInfo.MixLBLCnt; ++i) {
    TLabelShape S;
    S.X = prnLeftMargin + Left.NextNumber();
    S.Y = prnTopMargin + Top.NextNumber();
    S.Height = Height.NextNumber();
    S.Width = Width.NextNumber();
    S.CornerHeight = 2 * HRound.NextNumber();
    S.CornerWidth = 2 * WRound.NextNumber();
    const QString Kind = Style.HasItem() ? Style.NextText() : QString();
    // An unknown or empty style stays free, so neither the label nor its hole is drawn.
    TKXSheetStyle Shape = TKXSheetStyle::stFree;
    if (Kind == "1" || Kind == "2") {
      Shape = TKXSheetStyle::stRectangle;
    } else if (Kind == "3") {
      Shape = TKXSheetStyle::stEllipse;
    } else if (IsPictureShape(Kind)) {
      Shape = TKXSheetStyle::stImage;
      // Names are taken only by picture labels, so the second picture label gets the second name
      // wherever it stands. If the file is absent, the picture from before stays in use, be it the
      // outline's or an earlier label's.
      const QString File = ConfinedPicturePath(SheetInfo.ImagePath, ImageName.NextText());
      if (!File.isEmpty() && QFile::exists(File))
        Picture.load(File);
    }
    S.HoleX = HoleLeft.NextNumber();
    S.HoleY = HoleTop.NextNumber();
    S.HoleHeight = HoleHeight.NextNumber();
    S.HoleWidth = HoleWidth.NextNumber();
    S.HoleCornerHeight = 2 * HoleHRound.NextNumber();
    S.HoleCornerWidth = 2 * HoleWRound.NextNumber();
    const QString HoleKind = HoleStyle.HasItem() ? HoleStyle.NextText() : QString();
    TKXHoleStyle Hole = TKXHoleStyle::hsNone;
    if (HoleKind == "3")
      Hole = TKXHoleStyle::hsEllipse;
    else if (HoleKind == "1" || HoleKind == "2")
      Hole = TKXHoleStyle::hsRectangle;
    // A null image is passed as no picture, which also covers a file that exists but could not be
    // loaded.
    RecordShape(Canvas, Shape, Hole, S, Picture.isNull() ? nullptr : &Picture);
  }
}

// Splits on the same count as TakeStockOutline, so a stock whose outline came from a mixed record
// is also drawn as mixed.
void RecordStockOutlines(TKXPPreview& Preview, const TKXPageStock& Stock, long double prnLeftMargin,
                         long double prnTopMargin)
{
  if (Stock.SheetInfo.MixLBLCnt >= 1)
    RecordMixedOutlines(Preview, Stock, prnLeftMargin, prnTopMargin);
  else
    RecordGridOutlines(Preview, Stock, prnLeftMargin, prnTopMargin);
}
