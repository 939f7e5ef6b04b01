#include "document/KXDImage.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "platform/PictureLoader.h"
#include "platform/Rounding.h"
#include "printengine/KXPPreview.h"

namespace {

// The smallest box, in pixels, a ratio-keeping keyboard resize may leave.
constexpr int MinimumKeyedSide = 11;

TKXPGraphicType PrintedKind(TPictureFormat Format)
{
  switch (Format) {
  case TPictureFormat::pfIcon:
    return gtIcon;
  case TPictureFormat::pfMetafile:
    return gtMetafile;
  case TPictureFormat::pfJPEG:
    return gtJpg;
  case TPictureFormat::pfGIF:
    return gtGif;
  case TPictureFormat::pfPNG:
    return gtPng;
  default:
    return gtBitmap;
  }
}

} // namespace

TKXImage::TKXImage(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetObjectType(TObjectType::otImage);
  SetObjectName(LanguageText(11));
  SetBrush({Brush().Color, bsClear});
}

void TKXImage::SetPicture(const TPicture& Value)
{
  FPicture = Value;
  Invalidate();
}

void TKXImage::SetTransparent(bool Value)
{
  if (FTransparent == Value)
    return;
  FTransparent = Value;
  Designer().SetModified(true);
  Invalidate();
}

void TKXImage::SetImageDataStatus(bool Value)
{
  FImageDataStatus = Value;
  if (Value) {
    SetObjectType(TObjectType::otImageData);
    SetObjectName(LanguageText(289));
    if (!FImageOptions)
      FImageOptions = std::make_unique<TKXImageDataOption>();
  } else {
    SetObjectType(TObjectType::otImage);
    SetObjectName(LanguageText(11));
  }
}

void TKXImage::SetImageOptions(std::unique_ptr<TKXImageDataOption> Value)
{
  FImageOptions = Value ? std::move(Value) : std::make_unique<TKXImageDataOption>();
}

TRect TKXImage::Fitted(const TRect& ARect) const
{
  // A box drawn from right to left is fitted as the box it covers.
  TRect R = NormalizeRect(ARect);
  if (!HasPicture())
    return R;
  const long double pw = FPicture.Width();
  const long double ph = FPicture.Height();
  if (FImageAlign == 1) {
    if (!FImageDataStatus && FIsSized) {
      R.Right = R.Left + static_cast<int>(Round(pw * Zoom() / 100));
      R.Bottom = R.Top + static_cast<int>(Round(ph * Zoom() / 100));
    }
    return R;
  }
  if (!KeepsRatio())
    return R;
  // The fit stays inside the box given, for data pictures too, so that
  // browsing the records never grows the box.
  const int W = R.Width();
  const int H = R.Height();
  int w = static_cast<int>(Trunc(pw * H / ph));
  int h = H;
  if (W < w) {
    w = W;
    h = static_cast<int>(Trunc(ph * W / pw));
  }
  return {R.Left, R.Top, R.Left + w, R.Top + h};
}

void TKXImage::SetObjectBounds(const TRect& ARect)
{
  TKXGraphic::SetObjectBounds(Fitted(ARect));
  FIsSized = false;
}

void TKXImage::SetObjectBounds2(const TRect& ARect)
{
  TKXGraphic::SetObjectBounds(Pixel2MM(ARect.Left), Pixel2MM(ARect.Top), Pixel2MM(ARect.Right), Pixel2MM(ARect.Bottom));
}

