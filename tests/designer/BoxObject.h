#pragma once

#include "document/KXDObject.h"
#include "printengine/KXPPreview.h"

// The smallest object with ink: its box in its pen and brush.
class TBoxObject : public TKXGraphic {
public:
  using TKXGraphic::TKXGraphic;

  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override
  {
    TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Preview.Canvas().Rectangle(B.X, B.Y, B.X2, B.Y2, KXPMillimeters, B.OuterClip, B.InnerClip);
  }
};
