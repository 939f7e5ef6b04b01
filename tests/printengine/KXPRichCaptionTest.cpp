/*
 * Checks that a rich text box on a preview canvas takes its height from the formatted paragraphs
 * and prints to scale. Both tests share one helper that measures and, on request, draws; one
 * compares its height with DrawRichText's own, the other compares one page rendered at two
 * resolutions.
 */
#include "RenderedInk.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPRichText.h"

#include <gtest/gtest.h>

namespace {

const TKXPClipInfo none;
const QString ThreeParagraphs = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one\\par two\\par three\\par}";
const QString RedWord =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs40\\cf1 Red}";

long double MeasureRich(TKXPCanvas& Canvas, const QString& Rtf, bool Draw)
{
  return Canvas.RichTextBox(10, 10, 60, 0, Rtf, taLeftJustify, tlTop, true, Draw, false, 0, 0, KXPMillimeters, none,
                            none, kxpfsNone);
}

TEST(KXPRichCaptionTest, RichTextBoxMeasuresTheFormattedParagraphs)
{
  TKXPPreview preview;
  const long double height = MeasureRich(preview.Canvas(), ThreeParagraphs, false);
  QRect rect(0, 0, 189, 10); // 50 mm at 96 pixels per inch
  DrawRichText({nullptr, QFont("Liberation Sans", 10), clBlack, 96}, rect, ThreeParagraphs, 100,
               {rtfCalcRect, rtfWordBreak});
  // Pixels become millimetres here; one pixel is about 0.26 mm, so the tolerance allows little
  // more than one.
  EXPECT_NEAR(static_cast<double>(height), rect.height() * 25.4 / 96, 0.3);
  // The closing \par must not count as a fourth line, which would bring the ratio near 4.
  EXPECT_NEAR(static_cast<double>(height / MeasureRich(preview.Canvas(), "{\\rtf1\\f0\\fs20 one}", false)), 3, 0.2);
}

TEST(KXPRichCaptionTest, RichTextBoxPrintsFormattedAtEveryResolution)
{
  TKXPPreview preview;
  preview.SetPageSize(80, 40, KXPMillimeters);
  // Header or footer ink would widen the bounds measured below.
  preview.Header().SetVisible(false);
  preview.Footer().SetVisible(false);
  preview.Canvas().Brush().Style = bsClear;
  MeasureRich(preview.Canvas(), RedWord, true);
  const QImage screen = preview.ActivePage().Draw(96);
  const QImage paper = preview.ActivePage().Draw(192);
  EXPECT_GT(PixelsNear(screen, Qt::red), 50);
  EXPECT_NEAR(double(InkBounds(paper).height()) / InkBounds(screen).height(), 2.0, 0.15);
  EXPECT_NEAR(InkBounds(paper).left(), 2 * InkBounds(screen).left(), 3);
}

} // namespace
