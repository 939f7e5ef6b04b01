#pragma once

#include "document/KXDObject.h"

struct TKXRecordBinding;

// The ellipse inscribed in the object's box.
class TKXEllipse : public TKXGraphic {
public:
  explicit TKXEllipse(TKXDesignSurface& AOwner);

  bool CheckOnMouse(QPointF Point, long double Tolerance) const override;
  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  void DrawObject(const TRect& NewRect) override;
  bool ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const override;
};

// A rectangle filled in bands of colour from a start to an end colour.
class TKXGradRect : public TKXGraphic {
public:
  explicit TKXGradRect(TKXDesignSurface& AOwner);

  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);
  TGradDirection Direction() const { return FDirection; }
  void SetDirection(TGradDirection Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool Value);

  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

private:
  TColor FStartColor = clBlack;
  TColor FEndColor = clWhite;
  TGradDirection FDirection = gdLeftToRight;
  int FPrecision = 100;
  bool FShowFrame = false;
};

// The outline of a CD or DVD, as the disc layouts of a design file place it.
class TKXCDDisc : public TKXGraphic {
public:
  explicit TKXCDDisc(TKXDesignSurface& AOwner);

  long double CDLeft() const { return FCDLeft; }
  void SetCDLeft(long double Value);
  long double CDWidth() const { return FCDWidth; }
  void SetCDWidth(long double Value);
  long double CDTop() const { return FCDTop; }
  void SetCDTop(long double Value);
  long double CDHeight() const { return FCDHeight; }
  void SetCDHeight(long double Value);
  long double HoleSize() const { return FHoleSize; }
  void SetHoleSize(long double Value);
  long double CDRWidth() const { return FCDRWidth; }
  void SetCDRWidth(long double Value);
  long double CDRHeight() const { return FCDRHeight; }
  void SetCDRHeight(long double Value);
  TCDLayout CDStyle() const { return FCDStyle; }
  void SetCDStyle(TCDLayout Value);

  void DrawObject(const TRect& NewRect) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

private:
  // Stores a changed value and repaints.
  template <typename T> void Change(T& Field, T Value);

  long double FCDLeft = 45;
  long double FCDWidth = 118;
  long double FCDTop = 15;
  long double FCDHeight = 118;
  long double FHoleSize = 17.5L;
  long double FCDRWidth = 15;
  long double FCDRHeight = 28;
  TCDLayout FCDStyle = TCDLayout::cdHCircle;
};

// How ellipses are stored: the common part alone, and version-5 ellipses.
const TKXRecordBinding& EllipseRecordBinding();
const TKXRecordBinding& GradRectRecordBinding();
const TKXRecordBinding& CDDiscRecordBinding();
