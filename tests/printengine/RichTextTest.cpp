/*
 * Checks DrawRichText through the two things it gives back: the rectangle it rewrites under
 * rtfCalcRect and the pixels it leaves on a white canvas. Measure and Render wrap these two uses
 * with the same font, so a measured line height can predict where rendered ink must lie. Ink is
 * found by darkness or by colour, hence the tolerances of a few pixels. Where two calls must agree
 * exactly, whole pictures are compared instead.
 */
#include "RenderedInk.h"
#include "printengine/KXPRichText.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString OneLine = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello label\\par}";
const QString LongParagraph =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 The quick brown fox jumps over the lazy dog while the "
    "printer keeps feeding labels, sheet after sheet, into the tray of the office downstairs.\\par}";

// RTF counts \fs in half points, so the \fs24 of OneLine is the same 12 points as this font.
QFont CanvasFont()
{
  return QFont("Liberation Sans", 12);
}

// Draws Text into Rect of a 400 x 300 white canvas and gives the picture.
QImage Render(const QString& Text, QRect Rect, TRtfTextFormat Flags, int Zoom = 100, TColor FontColor = clWindowText)
{
  QImage image = WhiteCanvas(400, 300);
  QPainter painter(&image);
  DrawRichText({&painter, CanvasFont(), FontColor}, Rect, Text, Zoom, Flags);
  // Ending the painter here leaves none active on the image when it is returned.
  painter.end();
  return image;
}

// Rect comes by value and is rewritten in place, so the caller's rectangle stays as it was. Flags
// must include rtfCalcRect, because there is no painter to draw with.
QRect Measure(const QString& Text, QRect Rect, TRtfTextFormat Flags = {rtfCalcRect})
{
  DrawRichText({nullptr, CanvasFont(), clWindowText}, Rect, Text, 100, Flags);
  return Rect;
}

TEST(DrawRichText, CalcRectOfOneLineIsThatLineAndDrawsNothing)
{
  QImage image = WhiteCanvas(400, 300);
  // Tied to the image, the metrics use its 96 pixels per inch rather than the screen's resolution.
  const QFontMetricsF metrics(QFont("Liberation Sans", 12), &image);
  QRect rect(10, 20, 300, 200);
  QPainter painter(&image);
  DrawRichText({&painter, CanvasFont(), clWindowText}, rect, OneLine, 100, {rtfCalcRect});
  painter.end();

  EXPECT_EQ(rect.topLeft(), QPoint(10, 20));
  EXPECT_NEAR(rect.height(), metrics.lineSpacing(), 1);
  EXPECT_GT(metrics.height(), 17); // 12 points at 96 per inch, whatever the screen
  // The text names Arial, whose character widths Liberation Sans is made to match, so these
  // metrics serve for both.
  EXPECT_NEAR(rect.width(), metrics.horizontalAdvance("Hello label"), 2);
  EXPECT_TRUE(InkBounds(image).isNull());
}

TEST(DrawRichText, CalcRectWithWordBreakKeepsTheLayoutWidthAndGrowsInHeight)
{
  const QRect oneLine = Measure(LongParagraph, QRect(0, 0, 2000, 10));
  // The height of 10 is less than one line, so the height checked below must come from the text
  // and not from the rectangle passed in.
  const QRect wrapped = Measure(LongParagraph, QRect(0, 0, 200, 10), {rtfCalcRect, rtfWordBreak});
  EXPECT_EQ(wrapped.width(), 200);
  EXPECT_GE(wrapped.height(), 3 * oneLine.height());
}

TEST(DrawRichText, PlacementFlagsPutTheInkAgainstTheirEdges)
{
  const QRect rect(20, 30, 360, 240);
  const QRect line = Measure(OneLine, rect);
  const QRect left = InkBounds(Render(OneLine, rect, {rtfLeft, rtfTop}));
  const QRect right = InkBounds(Render(OneLine, rect, {rtfRight, rtfTop}));
  const QRect centre = InkBounds(Render(OneLine, rect, {rtfCenter, rtfVerticalCenter}));
  const QRect bottom = InkBounds(Render(OneLine, rect, {rtfBottom}));

  EXPECT_NEAR(left.left(), rect.left(), 2);
  // QRect::right() is left + width - 1, here 20 + 360 - 1 = 379, the last column inside the
  // rectangle.
  EXPECT_NEAR(right.right(), rect.right(), 3);
  EXPECT_EQ(right.top(), left.top());
  EXPECT_NEAR(centre.center().x(), rect.center().x(), 2);
  EXPECT_NEAR(centre.top() - left.top(), (rect.height() - line.height()) / 2, 1);
  EXPECT_NEAR(bottom.top() - left.top(), rect.height() - line.height(), 1);
}

