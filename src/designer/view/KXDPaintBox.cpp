/*
 * Keeps the label's rectangle in surface coordinates, asks the surface to repaint when it or the
 * visibility changes, and paints the label into it. Paint first brings the surface's clip region
 * up to date, because the shape used for clipping comes from there. It then chooses by sheet
 * style, or by mixed label style when the sheet has mixed labels, and restores the canvas state at
 * the end.
 */
#include "designer/view/KXDPaintBox.h"

#include "designer/view/KXDesigner.h"
#include "platform/Rounding.h"

#include <QPainter>

void TKXPaintBox::SetBounds(const TRect& Value)
{
  if (Value == FBounds)
    return;
  // Both the old and the new rectangle need repainting, or the outline would remain where it was.
  Invalidate();
  FBounds = Value;
  Invalidate();
}

void TKXPaintBox::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  // Invalidate would do nothing once FVisible is false, so the surface is called directly and a
  // hidden box is erased too.
  FDesigner->InvalidateRect(FBounds);
}

void TKXPaintBox::ScrollBy(int DeltaX, int DeltaY)
{
  // Unlike SetBounds this asks for no repaint; that is left to the caller.
  FBounds = {FBounds.Left + DeltaX, FBounds.Top + DeltaY, FBounds.Right + DeltaX, FBounds.Bottom + DeltaY};
}

void TKXPaintBox::Invalidate() const
{
  if (FVisible)
    FDesigner->InvalidateRect(FBounds);
}

void TKXPaintBox::ShadowAndFill(QPainter& Canvas) const
{
  const TKXSheet& Sheet = FDesigner->Sheet();
  const QPainterPath& Shape = FDesigner->ClipRgn();
  // The shape moved 3 pixels right and down is filled first and the label then covers all but a
  // strip of it. Both fills end at ClientRect, so the shadow shows only where the shape leaves
  // room inside it.
  Canvas.setClipPath(Shape.translated(3, 3));
  Canvas.fillRect(ClientRect(), TColorToQColor(Sheet.ShadowColor()));
  // This clip stays set on return, which is what confines the lines of GuideLines to the label.
  Canvas.setClipPath(Shape);
  Canvas.fillRect(ClientRect(), TColorToQColor(Sheet.Brush().Color));
}

void TKXPaintBox::GuideLines(QPainter& Canvas) const
{
  const int Step = FDesigner->MM2PixelAtZoom(FDesigner->Zoom(), 5);
  // A zoom so small that 5 mm gives no pixel draws no guides, and Step is a divisor below.
  if (Step <= 0)
    return;
  const QRect Client = ClientRect();
  QPen Solid(TColorToQColor(0xE9E9E9));
  Solid.setWidth(0);
  QPen Dotted = Solid;
  Dotted.setStyle(Qt::DotLine);
  const int MaxLines = static_cast<int>(Round(static_cast<long double>(Client.height()) / Step));
  for (int i = 1; i <= MaxLines; ++i) {
    const int y = FDesigner->MM2PixelAtZoom(FDesigner->Zoom(), 5.0L * i);
    if (y >= Client.height())
      break;
    // Odd lines, at 5 and 15 mm, are solid; even ones, at 10 and 20 mm, are dotted.
    Canvas.setPen(i % 2 == 1 ? Solid : Dotted);
    Canvas.drawLine(Client.left(), Client.top() + y, Client.right(), Client.top() + y);
  }
  const int MaxColumns = static_cast<int>(Round(static_cast<long double>(Client.width()) / Step));
  for (int i = 1; i <= MaxColumns; ++i) {
    const int x = FDesigner->MM2PixelAtZoom(FDesigner->Zoom(), 5.0L * i);
    if (x >= Client.width())
      break;
    Canvas.setPen(i % 2 == 1 ? Solid : Dotted);
    Canvas.drawLine(Client.left() + x, Client.top(), Client.left() + x, Client.bottom());
  }
}

void TKXPaintBox::StretchPicture(QPainter& Canvas, const QString& FileName) const
{
  TKXSheet& Sheet = FDesigner->Sheet();
  const QImage& Picture = Sheet.CachedPicture(ConfinedPicturePath(FDesigner->Page().ImageDir(), FileName));
  if (Picture.isNull())
    Canvas.fillRect(ClientRect(), TColorToQColor(Sheet.Brush().Color));
  else
    Canvas.drawImage(ClientRect(), Picture);
}

void TKXPaintBox::Paint(QPainter& Canvas)
{
  TKXSheet& Sheet = FDesigner->Sheet();
  if (!Sheet.Visible())
    return;
  FDesigner->UpdateClipRgn();
  Canvas.save();
  Canvas.setClipRect(ClientRect(), Qt::IntersectClip);
  if (Sheet.MixLBLCount() <= 0) {
    switch (Sheet.Style()) {
    case TKXSheetStyle::stRectangle:
      ShadowAndFill(Canvas);
      GuideLines(Canvas);
      break;
    case TKXSheetStyle::stEllipse:
      ShadowAndFill(Canvas);
      break;
    case TKXSheetStyle::stImage: {
      Canvas.setClipPath(FDesigner->ClipRgn());
      const QImage* Picture = Sheet.Picture();
      if (Picture != nullptr && !Picture->isNull())
        Canvas.drawImage(ClientRect(), *Picture);
      else
        Canvas.fillRect(ClientRect(), TColorToQColor(Sheet.Brush().Color));
      // A label's own picture is drawn over the common one, which remains visible when the name is
      // empty or the picture is null.
      const QString EachName =
          ListItem(FDesigner->Page().Stock().SheetInfo.imageNames, FDesigner->Page().CurrentLabel());
      if (!EachName.isEmpty()) {
        const QImage& Each = Sheet.CachedPicture(ConfinedPicturePath(FDesigner->Page().ImageDir(), EachName));
        if (!Each.isNull())
          Canvas.drawImage(ClientRect(), Each);
      }
      break;
    }
    case TKXSheetStyle::stCDDisc:
    case TKXSheetStyle::stFree:
      break;
    }
  } else {
    switch (FDesigner->MixLblStyle()) {
    case 1:
    case 2:
      ShadowAndFill(Canvas);
      break;
    case 3:
      Canvas.setClipPath(FDesigner->ClipRgn());
      StretchPicture(
          Canvas, ListItem(FDesigner->Page().Stock().SheetInfo.MixLBLInfo.ImageName, FDesigner->Page().CurrentLabel()));
      break;
    default:
      break;
    }
  }
  Canvas.restore();
}
