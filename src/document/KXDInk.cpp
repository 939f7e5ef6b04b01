/*
 * Takes a page's printables with the corner and shape they belong to, and replays them in their
 * recorded order.
 */
#include "document/KXDInk.h"

#include "printengine/KXPPage.h"

#include <QPainter>

void TKXInk::Take(TKXPPage& Page, const TKXInkCorner& Corner, const TKXLabelClipShape& Shape)
{
  FPrintables = Page.TakeObjects();
  FCorner = Corner;
  FShape = Shape;
}

void TKXInk::Draw(QPainter& Canvas, double Ppi, QPoint Offset, bool Clip, const TKXPDrawContext& Context) const
{
  for (const auto& Printable : FPrintables) {
    // Each printable gets its own saved state, so its clip ends with it.
    Canvas.save();
    // Hatches are anchored to the page, as paper anchors them.
    Canvas.setBrushOrigin(-Offset);
    ClipToItsLabel(Canvas, Ppi, *Printable, {Clip, true, true}, Offset, Canvas.window());
    Printable->Draw(Canvas, Ppi, Offset, Context);
    Canvas.restore();
  }
}
