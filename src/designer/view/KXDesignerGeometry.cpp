#include "designer/view/KXDesigner.h"

#include "designer/view/KXDGrabHandles.h"
#include "document/KXDLabelClips.h"
#include "platform/MessagePresenter.h"
#include "printengine/KXPClipShape.h"

#include <QFileInfo>

bool TKXDesigner::ApplySheetInfo(const TKXSheetInfo& Info)
{
  const QString Error = FPage->ApplyStock(Info);
  if (!Error.isEmpty()) {
    PresentMessage(this, QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return false;
  }
  FSheet->StyleChanged();
  return true;
}

TKXMixLBLInfo TKXDesigner::SetOneMixLblInfo(int Value) const
{
  return ::SetOneMixLblInfo(FPage->Stock().SheetInfo.MixLBLInfo, Value);
}

TKXLabelClipShape TKXDesigner::LabelClipShape() const
{
  if (FPage->Stock().SheetInfo.MixLBLCnt > 0)
    return MixedLabelShapeOf(FPage->Stock().SheetInfo, MixLblNo());
  // The outline being edited, which Landscape may have turned.
  TKXLabelClipShape Shape = RegularLabelShape(FPage->Stock().SheetInfo);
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
  if (FPage->SetMixLblNo(Value))
    FSheet->FollowOutline();
}

void TKXDesigner::SetPrinterOrientation(QPageLayout::Orientation Value)
{
  if (!FPage->TakesOrientation())
    return;
  if (FPage->SetOrientation(Value, FPage->ImageDir, FSheet->Style() == TKXSheetStyle::stImage))
    FSheet->FollowOutline();
  else
    FSheet->StyleChanged();
  UpdateScrollRange();
}

void TKXDesigner::ObjResizeAdjust()
{
  for (auto& Object : FPage->ObjectList())
    Object->SetObjectBounds(Object->ObjectLeftMM() - FSheet->ObjX, Object->ObjectTopMM() - FSheet->objY,
                            Object->ObjectWidthMM(), Object->ObjectHeightMM());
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
  return IsPictureShape(Style) ? 3 : 0;
}

} // namespace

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
  TKXLabelClipShape Shape = LabelClipShape();
  if (Mixed && Shape.OuterType == ctNone) {
    // A mixed label of no known shape shows as a plain label, never as the previous label's shape.
    Shape.OuterType = ctRectangle;
    Shape.Width = S.WidthMM();
    Shape.Height = S.HeightMM();
    Shape.RoundWidth = 0;
    Shape.RoundHeight = 0;
  }
  const TKXLabelClips Clips = LabelClipsAt(Shape, S.LeftMM(), S.TopMM());
  const double Ppi = static_cast<double>(ZoomedPpi(FPixelsPerInch, FZoom));
  FClipRgn = LabelAreaPath(Clips.Outer, Clips.Inner, Ppi, QPoint(HorzScrollPosition(), VertScrollPosition()));
}
