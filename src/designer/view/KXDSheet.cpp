#include "designer/view/KXDSheet.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDesigner.h"
#include "platform/Units.h"

#include <QFileInfo>
#include <QScopedValueRollback>

TKXSheet::TKXSheet(TKXDesigner& ADesigner) : FParent(&ADesigner), FPaintBox(std::make_unique<TKXPaintBox>(ADesigner)) {}

TKXSheet::~TKXSheet() = default;

const TKXLabelOutline& TKXSheet::Outline() const
{
  return FParent->Page().Stock().Outline;
}

void TKXSheet::ChangeLook(const std::function<void(TKXOutlineLook&)>& Change)
{
  TKXPageStock Changed = FParent->Page().Stock();
  Change(Changed.Look);
  // The page tells the surface, which shows the new look where the outline lies.
  const QScopedValueRollback<bool> LookOnly(FLookChanging, true);
  FParent->Page().PutBackStock(Changed);
}

const TKXOutlineLook& TKXSheet::Look() const
{
  return FParent->Page().Stock().Look;
}

long double TKXSheet::FromUnit(long double Value) const
{
  return RulerUnitToMM(Value, FParent->RulerUnit());
}

long double TKXSheet::ToUnit(long double Value) const
{
  return MMToRulerUnit(Value, FParent->RulerUnit());
}

long double TKXSheet::CentredStart(int ClientPixels, long double LengthMM) const
{
  return std::max<long double>(0, (FromUnit(FParent->Pixel2Unit(ClientPixels)) - LengthMM) / 2);
}

long double TKXSheet::OnWholePixel(long double MM) const
{
  return PixelsToMM(FParent->MM2PixelAtZoom(FParent->Zoom(), MM), ZoomedPpi(FParent->PixelsPerInch(), FParent->Zoom()));
}

int TKXSheet::ShadowMargin() const
{
  return Style() == TKXSheetStyle::stImage ? 0 : 3;
}

long double TKXSheet::Left() const
{
  return ToUnit(LeftMM());
}

long double TKXSheet::Top() const
{
  return ToUnit(TopMM());
}

long double TKXSheet::Width() const
{
  return ToUnit(WidthMM());
}

long double TKXSheet::Height() const
{
  return ToUnit(HeightMM());
}

long double TKXSheet::RoundWidth() const
{
  return ToUnit(RoundWidthMM());
}

long double TKXSheet::RoundHeight() const
{
  return ToUnit(RoundHeightMM());
}

void TKXSheet::SetLeftMM(long double Value)
{
  const bool Moved = LeftMM() != OnWholePixel(Value);
  FLeft = Value;
  // The ruler counts from the unscrolled edge; the painter sits where it shows.
  const int LeftPx = FParent->MM2PixelAtZoom(FParent->Zoom(), FLeft);
  const TRect B = FPaintBox->Bounds();
  const int ShownLeft = LeftPx - FParent->HorzScrollPosition();
  FPaintBox->SetBounds({ShownLeft, B.Top, ShownLeft + B.Width(), B.Bottom});
  if (Visible() && FParent->TopRuler())
    FParent->TopRuler()->SetIndent(LeftPx);
  if (Moved)
    FParent->LabelPlaceChanged();
}

void TKXSheet::SetTopMM(long double Value)
{
  const bool Moved = TopMM() != OnWholePixel(Value);
  FTop = Value;
  const int TopPx = FParent->MM2PixelAtZoom(FParent->Zoom(), FTop);
  const TRect B = FPaintBox->Bounds();
  const int ShownTop = TopPx - FParent->VertScrollPosition();
  FPaintBox->SetBounds({B.Left, ShownTop, B.Right, ShownTop + B.Height()});
  if (Visible() && FParent->LeftRuler())
    FParent->LeftRuler()->SetIndent(TopPx);
  if (Moved)
    FParent->LabelPlaceChanged();
}

void TKXSheet::LayOutWidth()
{
  const TRect B = FPaintBox->Bounds();
  FPaintBox->SetBounds(
      {B.Left, B.Top, B.Left + FParent->MM2PixelAtZoom(FParent->Zoom(), WidthMM()) + ShadowMargin(), B.Bottom});
  SetLeftMM(CentredStart(FParent->ClientWidthForCentring(), WidthMM()));
}

void TKXSheet::LayOutHeight()
{
  const TRect B = FPaintBox->Bounds();
  FPaintBox->SetBounds(
      {B.Left, B.Top, B.Right, B.Top + FParent->MM2PixelAtZoom(FParent->Zoom(), HeightMM()) + ShadowMargin()});
  SetTopMM(CentredStart(FParent->ClientHeightForCentring(), HeightMM()));
}

void TKXSheet::SetVisible(bool Value)
{
  ChangeLook([&Value](TKXOutlineLook& Look) { Look.Shown = Value; });
}

void TKXSheet::ShowLook()
{
  FPaintBox->SetVisible(Visible());
  if (Visible())
    SetPaintBoxSize();
  // The rulers span the label, or nothing while it is hidden; a place given
  // while hidden reaches them now.
  FParent->UpdateRulerIndents();
  StyleChanged();
}

void TKXSheet::SetStyle(TKXSheetStyle Value)
{
  ChangeLook([&Value](TKXOutlineLook& Look) { Look.Style = Value; });
}

void TKXSheet::SetBrush(const TBrush& Value)
{
  ChangeLook([&Value](TKXOutlineLook& Look) { Look.Brush = Value; });
}

void TKXSheet::SetPaintBoxSize()
{
  FParent->UpdateClipRgn();
  // The outline sits where its millimetres put it, less the scroll position,
  // just as the objects do, so that both stay in register at every zoom.
  const int Zoom = FParent->Zoom();
  const int LeftPx = FParent->MM2PixelAtZoom(Zoom, FLeft) - FParent->HorzScrollPosition();
  const int TopPx = FParent->MM2PixelAtZoom(Zoom, FTop) - FParent->VertScrollPosition();
  FPaintBox->SetBounds({LeftPx, TopPx, LeftPx + FParent->MM2PixelAtZoom(Zoom, WidthMM()) + 3,
                        TopPx + FParent->MM2PixelAtZoom(Zoom, HeightMM()) + 3});
}

void TKXSheet::StyleChanged()
{
  FPaintBox->Invalidate();
}

const QImage& TKXSheet::CachedPicture(const QString& Path)
{
  return FParent->Page().StockPicture(Path);
}

void TKXSheet::FollowOutline()
{
  LayOutWidth();
  LayOutHeight();
  // The rulers show the label's span, or none while it is hidden.
  FParent->UpdateRulerIndents();
  StyleChanged();
}

void TKXSheet::FollowPage()
{
  // A new style or brush is only painted; the outline shown or hidden is laid out as well.
  if (FLookChanging && FPaintBox->Visible() == Visible()) {
    StyleChanged();
    return;
  }
  ShowLook();
  if (!FLookChanging)
    FollowOutline();
}
