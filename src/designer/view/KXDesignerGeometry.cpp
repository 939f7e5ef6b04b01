/*
 * Keeps the view in step with the page's outline: the mixed label number, the orientation, the
 * label's place and the clip path of the label area. The page takes a change first, and the sheet
 * is then told to follow it. The clip path is built from the shape of the label being edited.
 */
#include "designer/view/KXDesigner.h"

#include "designer/view/KXDGrabHandles.h"
#include "document/KXDLabelClips.h"
#include "platform/MessagePresenter.h"
#include "printengine/KXPClipShape.h"

#include <QFileInfo>

TKXMixLBLInfo TKXDesigner::SetOneMixLblInfo(int Value) const
{
  // The leading :: is needed: inside the class the plain name finds this member, which takes one
  // argument, and hides the free function.
  return ::SetOneMixLblInfo(FPage->Stock().SheetInfo.MixLBLInfo, Value);
}

void TKXDesigner::SetMixLblNo(int Value)
{
  if (FPage->SetMixLblNo(Value))
    FSheet->FollowOutline();
}

void TKXDesigner::SetPrinterOrientation(QPageLayout::Orientation Value)
{
  if (!FPage->TakesOrientation())
    return;
  if (FPage->Turn(Value))
    FSheet->FollowOutline();
  else
    FSheet->StyleChanged();
  UpdateScrollRange();
}

void TKXDesigner::LabelPlaceChanged()
{
  UpdateScrollRange();
  UpdateAllGrabHandles();
  viewport()->update();
}

namespace {

// How the page paints a mixed label: 1 ellipse, 2 rounded rectangle, 3 picture, 0 plain.
int MixLabelPaintStyle(const QString& Style)
{
  if (Style == QLatin1String("3"))
    return 1;
  if (Style == QLatin1String("1") || Style == QLatin1String("2"))
    return 2;
  return IsPictureShape(Style) ? 3 : 0;
}

} // namespace

// FClipRgn has the zoom and the scroll offsets built in, so it has to be computed again after
// either changes. The path is left empty for a hidden sheet, and for a disc or free sheet without
// mixed labels.
void TKXDesigner::UpdateClipRgn()
{
  const TKXSheet& S = *FSheet;
  const bool Mixed = S.MixLBLCount() > 0;
  FnMixLblStyle = Mixed ? MixLabelPaintStyle(SetOneMixLblInfo(MixLblNo()).Style) : 0;
  const bool Shaped = S.Style() != TKXSheetStyle::stCDDisc && S.Style() != TKXSheetStyle::stFree;
  if (!S.Visible() || (!Mixed && !Shaped)) {
    FClipRgn = QPainterPath();
    return;
  }
  TKXLabelClipShape Shape = FPage->EditedLabelShape();
  if (Mixed && Shape.OuterType == ctNone) {
    // A mixed label of no known shape shows as a plain label, never as the previous label's shape.
    Shape.OuterType = ctRectangle;
    Shape.Width = S.WidthMM();
    Shape.Height = S.HeightMM();
    Shape.RoundWidth = 0;
    Shape.RoundHeight = 0;
  }
  const TKXLabelClips Clips = LabelClipsAt(Shape, S.LeftMM(), S.TopMM());
  const double Ppi = static_cast<double>(ZoomedPpi(PixelsPerInch(), FZoom));
  FClipRgn = LabelAreaPath(Clips.Outer, Clips.Inner, Ppi, QPoint(HorzScrollPosition(), VertScrollPosition()));
}
