#pragma once

#include "document/KXDObject.h"

struct TKXRecordBinding;

// The rectangle, sharp-cornered or with rounded corners.
class TKXRect : public TKXGraphic {
public:
  explicit TKXRect(TKXDesignSurface& AOwner);

  // Corner radii in millimetres.
  long double RoundWidth() const { return FRoundWidth; }
  void SetRoundWidth(long double Value) { FRoundWidth = Value; }
  long double RoundHeight() const { return FRoundHeight; }
  void SetRoundHeight(long double Value) { FRoundHeight = Value; }
  bool isRectangle() const { return FRoundWidth == 0 && FRoundHeight == 0; }

  void DrawObject(const TRect& NewRect) override;
  bool CheckOnMouse(QPointF Point, long double Tolerance) const override;
  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  bool ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const override;

private:
  long double FRoundWidth = 0;
  long double FRoundHeight = 0;
};

// How rectangles are stored: the rectangle record, and version-5 rectangles
// and rounded rectangles.
const TKXRecordBinding& RectRecordBinding();
