#pragma once

#include "designer/page/KXDPageStock.h"
#include "designer/page/KXDSheetInfo.h"
#include "document/KXDGraphicTools.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TKXDesigner;
class TKXPaintBox;

// The outline of the label being edited as the surface shows it: where it
// sits on the surface (mm), and the page's outline (size, corner rounding,
// hole, picture) and its look, which the page model keeps. Left,
// Top, Width, Height and the roundings are presented in the surface's ruler
// unit.
class TKXSheet {
public:
  explicit TKXSheet(TKXDesigner& ADesigner);
  ~TKXSheet();
  TKXSheet(const TKXSheet&) = delete;
  TKXSheet& operator=(const TKXSheet&) = delete;

  long double Left() const;
  long double Top() const;
  long double Width() const;
  long double Height() const;
  long double RoundWidth() const;
  long double RoundHeight() const;

  // The stored millimetres, and setters of the place that take them whatever the ruler shows.
  void SetLeftMM(long double Value);
  void SetTopMM(long double Value);
  // The corner lies on the whole pixel of the zoom shown nearest to where it
  // was put, so that pixel-snapped edits, which count from it, leave the same
  // millimetres wherever the window shows the label, at every zoom.
  long double LeftMM() const { return OnWholePixel(FLeft); }
  long double TopMM() const { return OnWholePixel(FTop); }
  long double WidthMM() const { return Outline().Width; }
  long double HeightMM() const { return Outline().Height; }
  long double RoundWidthMM() const { return Outline().RoundWidth; }
  long double RoundHeightMM() const { return Outline().RoundHeight; }

  // The hole, relative to the label's corner, always in millimetres.
  long double HoleLeft() const { return Outline().HoleLeft; }
  long double HoleTop() const { return Outline().HoleTop; }
  long double HoleWidth() const { return Outline().HoleWidth; }
  long double HoleHeight() const { return Outline().HoleHeight; }
  long double HoleRoundWidth() const { return Outline().HoleRoundWidth; }
  long double HoleRoundHeight() const { return Outline().HoleRoundHeight; }

  int MixLBLCount() const { return Outline().MixLBLCnt; }
  TKXMixLBLInfo MixLBLInfo() const { return Outline().MixLBLInfo; }

  // The picture shown for a picture stock: the portrait or the landscape one.
  const QImage* Picture() const { return Outline().Picture(); }
  const QImage& Picture_P() const { return Outline().Picture_P; }
  const QImage& Picture_L() const { return Outline().Picture_L; }

  // How the outline is drawn, which the page keeps; a look set here is the
  // page's, and the surface shows it once the page told it.
  bool Visible() const { return Look().Shown; }
  void SetVisible(bool Value);
  TKXSheetStyle Style() const { return Look().Style; }
  void SetStyle(TKXSheetStyle Value);
  const TBrush& Brush() const { return Look().Brush; }
  void SetBrush(const TBrush& Value);
  TColor ShadowColor() const { return Look().ShadowColor; }

  TKXDesigner& Parent() const { return *FParent; }
  TKXPaintBox& PaintBox() const { return *FPaintBox; }

  void SetPaintBoxSize();
  void StyleChanged();

  // A picture file read once and kept by the page; a null image when it cannot be read.
  const QImage& CachedPicture(const QString& Path);
  // Lays the outline out again after the page changed its size.
  void FollowOutline();
  // Shows the outline of the page the surface now shows.
  void FollowPage();

private:
  const TKXLabelOutline& Outline() const;
  const TKXOutlineLook& Look() const;
  // The page's look, changed by Change.
  void ChangeLook(const std::function<void(TKXOutlineLook&)>& Change);
  // The paint box shows or hides the outline as the page's look says.
  void ShowLook();
  // The paint box takes the outline's width or height and is centred on the surface.
  void LayOutWidth();
  void LayOutHeight();
  long double FromUnit(long double Value) const;
  long double ToUnit(long double Value) const;
  // The left or top (mm) that centres a length (mm) in a client extent (pixels).
  long double CentredStart(int ClientPixels, long double LengthMM) const;
  // The millimetres of the whole pixel of the zoom shown nearest to MM.
  long double OnWholePixel(long double MM) const;
  int ShadowMargin() const;

  // Where the corner was put, in millimetres; it is shown on the nearest whole pixel.
  long double FLeft = 0;
  long double FTop = 0;
  // While only the look changes, the outline stays where it lies.
  bool FLookChanging = false;
  TKXDesigner* FParent;
  std::unique_ptr<TKXPaintBox> FPaintBox;
};
