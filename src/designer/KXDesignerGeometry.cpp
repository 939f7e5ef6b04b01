/*
 * Keeps the sheet outline, the objects and the clip path in step with the stock, the label being
 * edited and the orientation. SheetInfo holds the stock as described, while FSheet holds the
 * outline as shown, which Landscape turns. ApplySheetInfo stores a new stock, SetMixLblNo and
 * SetPrinterOrientation write the outline from it, and LabelClipShape and UpdateClipRgn read the
 * outline back. FnMixLblNo names the current label of a mixed stock throughout. The clip path is a
 * snapshot, so it has to be rebuilt after the outline, zoom or scroll position changes.
 */
#include "designer/KXDesigner.h"

#include "designer/KXDGrabHandles.h"
#include "document/KXDLabelClips.h"
#include "platform/MessagePresenter.h"
#include "printengine/KXPClipShape.h"

#include <QFileInfo>

bool TKXDesigner::ApplySheetInfo(const TKXSheetInfo& Info)
{
  // Everything is checked before anything is stored, so a refused stock leaves the page as it was.
  const QString Error = SheetInfoError(Info);
  if (!Error.isEmpty()) {
    PresentMessage(this, QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return false;
  }
  SheetInfo = Info;
  // The page paints a mixed stock's current shape from the sheet's own count and items.
  FSheet->SetMixLBLCount(Info.MixLBLCnt);
  FSheet->SetMixLBLInfo(Info.MixLBLInfo);
  // Labels gets one entry more than the count, so the highest label number is a valid index: 3 by
  // 7 labels need 22 entries. It only grows here, and the entries already present keep their
  // values.
  const int LabelCount = std::max(Info.MixLBLCnt, Info.LabelRows * Info.LabelCols);
  if (static_cast<int>(Labels.size()) < LabelCount + 1)
    Labels.resize(LabelCount + 1, false);
  return true;
}

TKXMixLBLInfo TKXDesigner::SetOneMixLblInfo(int Value) const
{
  // The leading :: reaches the free function; without it the name would find this member, which
  // takes one argument.
  return ::SetOneMixLblInfo(SheetInfo.MixLBLInfo, Value);
}

TKXLabelClipShape TKXDesigner::LabelClipShape() const
{
  // A mixed label's shape comes straight from the stock's items, not from the outline on the page.
  if (SheetInfo.MixLBLCnt > 0)
    return MixedLabelShapeOf(SheetInfo, FnMixLblNo);
  // The outline being edited, which Landscape may have turned.
  TKXLabelClipShape Shape = RegularLabelShape(SheetInfo);
  Shape.Width = FSheet->WidthMM();
  Shape.Height = FSheet->HeightMM();
  Shape.RoundWidth = FSheet->RoundWidthMM();
  Shape.RoundHeight = FSheet->RoundHeightMM();
  Shape.HoleLeft = FSheet->HoleLeft();
  Shape.HoleTop = FSheet->HoleTop();
  Shape.HoleWidth = FSheet->HoleWidth();
  Shape.HoleHeight = FSheet->HoleHeight();
  Shape.HoleRoundWidth = FSheet->HoleRoundWidth();
  Shape.HoleRoundHeight = FSheet->HoleRoundHeight();
  return Shape;
}

void TKXDesigner::SetMixLblNo(int Value)
{
  // The number is kept even if the lookup below fails; a Left of MixLblFailed marks that failure,
  // and the outline then stays as it was. The hole's corner radii are not set here, so
  // SetPrinterOrientation adds them.
  FnMixLblNo = Value;
  const TKXMixLBLInfo One = SetOneMixLblInfo(Value);
  if (One.Left == MixLblFailed)
    return;
  FSheet->SetWidthMM(MixItemToFloat(One.Width));
  FSheet->SetHeightMM(MixItemToFloat(One.Height));
  FSheet->SetRoundWidthMM(MixItemToFloat(One.WRound));
  FSheet->SetRoundHeightMM(MixItemToFloat(One.HRound));
  FSheet->SetHoleLeft(MixItemToFloat(One.HoleLeft));
  FSheet->SetHoleTop(MixItemToFloat(One.HoleTop));
  FSheet->SetHoleWidth(MixItemToFloat(One.HoleWidth));
  FSheet->SetHoleHeight(MixItemToFloat(One.HoleHeight));
}

void TKXDesigner::SetPrinterOrientation(QPageLayout::Orientation Value)
{
  // Only the dtKVO type can be turned, unless Tag is set; otherwise not even the stored
  // orientation changes.
  if (DesignType() != TDesignType::dtKVO && Tag == 0)
    return;
  FPage->Stock().Orientation = Value;

  QString PortraitFile;
  QString LandscapeFile;
  const QString Candidate = ConfinedPicturePath(ImageDir, SheetInfo.ImagePath);
  if (!Candidate.isEmpty() && QFileInfo::exists(Candidate)) {
    PortraitFile = Candidate;
    LandscapeFile = LandscapePictureName(Candidate);
    // A missing landscape picture is dropped here, so that the choice further down can fall back
    // on the portrait one.
    if (!QFileInfo::exists(LandscapeFile))
      LandscapeFile.clear();
  }

  const bool Mixed = SheetInfo.MixLBLCnt > 0;
  const TKXSheetInfo& R = SheetInfo;
  // Each branch writes the outline afresh from the stock instead of swapping the current values,
  // so setting the same orientation twice does not turn the label twice.
  if (Value == QPageLayout::Portrait) {
    if (!Mixed) {
      FSheet->SetHeightMM(LabelHeight());
      FSheet->SetWidthMM(LabelWidth());
      FSheet->SetRoundWidthMM(R.RoundWidth);
      FSheet->SetRoundHeightMM(R.RoundHeight);
      FSheet->SetHoleLeft(R.HoleLeft);
      FSheet->SetHoleTop(R.HoleTop);
      FSheet->SetHoleWidth(R.HoleWidth);
      FSheet->SetHoleHeight(R.HoleHeight);
      FSheet->SetHoleRoundWidth(R.HoleRoundWidth);
      FSheet->SetHoleRoundHeight(R.HoleRoundHeight);
    } else {
      SetMixLblNo(FnMixLblNo);
      const TKXMixLBLInfo One = SetOneMixLblInfo(FnMixLblNo);
      if (One.Left != MixLblFailed) {
        FSheet->SetHoleRoundWidth(MixItemToFloat(One.HoleWRound));
        FSheet->SetHoleRoundHeight(MixItemToFloat(One.HoleHRound));
      }
    }
  } else if (!Mixed) {
    FSheet->SetWidthMM(LabelHeight());
    FSheet->SetHeightMM(LabelWidth());
    FSheet->SetRoundWidthMM(R.RoundHeight);
    FSheet->SetRoundHeightMM(R.RoundWidth);
    FSheet->SetHoleLeft(R.HoleTop);
    // A quarter turn counter-clockwise sends the left edge to the bottom, so the hole's distance
    // from the right becomes its distance from the top. A label 100 wide with a hole at left 10
    // and width 20 gets a top of 100 - 10 - 20 = 70. HeightMM must already hold the turned height,
    // which is the label's width.
    FSheet->SetHoleTop(FSheet->HeightMM() - R.HoleLeft - R.HoleWidth);
    FSheet->SetHoleWidth(R.HoleHeight);
    FSheet->SetHoleHeight(R.HoleWidth);
    FSheet->SetHoleRoundWidth(R.HoleRoundHeight);
    FSheet->SetHoleRoundHeight(R.HoleRoundWidth);
  } else {
    const TKXMixLBLInfo One = SetOneMixLblInfo(FnMixLblNo);
    if (One.Left != MixLblFailed) {
      FSheet->SetWidthMM(MixItemToFloat(One.Height));
      FSheet->SetHeightMM(MixItemToFloat(One.Width));
      FSheet->SetRoundWidthMM(MixItemToFloat(One.HRound));
      FSheet->SetRoundHeightMM(MixItemToFloat(One.WRound));
      FSheet->SetHoleLeft(MixItemToFloat(One.HoleTop));
      FSheet->SetHoleTop(MixItemToFloat(One.HoleLeft));
      FSheet->SetHoleWidth(MixItemToFloat(One.HoleHeight));
      FSheet->SetHoleHeight(MixItemToFloat(One.HoleWidth));
      FSheet->SetHoleRoundWidth(MixItemToFloat(One.HoleHRound));
      FSheet->SetHoleRoundHeight(MixItemToFloat(One.HoleWRound));
    }
  }

  const bool PictureStock = FSheet->Style() == TKXSheetStyle::stImage;
  if (Value == QPageLayout::Portrait) {
    FSheet->SetPicture(TKXSheet::TShownPicture::Portrait);
    if (!PictureStock)
      FSheet->SetPicture_P(QImage());
    else if (!PortraitFile.isEmpty())
      FSheet->SetPicture_P(FSheet->CachedPicture(PortraitFile));
  } else {
    FSheet->SetPicture(TKXSheet::TShownPicture::Landscape);
    // A stock that is not a picture clears any earlier image. A picture stock tries the landscape
    // file first, then the portrait file, and shows an empty image if there is neither.
    if (!PictureStock)
      FSheet->SetPicture_L(QImage());
    else if (!LandscapeFile.isEmpty())
      FSheet->SetPicture_L(FSheet->CachedPicture(LandscapeFile));
    else if (!PortraitFile.isEmpty())
      FSheet->SetPicture_L(FSheet->CachedPicture(PortraitFile));
    else
      FSheet->SetPicture_L(QImage());
  }
  UpdateScrollRange();
}

void TKXDesigner::ObjResizeAdjust()
{
  // Moves every object by the offset collected in the sheet while keeping its size: with ObjX at
  // 5, a left of 12 becomes 7.
  for (auto& Object : FPage->ObjectList())
    Object->SetObjectBounds(Object->ObjectLeftMM() - FSheet->ObjX, Object->ObjectTopMM() - FSheet->objY,
                            Object->ObjectWidthMM(), Object->ObjectHeightMM());
  // The offset is now part of the objects' positions; left in place, it would be applied again on
  // the next call.
  FSheet->ObjX = 0;
  FSheet->objY = 0;
  UpdateScrollRange();
  viewport()->update();
  UpdateAllGrabHandles();
}

namespace {

// How the page paints a mixed label: 1 ellipse, 2 rounded rectangle, 3 picture, 0 plain.
int MixLabelPaintStyle(const QString& Style)
{
  if (Style == QLatin1String("3"))
    return 1;
  if (Style == QLatin1String("1") || Style == QLatin1String("2"))
    return 2;
  return Style == QLatin1String("4") ? 3 : 0;
}

} // namespace

void TKXDesigner::UpdateClipRgn()
{
  const TKXSheet& S = *FSheet;
  const bool Mixed = S.MixLBLCount() > 0;
  FnMixLblStyle = Mixed ? MixLabelPaintStyle(SetOneMixLblInfo(FnMixLblNo).Style) : 0;
  const bool Shaped = S.Style() != TKXSheetStyle::stCDDisc && S.Style() != TKXSheetStyle::stFree;
  // A hidden sheet gets an empty path, and so does a disc or free sheet unless the stock is mixed,
  // since a mixed stock takes its shape from the label item and not from the sheet style.
  if (!S.Visible() || (!Mixed && !Shaped)) {
    FClipRgn = QPainterPath();
    return;
  }
  TKXLabelClipShape Shape = LabelClipShape();
  if (Mixed && Shape.OuterType == ctNone) {
    // A mixed label of no known shape shows as a plain label, never as the previous label's shape.
    Shape.OuterType = ctRectangle;
    Shape.Width = S.WidthMM();
    Shape.Height = S.HeightMM();
    Shape.RoundWidth = 0;
    Shape.RoundHeight = 0;
  }
  // The shape is measured in millimetres from the label's own corner, so it is placed at the
  // sheet's position first. The path is then built at the zoomed resolution and with the current
  // scroll offset.
  const TKXLabelClips Clips = LabelClipsAt(Shape, S.LeftMM(), S.TopMM());
  const double Ppi = static_cast<double>(ZoomedPpi(FPixelsPerInch, FZoom));
  FClipRgn = LabelAreaPath(Clips.Outer, Clips.Inner, Ppi, QPoint(HorzScrollPosition(), VertScrollPosition()));
}
