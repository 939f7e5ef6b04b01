#pragma once

#include "document/KXDGraphicTools.h"

class QPainter;
class TKXDesigner;

// The painter of the current label's outline: the label in its colour with a
// 3-pixel shadow, confined to its shape and hole, with 5 mm guides or the
// stock's picture. It is drawn by the surface below the objects.
class TKXPaintBox {
public:
  explicit TKXPaintBox(TKXDesigner& ADesigner) : FDesigner(&ADesigner) {}

  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void ScrollBy(int DeltaX, int DeltaY);
  void Invalidate() const;

  // Paints in surface client coordinates.
  void Paint(QPainter& Canvas);

private:
  void ShadowAndFill(QPainter& Canvas) const;
  void GuideLines(QPainter& Canvas) const;
  void StretchPicture(QPainter& Canvas, const QString& FileName) const;
  QRect ClientRect() const { return FBounds.ToQRect(); }

  TKXDesigner* FDesigner;
  TRect FBounds;
  bool FVisible = false;
};