TEST(DrawRichText, ZoomScalesTheTextAndIgnoresRatiosOutOfRange)
{
  const QRect rect(10, 10, 380, 280);
  const QImage normal = Render(OneLine, rect, {}, 100);
  const QRect doubled = InkBounds(Render(OneLine, rect, {}, 200));
  EXPECT_NEAR(double(doubled.height()) / InkBounds(normal).height(), 2.0, 0.1);
  EXPECT_NEAR(double(doubled.width()) / InkBounds(normal).width(), 2.0, 0.1);
  // Ratios of 1 and 6401 must give the very picture of 100, not one at the nearest allowed zoom.
  EXPECT_EQ(Render(OneLine, rect, {}, 1), normal);
  EXPECT_EQ(Render(OneLine, rect, {}, 6401), normal);
}

TEST(DrawRichText, PlainTextIsDrawnInTheCanvasFont)
{
  const QRect rect(10, 10, 380, 280);
  const QString sameAsRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 Hello label}";
  // Comparing whole pictures catches any difference in family, size, position or colour.
  EXPECT_EQ(Render("Hello label", rect, {}), Render(sameAsRtf, rect, {}));
}

TEST(DrawRichText, AutomaticColourTakesTheCanvasFontColourAndRtfColoursStay)
{
  // The empty first entry of the colour table is \cf0, the automatic colour, which makes blue
  // \cf1. Text at \fs40, 20 points, has strokes thick enough to hold pixels of nearly full colour.
  const QString text = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}\\fs40 auto \\cf1 blue \\cf0 auto}";
  const QImage onRed = Render(text, QRect(0, 0, 400, 300), {}, 100, clRed);
  EXPECT_GT(PixelsNear(onRed, Qt::red), 100);
  EXPECT_GT(PixelsNear(onRed, Qt::blue), 50);
  const QImage onWindowText = Render(text, QRect(0, 0, 400, 300), {}, 100, clWindowText);
  EXPECT_EQ(PixelsNear(onWindowText, Qt::red), 0);
  EXPECT_GT(PixelsNear(onWindowText, TColorToQColor(clWindowText)), 100);
}

// The right end of the ink in each band of rows holding text.
std::vector<int> LineRightEdges(const QImage& Image)
{
  std::vector<int> edges;
  // -1 stands for no ink, since column 0 is a valid edge.
  int lineRight = -1;
  for (int y = 0; y < Image.height(); ++y) {
    int rowRight = -1;
    for (int x = 0; x < Image.width(); ++x)
      if (qGray(Image.pixel(x, y)) < 160)
        rowRight = x;
    if (rowRight >= 0) {
      lineRight = std::max(lineRight, rowRight);
    } else if (lineRight >= 0) {
      // A blank row closes the band above it, so lines are told apart only if at least one row
      // between them is empty. A band reaching the last row of the image would not be recorded.
      edges.push_back(lineRight);
      lineRight = -1;
    }
  }
  return edges;
}

TEST(DrawRichText, JustifyEndsEveryLineButTheLastFlushRight)
{
  const QRect rect(10, 10, 220, 280);
  const std::vector<int> justified = LineRightEdges(Render(LongParagraph, rect, {rtfWordBreak, rtfJustify}));
  const std::vector<int> ragged = LineRightEdges(Render(LongParagraph, rect, {rtfWordBreak}));
  ASSERT_GE(justified.size(), 3u);
  for (size_t line = 0; line + 1 < justified.size(); ++line)
    EXPECT_NEAR(justified[line], rect.right(), 3) << "line " << line;
  // The last line is left out because it may be short in either mode and would prove nothing. The
  // margin of 5 lies beyond the 3 allowed above, so a ragged line cannot pass for a justified one.
  EXPECT_LT(*std::min_element(ragged.begin(), ragged.end() - 1), rect.right() - 5);
}

TEST(DrawRichText, PrinterResolutionScalesFromTheReferenceResolution)
{
  QImage image = WhiteCanvas(800, 600);
  // 3780 dots per metre is 96 per inch (3780 * 0.0254 = 96.01), so this canvas has 192 and the
  // same text must cover twice the pixels.
  image.setDotsPerMeterX(2 * 3780);
  image.setDotsPerMeterY(2 * 3780);
  QPainter painter(&image);
  QRect rect(0, 0, 800, 600);
  DrawRichText({&painter, CanvasFont(), clWindowText}, rect, OneLine, 100, {});
  painter.end();
  EXPECT_NEAR(double(InkBounds(image).height()) / InkBounds(Render(OneLine, rect, {})).height(), 2.0, 0.1);
}

} // namespace
