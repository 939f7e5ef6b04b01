/*
 * Lays out rich text with TTextServices, then draws it or reports the rectangle it needs. The
 * constructor does the measuring, with font, wrapping, text, scale and justification set before
 * the size is requested for the rectangle's width. Draw only places the measured block, and
 * DrawRichText picks one of the two outcomes by rtfCalcRect.
 */
#include "printengine/KXPRichText.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal ReferenceDpi = 96;

// Painter units per reference pixel: the canvas resolution, times the zoom.
qreal CanvasScale(const TRichTextCanvas& Canvas, int Zoom)
{
  qreal scale = 1;
  if (Canvas.PixelsPerInch > 0)
    scale = Canvas.PixelsPerInch / ReferenceDpi;
  else if (Canvas.Painter && Canvas.Painter->device())
    scale = Canvas.Painter->device()->logicalDpiX() / ReferenceDpi;
  // A zoom outside the range counts as 100. At 300 pixels per inch, zoom 200 gives 300 / 96 * 2 =
  // 6.25.
  if (Zoom > 1 && Zoom <= 6400)
    scale = scale * Zoom / 100;
  return scale;
}

int WholeUnits(qreal Length)
{
  // Layout arithmetic leaves a few millionths; they must not add a pixel.
  return static_cast<int>(std::ceil(Length - 1e-4));
}

} // namespace

TDrawRtfText::TDrawRtfText(const TRichTextCanvas& Canvas, const QRect& Rect, const QString& Text,
                           TRtfTextFormat TextFormat, int Zoom)
    : FCanvas(Canvas), FRect(Rect), FFormat(TextFormat)
{
  FServices.SetDefaultFont(Canvas.Font);
  FServices.SetWordWrap(TextFormat.Contains(rtfWordBreak));
  FServices.SetText(Text);
  FServices.SetScale(CanvasScale(Canvas, Zoom));
  if (TextFormat.Contains(rtfJustify))
    FServices.JustifyParagraphs();
  const QSizeF size = FServices.RequestResize(Rect.width());
  FCalcRect = QRect(Rect.topLeft(), QSize(WholeUnits(size.width()), WholeUnits(size.height())));
}

void TDrawRtfText::Draw()
{
  if (!FCanvas.Painter)
    return;
  const int width = FCalcRect.width();
  const int height = FCalcRect.height();
  int left = FRect.left();
  // QRect::right() is the last pixel inside, hence the + 1: in a box from 10 to 109, a text 40
  // wide starts at 110 - 40 = 70. Right wins over centre when both are set.
  if (FFormat.Contains(rtfRight))
    left = FRect.right() + 1 - width;
  else if (FFormat.Contains(rtfCenter))
    left = (FRect.left() + FRect.right() + 1 - width) / 2;
  int top = FRect.top();
  if (FFormat.Contains(rtfBottom))
    top = FRect.bottom() + 1 - height;
  else if (FFormat.Contains(rtfVerticalCenter))
    top = (FRect.top() + FRect.bottom() + 1 - height) / 2;
  FServices.Draw(*FCanvas.Painter, QRectF(left, top, width, height), FRect, TColorToQColor(FCanvas.FontColor));
}

void DrawRichText(const TRichTextCanvas& Canvas, QRect& Rect, const QString& Text, int Zoom, TRtfTextFormat Flags)
{
  TDrawRtfText text(Canvas, Rect, Text, Flags, Zoom);
  if (Flags.Contains(rtfCalcRect))
    Rect = text.CalcRect();
  else
    text.Draw();
}
