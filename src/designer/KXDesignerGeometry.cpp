#include "designer/KXDesigner.h"

#include "designer/KXDGrabHandles.h"
#include "platform/MessagePresenter.h"

#include <QFileInfo>

namespace {

// Subtracts a hole of the given style from a label shape.
QPainterPath WithHole(const QPainterPath& Shape, const QPainterPath& Hole)
{
  return Hole.isEmpty() ? Shape : Shape.subtracted(Hole);
}

QPainterPath RoundRectPath(const QRect& Box, int CornerWidth, int CornerHeight)
{
  QPainterPath Path;
  if (CornerWidth <= 0 || CornerHeight <= 0)
    Path.addRect(Box);
  else
    Path.addRoundedRect(Box, CornerWidth / 2.0, CornerHeight / 2.0);
  return Path;
}

QPainterPath EllipsePath(const QRect& Box)
{
  QPainterPath Path;
  Path.addEllipse(Box);
  return Path;
}

QPainterPath RectPath(const QRect& Box)
{
  QPainterPath Path;
  Path.addRect(Box);
  return Path;
}

} // namespace

bool TKXDesigner::ApplySheetInfo(const TKXSheetInfo& Info)
{
  const QString Error = SheetInfoError(Info);
  if (!Error.isEmpty()) {
    PresentMessage(this, QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return false;
  }
  SheetInfo = Info;
  const int LabelCount = std::max(Info.MixLBLCnt, Info.LabelRows * Info.LabelCols);
  if (static_cast<int>(Labels.size()) < LabelCount + 1)
    Labels.resize(LabelCount + 1, false);
  return true;
}

TKXMixLBLInfo TKXDesigner::SetOneMixLblInfo(int Value) const
{
  return ::SetOneMixLblInfo(SheetInfo.MixLBLInfo, Value);
}

namespace {

TKXPClipType MixShapeClipType(const QString& Style)
{
  if (Style == QLatin1String("3"))
    return ctEllipse;
  return Style == QLatin1String("0") ? ctNone : ctRectangle;
}

} // namespace

TKXLabelClipShape TKXDesigner::LabelClipShape() const
{
  TKXLabelClipShape Shape;
  if (SheetInfo.MixLBLCnt <= 0) {
    Shape.OuterType = SheetInfo.LabelStyle == TKXSheetStyle::stEllipse ? ctEllipse : ctRectangle;
    if (SheetInfo.HoleStyle == TKXHoleStyle::hsRectangle)
      Shape.InnerType = ctRectangle;
    else if (SheetInfo.HoleStyle == TKXHoleStyle::hsEllipse)
      Shape.InnerType = ctEllipse;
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
  const TKXMixLBLInfo One = SetOneMixLblInfo(FnMixLblNo);
  if (One.Left == MixLblFailed)
    return Shape;
  Shape.OuterType = MixShapeClipType(One.Style);
  Shape.InnerType = MixShapeClipType(One.HoleStyle);
  if (Shape.OuterType != ctNone) {
    Shape.Width = MixItemToFloat(One.Width);
    Shape.Height = MixItemToFloat(One.Height);
    Shape.RoundWidth = MixItemToFloat(One.WRound);
    Shape.RoundHeight = MixItemToFloat(One.HRound);
  }
  if (Shape.InnerType != ctNone) {
    Shape.HoleLeft = MixItemToFloat(One.HoleLeft);
    Shape.HoleTop = MixItemToFloat(One.HoleTop);
    Shape.HoleWidth = MixItemToFloat(One.HoleWidth);
    Shape.HoleHeight = MixItemToFloat(One.HoleHeight);
    Shape.HoleRoundWidth = MixItemToFloat(One.HoleWRound);
    Shape.HoleRoundHeight = MixItemToFloat(One.HoleHRound);
  }
  return Shape;
}

void TKXDesigner::SetMixLblNo(int Value)
{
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
  if (DesignType() != TDesignType::dtKVO && Tag == 0)
    return;
  FPrinterOrientation = Value;

  QString PortraitFile;
  QString LandscapeFile;
  const QString Candidate = ConfinedPicturePath(ImageDir, SheetInfo.ImagePath);
  if (!Candidate.isEmpty() && QFileInfo::exists(Candidate)) {
    PortraitFile = Candidate;
    LandscapeFile = LandscapePictureName(Candidate);
    if (!QFileInfo::exists(LandscapeFile))
      LandscapeFile.clear();
  }

  const bool Mixed = SheetInfo.MixLBLCnt > 0;
  const TKXSheetInfo& R = SheetInfo;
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
  for (auto& Object : FPage->ObjectList())
    Object->SetObjectBounds(Object->ObjectLeftMM() - FSheet->ObjX, Object->ObjectTopMM() - FSheet->objY,
                            Object->ObjectWidthMM(), Object->ObjectHeightMM());
  FSheet->ObjX = 0;
  FSheet->objY = 0;
  viewport()->update();
  UpdateAllGrabHandles();
}

void TKXDesigner::UpdateClipRgn()
{
  const TKXSheet& S = *FSheet;
  if (!S.Visible()) {
    FClipRgn = QPainterPath();
    return;
  }
  // Every length here is millimetres, as the hole's always are, whatever the ruler shows.
  const int h = HorzScrollPosition();
  const int v = VertScrollPosition();
  const long double L = S.LeftMM();
  const long double T = S.TopMM();
  const auto P = [this](long double MM) { return MM > 0 ? MM2PixelAtZoom(FZoom, MM) : 0; };
  const auto Box = [&](long double x, long double y, long double w, long double d) {
    const int Left = P(x) - h;
    const int Top = P(y) - v;
    return QRect(Left, Top, P(x + w) - h - Left, P(y + d) - v - Top);
  };
  const QRect ShapeBox = Box(L, T, S.WidthMM(), S.HeightMM());

  if (S.MixLBLCount() <= 0) {
    QPainterPath Hole;
    const QRect HoleBox = Box(L + S.HoleLeft(), T + S.HoleTop(), S.HoleWidth(), S.HoleHeight());
    switch (SheetInfo.HoleStyle) {
    case TKXHoleStyle::hsRectangle:
      Hole = RoundRectPath(HoleBox, P(2 * S.HoleRoundWidth()), P(2 * S.HoleRoundHeight()));
      break;
    case TKXHoleStyle::hsEllipse:
      Hole = EllipsePath(HoleBox);
      break;
    case TKXHoleStyle::hsNone:
      break;
    }
    switch (S.Style()) {
    case TKXSheetStyle::stRectangle:
      FClipRgn = WithHole(RoundRectPath(ShapeBox, P(2 * S.RoundWidthMM()), P(2 * S.RoundHeightMM())), Hole);
      break;
    case TKXSheetStyle::stEllipse:
      FClipRgn = WithHole(EllipsePath(ShapeBox), Hole);
      break;
    case TKXSheetStyle::stImage:
      FClipRgn = WithHole(RectPath(ShapeBox), Hole);
      break;
    case TKXSheetStyle::stCDDisc:
    case TKXSheetStyle::stFree:
      break;
    }
    return;
  }

  const TKXMixLBLInfo One = SetOneMixLblInfo(FnMixLblNo);
  if (One.Left == MixLblFailed)
    return;
  QPainterPath Hole;
  if (One.HoleStyle != "0") {
    const QRect HoleBox = Box(L + MixItemToFloat(One.HoleLeft), T + MixItemToFloat(One.HoleTop),
                              MixItemToFloat(One.HoleWidth), MixItemToFloat(One.HoleHeight));
    Hole = One.HoleStyle == "3"
               ? EllipsePath(HoleBox)
               : RoundRectPath(HoleBox, P(2 * MixItemToFloat(One.HoleWRound)), P(2 * MixItemToFloat(One.HoleHRound)));
  }
  if (One.Style == "3") {
    FClipRgn = WithHole(EllipsePath(ShapeBox), Hole);
    FnMixLblStyle = 1;
  } else if (One.Style == "1" || One.Style == "2") {
    FClipRgn = WithHole(RoundRectPath(ShapeBox, P(2 * S.RoundWidthMM()), P(2 * S.RoundHeightMM())), Hole);
    FnMixLblStyle = 2;
  } else if (One.Style == "4") {
    FClipRgn = WithHole(RectPath(ShapeBox), Hole);
    FnMixLblStyle = 3;
  } else {
    // An unknown shape shows as a plain label, never as the previous label's shape.
    FClipRgn = WithHole(RectPath(ShapeBox), Hole);
    FnMixLblStyle = 0;
  }
}