bool TKXImage::SetObjectSize(int X, int Y)
{
  if (Lock())
    return false;
  if (FImageAlign == 1 || FImageAlign == 3 || (KeepsRatio() && X != 0 && Y != 0))
    return TKXGraphic::SetObjectSize(X, Y);
  if (!KeepsRatio() || (X == 0 && Y == 0))
    return false;
  const long double pw = FPicture.Width();
  const long double ph = FPicture.Height();
  int NewWidth = 0;
  int NewHeight = 0;
  if (X != 0) {
    NewWidth = Width() + X;
    if (pw < 1 || NewWidth < MinimumKeyedSide)
      return false;
    NewHeight = static_cast<int>(Round(ph * NewWidth / pw));
  } else {
    NewHeight = Height() + Y;
    if (ph < 1 || NewHeight < MinimumKeyedSide)
      return false;
    NewWidth = static_cast<int>(Round(pw * NewHeight / ph));
  }
  TKXGraphic::SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), Pixel2MM(NewWidth), Pixel2MM(NewHeight));
  return true;
}

void TKXImage::StartSizing(int x, int y, int HandlePosition)
{
  if (FImageAlign < 4)
    TKXGraphic::StartSizing(x, y, HandlePosition);
}

bool TKXImage::RatioPoint(int& x, int& y) const
{
  if (!IsCornerHandle(FHandlePosition) || Width() == 0)
    return false;
  const long double c = static_cast<long double>(x - _x1) / Width();
  const int Rise = static_cast<int>(Trunc(c * Height()));
  y = FHandlePosition == 1 || FHandlePosition == 8 ? _y1 + Rise : _y1 - Rise;
  return true;
}

void TKXImage::Sizing(int x, int y)
{
  if (FImageAlign == 1 || FImageAlign == 3)
    TKXGraphic::Sizing(x, y);
  else if (KeepsRatio() && RatioPoint(x, y))
    TKXGraphic::Sizing(x, y);
}

void TKXImage::Sized(int x, int y)
{
  if (FImageAlign == 1 || FImageAlign == 3)
    TKXGraphic::Sized(x, y);
  else if (KeepsRatio() && RatioPoint(x, y))
    TKXGraphic::Sized(x, y);
}

void TKXImage::SetEqualToLabelSize()
{
  FImageAlign = 3;
  TKXGraphic::SetEqualToLabelSize();
}

void TKXImage::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
  if (!HasPicture())
    return;
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPPicture Printed;
  Printed.Format = PrintedKind(FPicture.Format());
  Printed.Image = FPicture.Image();
  Preview.Canvas().StretchDraw(B.X, B.Y, B.X2, B.Y2, Printed, KXPMillimeters, B.OuterClip, B.InnerClip, 0);
}

bool TKXImage::ShowsPlaceholder() const
{
  return !FPicture.IsEmpty() && !FPicture.IsDecoded();
}

void TKXImage::CorrectLeftEdge()
{
  if (ObjectLeftMM() >= 0)
    return;
  const TKXLabelBox Sheet = Designer().SheetBox();
  SetObjectBounds(Sheet.Left, Sheet.Top, Sheet.Width, Sheet.Height);
}

bool TKXImage::ShowPropertyEditor(int mode)
{
  if (ObjectType() != TObjectType::otImage)
    return false;
  switch (mode) {
  case 2:
    // Without a picture dialog the picture stays as it is.
    return true;
  case 4:
    CorrectLeftEdge();
    FImageAlign = 1;
    SetObjectBounds(BoundsRect());
    Designer().UpdateSelectedObject(this);
    Designer().SetModified(true);
    return true;
  default:
    // Modes 1 and 3 keep a new picture only when its dialog chose one.
    return false;
  }
}

bool TKXImage::ShowPropertyEditor2(TRect& rTemp, const QString& FileName)
{
  if (FileName.isEmpty())
    return false;
  SetPicture(LoadPictureFile(FileName));
  CorrectLeftEdge();
  SetObjectBounds(BoundsRect());
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
  rTemp = {Left(), Top(), FPicture.Width(), FPicture.Height()};
  return true;
}

bool TKXImage::ShowPropertyEditor4(const QString& FileName)
{
  if (FileName.isEmpty())
    return false;
  SetPicture(LoadPictureFile(FileName));
  FImageAlign = 2;
  return true;
}
