#include "document/KXDPictureGraphic.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXDPictureDialogs.h"
#include "document/KXDPictureRecords.h"
#include "document/KXDRecordBinding.h"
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

TKXPictureGraphic::TKXPictureGraphic(TKXDesignSurface& AOwner, int DefaultAlign)
    : TKXGraphic(AOwner), FImageAlign(DefaultAlign)
{
  SetBrush({Brush().Color, bsClear});
}

void TKXPictureGraphic::SetPicture(const TPicture& Value)
{
  FPicture = Value;
  Invalidate();
}

void TKXPictureGraphic::SetTransparent(bool Value)
{
  if (FTransparent == Value)
    return;
  FTransparent = Value;
  Designer().SetModified(true);
  Invalidate();
}

TRect TKXPictureGraphic::FittedToRatio(const TRect& R, QSize Natural)
{
  const long double pw = Natural.width();
  const long double ph = Natural.height();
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

TRect TKXPictureGraphic::AtNaturalSize(const TRect& R, int AZoom) const
{
  return {R.Left, R.Top, R.Left + static_cast<int>(Round(static_cast<long double>(FPicture.Width()) * AZoom / 100)),
          R.Top + static_cast<int>(Round(static_cast<long double>(FPicture.Height()) * AZoom / 100))};
}

void TKXPictureGraphic::SetObjectBounds2(const TRect& ARect)
{
  TKXGraphic::SetObjectBounds(Pixel2MM(ARect.Left), Pixel2MM(ARect.Top), Pixel2MM(ARect.Right), Pixel2MM(ARect.Bottom));
}

bool TKXPictureGraphic::SizeBy(int X, int Y, const TKXPixelGrid& Grid)
{
  if (Lock())
    return false;
  if (FImageAlign == 1 || FImageAlign == 3 || (KeepsRatio() && X != 0 && Y != 0))
    return TKXGraphic::SizeBy(X, Y, Grid);
  if (!KeepsRatio() || (X == 0 && Y == 0))
    return false;
  const long double pw = FPicture.Width();
  const long double ph = FPicture.Height();
  int NewWidth = 0;
  int NewHeight = 0;
  if (X != 0) {
    NewWidth = Grid.Length(ObjectWidthMM()) + X;
    if (pw < 1 || NewWidth < MinimumKeyedSide)
      return false;
    NewHeight = static_cast<int>(Round(ph * NewWidth / pw));
  } else {
    NewHeight = Grid.Length(ObjectHeightMM()) + Y;
    if (ph < 1 || NewHeight < MinimumKeyedSide)
      return false;
    NewWidth = static_cast<int>(Round(pw * NewHeight / ph));
  }
  TKXGraphic::SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), Grid.LengthMM(NewWidth), Grid.LengthMM(NewHeight));
  return true;
}

TKXSizingRule TKXPictureGraphic::SizingRule() const
{
  if (FImageAlign == 1 || FImageAlign == 3)
    return TKXSizingRule::Free;
  return KeepsRatio() ? TKXSizingRule::KeepsRatio : TKXSizingRule::Fixed;
}

void TKXPictureGraphic::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                              long double ClipAdjY)
{
  if (!HasPicture())
    return;
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPPicture Printed;
  Printed.Format = PrintedKind(FPicture.Format());
  Printed.Image = FPicture.Image();
  Printed.Metafile = FPicture.Vector();
  Preview.Canvas().StretchDraw(B.X, B.Y, B.X2, B.Y2, Printed, KXPMillimeters, B.OuterClip, B.InnerClip, 0);
}

bool TKXPictureGraphic::ShowsPlaceholder() const
{
  return !FPicture.IsEmpty() && !FPicture.IsDecoded();
}

void TKXPictureGraphic::CorrectLeftEdge()
{
  if (ObjectLeftMM() >= 0)
    return;
  const TKXLabelSize Label = Designer().LabelSize();
  SetObjectBounds(0, 0, Label.Width, Label.Height);
}

bool TKXPictureGraphic::ShowPropertyEditor(int mode)
{
  switch (mode) {
  case 2:
  case 3:
    return EditInPictureDialog(mode);
  case 4:
    CorrectLeftEdge();
    FImageAlign = 1;
    SetObjectBounds(BoundsRect());
    Designer().UpdateSelectedObject(this);
    Designer().SetModified(true);
    return true;
  default:
    return false;
  }
}

bool TKXPictureGraphic::LoadPictureFromFile(const QString& FileName)
{
  try {
    SetPicture(LoadPictureFile(FileName));
  } catch (const EPictureError& Error) {
    ErrorBox(Error.Message());
    return false;
  }
  return true;
}

bool TKXPictureGraphic::EditInPictureDialog(int mode)
{
  // Cancelling keeps a picture being edited and drops one just pasted.
  const bool Kept = mode == 2;
  TKXPictureDialogs* Dialogs = Designer().PictureDialogs();
  if (Dialogs == nullptr)
    return Kept;
  if (isClipBoard) {
    FImageAlign = 1;
    isClipBoard = false;
  }
  TKXPictureDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.Zoom = Zoom();
  Fields.LabelWidth = Designer().LabelSize().Width;
  Fields.Picture = FPicture;
  Fields.ImageAlign = FImageAlign;
  if (!Dialogs->EditPicture(Fields))
    return Kept;
  CorrectLeftEdge();
  SetPicture(Fields.Picture);
  if (!Fields.FileName.isEmpty())
    strSrcName = Fields.FileName;
  FImageAlign = Fields.ImageAlign;
  FIsSized = true;
  SetObjectBounds(BoundsRect());
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
  return true;
}

bool TKXPictureGraphic::ShowPropertyEditor4(const QString& FileName)
{
  if (FileName.isEmpty())
    return false;
  SetPicture(LoadPictureFile(FileName));
  FImageAlign = 2;
  return true;
}

TPictureRecord PictureRecordOf(const TKXPictureGraphic& Graphic)
{
  const TPicture& Picture = Graphic.Picture();
  const TJPEGOptions& Options = Picture.JPEGOptions();
  TPictureRecord Record;
  Record.Common = CommonPartOf(Graphic);
  Record.Picture = {static_cast<uint8_t>(Picture.Format()), Picture.Bytes()};
  Record.ImageAlign = Graphic.ImageAlign();
  Record.isClipArt = Graphic.isClipArt;
  Record.isCClipArt = Graphic.isCClipArt;
  Record.JPEG = {Options.PixelFormat, Options.Scale, Options.Grayscale, Options.Performance,
                 Options.ProgressiveDisplay};
  return Record;
}

void ApplyPictureRecord(TKXPictureGraphic& Graphic, const TPictureRecord& Record, TRecordReadContext& Context)
{
  ApplyCommonPart(Graphic, Record.Common, Context);
  Graphic.SetImageAlign(Record.ImageAlign);
  Graphic.isClipArt = Record.isClipArt != 0;
  Graphic.isCClipArt = Record.isCClipArt != 0;
  const TJPEGSettings& JPEG = Record.JPEG;
  Graphic.SetPicture(StoredPicture(
      static_cast<TPictureFormat>(Record.Picture.Kind), Record.Picture.Data,
      {JPEG.PixelFormat, JPEG.Scale, JPEG.Grayscale != 0, JPEG.Performance, JPEG.ProgressiveDisplay != 0}));
  Graphic.SetObjectName(LanguageText(Graphic.isClipArt ? 9 : 11));
}
