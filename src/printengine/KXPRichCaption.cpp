#include "printengine/KXPRichCaption.h"

#include "printengine/KXPTextMetrics.h"

#include <QPainter>

// Until the rich-text renderer is wired in, rich captions show their text as
// plain wrapped lines in the default font.

namespace {

int AlignedLeft(const QRect& Box, int Width, TAlignment Alignment)
{
  if (Alignment == taRightJustify)
    return Box.right() + 1 - Width;
  if (Alignment == taCenter)
    return Box.left() + (Box.width() - Width) / 2;
  return Box.left();
}

} // namespace

bool IsRichCaption(const QString& Caption)
{
  return Caption.contains(QLatin1String("{\\rtf"));
}

void DrawRichCaption(QPainter& Canvas, const QRect& Box, const QString& Rtf, TAlignment Alignment, TTextLayout Layout,
                     int Ppi)
{
  const TKXPTextMetrics metrics(TKXPFont(), Ppi);
  QStringList lines;
  WrapTextLines(Rtf, lines, metrics, true, Box.width());
  const int height = static_cast<int>(lines.size()) * metrics.TextHeight();
  int top = Box.top();
  if (Layout == tlBottom)
    top = Box.bottom() + 1 - height;
  else if (Layout == tlCenter)
    top = Box.top() + (Box.height() - height) / 2;
  for (const QString& line : lines) {
    metrics.TextOut(Canvas, AlignedLeft(Box, metrics.TextWidth(line), Alignment), top, line);
    top += metrics.TextHeight();
  }
}

int MeasureRichCaptionBottom(const QRect& Box, const QString& Rtf, TAlignment, TTextLayout, int Ppi)
{
  const TKXPTextMetrics metrics(TKXPFont(), Ppi);
  QStringList lines;
  WrapTextLines(Rtf, lines, metrics, true, Box.width());
  return Box.top() + static_cast<int>(lines.size()) * metrics.TextHeight();
}
