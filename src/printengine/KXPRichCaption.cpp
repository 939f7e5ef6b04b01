#include "printengine/KXPRichCaption.h"

#include "printengine/KXPRichText.h"
#include "printengine/KXPTextMetrics.h"

namespace {

TRtfTextFormats LayoutFormat(TTextLayout Layout)
{
  if (Layout == tlBottom)
    return rtfBottom;
  if (Layout == tlCenter)
    return rtfVerticalCenter;
  return rtfTop;
}

TRtfTextFormats AlignmentFormat(TAlignment Alignment)
{
  if (Alignment == taRightJustify)
    return rtfRight;
  if (Alignment == taCenter)
    return rtfCenter;
  return rtfLeft;
}

// The canvas's own font gives text that names none.
TRichTextCanvas CaptionCanvas(QPainter* Painter, double Ppi)
{
  const TKXPFont font;
  return {Painter, TKXPTextMetrics(font, Ppi).Font(), font.Color, Ppi};
}

} // namespace

bool IsRichCaption(const QString& Caption)
{
  // A text box is asked on every label it prints: most captions have no
  // brace, which one character's search tells fastest.
  return Caption.contains(QLatin1Char('{')) && Caption.contains(QLatin1String("{\\rtf"));
}

// The paragraphs align themselves: drawing always starts from the left edge.
void DrawRichCaption(QPainter& Canvas, const QRect& Box, const QString& Rtf, TAlignment, TTextLayout Layout, double Ppi)
{
  QRect rect = Box;
  DrawRichText(CaptionCanvas(&Canvas, Ppi), rect, Rtf, 100, {rtfLeft, rtfWordBreak, LayoutFormat(Layout)});
}

int MeasureRichCaptionBottom(const QRect& Box, const QString& Rtf, TAlignment Alignment, TTextLayout Layout, double Ppi)
{
  QRect rect = Box;
  DrawRichText(CaptionCanvas(nullptr, Ppi), rect, Rtf, 100,
               {AlignmentFormat(Alignment), LayoutFormat(Layout), rtfWordBreak, rtfCalcRect});
  return rect.top() + rect.height();
}
