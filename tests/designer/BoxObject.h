#pragma once

#include "document/KXDObject.h"

#include <QPainter>

// The smallest object that draws itself: its rectangle in its pen and brush.
class TBoxObject : public TKXGraphic {
public:
  using TKXGraphic::TKXGraphic;

  void Paint(QPainter& Canvas) override
  {
    Canvas.setPen(ToQPen(Pen()));
    Canvas.setBrush(ToQBrush(Brush()));
    Canvas.drawRect(QRect(0, 0, Width() - 1, Height() - 1));
  }
};
