#include "editors/KXShapePreview.h"

#include <QPainter>

#include <algorithm>

TKXShapePreview::TKXShapePreview(QWidget* Parent) : QWidget(Parent)
{
  setMinimumSize(64, 48);
}

void TKXShapePreview::SetBrush(const TBrush& Value)
{
  FBrush = Value;
  update();
}

void TKXShapePreview::SetPen(const TPen& Value)
{
  FPen = Value;
  update();
}

void TKXShapePreview::SetShape(TShapeType Value)
{
  FShape = Value;
  update();
}

void TKXShapePreview::paintEvent(QPaintEvent*)
{
  QPainter Canvas(this);
  Canvas.setPen(ToQPen(FPen));
  Canvas.setBrush(ToQBrush(FBrush));
  // The whole pen stays inside the control.
  const int Inset = std::max(FPen.Width, 1) / 2;
  const QRect Box = rect().adjusted(Inset, Inset, -Inset - 1, -Inset - 1);
  const int Corner = std::min(Box.width(), Box.height()) / 4;
  switch (FShape) {
  case TShapeType::stRectangle:
    Canvas.drawRect(Box);
    break;
  case TShapeType::stRoundRect:
    Canvas.drawRoundedRect(Box, Corner, Corner);
    break;
  case TShapeType::stEllipse:
    Canvas.drawEllipse(Box);
    break;
  }
}
