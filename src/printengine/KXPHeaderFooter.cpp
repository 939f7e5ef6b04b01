/*
 * Keeps the settings of a page's header or footer line and draws it at any resolution. Each setter
 * stores its value and has the preview updated through Announce. Both Draw methods first call
 * Place, which fills in the caption's tokens for the page and works out the horizontal positions
 * and text height; they then find their own vertical position, write the text and, if asked, draw
 * the line.
 */
#include "printengine/KXPHeaderFooter.h"

#include "platform/Rounding.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"

#include <QPainter>

#include <algorithm>

TKXPHeaderFooter::TKXPHeaderFooter(TKXPPreview& APreview) : FPreview(APreview) {}

// Outside the idle state a new setting is only stored, and no update is requested for it.
void TKXPHeaderFooter::Announce()
{
  if (FPreview.PreviewState() == KXPIdle)
    FPreview.UpdatePreview();
}

void TKXPHeaderFooter::SetAlignment(TAlignment Value)
{
  if (FAlignment == Value)
    return;
  FAlignment = Value;
  Announce();
}

void TKXPHeaderFooter::SetCaption(const QString& Value)
{
  if (FCaption == Value)
    return;
  FCaption = Value;
  Announce();
}

void TKXPHeaderFooter::SetFont(const TKXPFont& Value)
{
  FFont = Value;
  Announce();
}

void TKXPHeaderFooter::SetPen(const TKXPPen& Value)
{
  FPen = Value;
  Announce();
}

void TKXPHeaderFooter::SetShowLine(bool Value)
{
  if (FShowLine == Value)
    return;
  FShowLine = Value;
  Announce();
}

void TKXPHeaderFooter::SetVisible(bool Value)
{
  if (FVisible == Value)
    return;
  FVisible = Value;
  Announce();
}

const TKXPValue& TKXPHeaderFooter::Height()
{
  // Measured anew on each call, so the result follows a changed font; the returned reference is to
  // a member that the next call overwrites.
  TKXPCanvas measuring(FPreview);
  measuring.Font() = FFont;
  FHeight.SetAsUnits(measuring.TextHeight(QStringLiteral(" ")).AsUnits);
  return FHeight;
}

TKXPHeaderFooter::TPlacement TKXPHeaderFooter::Place(QPainter& ACanvas, double PPI, QPoint Offset,
                                                     const TKXPPage& APage) const
{
  const TKXPMargins& margins = FPreview.Margins();
  const TKXPTextMetrics metrics(FFont, PPI);
  TPlacement placement;
  placement.Text = FPreview.Tokenize(FCaption, APage);
  placement.TextHeight = metrics.TextHeight();
  placement.Left = static_cast<int>(Round(margins.Left().AsInches() * PPI)) - Offset.x();
  placement.Right =
      static_cast<int>(Round((FPreview.PageWidth().AsInches() - margins.Right().AsInches()) * PPI)) - Offset.x();
  const int width = metrics.TextWidth(placement.Text);
  switch (FAlignment) {
  case taRightJustify:
    placement.TextLeft = placement.Right - width;
    break;
  case taCenter:
    // With Left 100, Right 700 and a text 200 wide, the text starts at 100 + (600 - 200) / 2 =
    // 300. A text wider than the space sticks out on both sides.
    placement.TextLeft = placement.Left + (placement.Right - placement.Left - width) / 2;
    break;
  case taLeftJustify:
    placement.TextLeft = placement.Left;
    break;
  }
  metrics.Select(ACanvas);
  return placement;
}

void TKXPHeaderFooter::SelectLinePen(QPainter& ACanvas, double PPI) const
{
  RecordToPen(ACanvas, FPen);
  QPen pen = ACanvas.pen();
  // The pen's width counts screen pixels, so it is scaled to the target: on a 96 PPI screen a
  // width of 1 becomes 6 at 600 PPI. At low resolutions it could round to 0, hence the minimum of
  // one pixel.
  pen.setWidth(
      std::max(1, static_cast<int>(Round(static_cast<long double>(PPI) / ScreenPixelsPerInch() * FPen.Width))));
  ACanvas.setPen(pen);
  ACanvas.setBrush(Qt::NoBrush);
}

void TKXPHeader::Draw(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage, int) const
{
  const TPlacement placement = Place(ACanvas, PPI, Offset, APage);
  const int top = static_cast<int>(Round(FPreview.Margins().Top().AsInches() * PPI)) - Offset.y();
  const TKXPTextMetrics metrics(Font(), PPI);
  ACanvas.setPen(TColorToQColor(Font().Color));
  metrics.TextOut(ACanvas, placement.TextLeft, top, placement.Text);
  if (ShowLine()) {
    // Comes after the text, since it replaces the pen that carries the text's colour.
    SelectLinePen(ACanvas, PPI);
    const int lineY = top + placement.TextHeight;
    ACanvas.drawLine(placement.Left, lineY, placement.Right, lineY);
  }
}

void TKXPFooter::Draw(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage, int) const
{
  const TPlacement placement = Place(ACanvas, PPI, Offset, APage);
  // The text stands on the bottom margin: at 100 PPI, an 11 inch page with a 1 inch margin and
  // text 20 high gives 1100 - 100 - 20 = 980, less the offset.
  const int top =
      static_cast<int>(Round((FPreview.PageHeight().AsInches() - FPreview.Margins().Bottom().AsInches()) * PPI)) -
      placement.TextHeight - Offset.y();
  const TKXPTextMetrics metrics(Font(), PPI);
  ACanvas.setPen(TColorToQColor(Font().Color));
  metrics.TextOut(ACanvas, placement.TextLeft, top, placement.Text);
  if (ShowLine()) {
    SelectLinePen(ACanvas, PPI);
    ACanvas.drawLine(placement.Left, top, placement.Right, top);
  }
}
