#include "ScreenAndPaper.h"
#include "document/KXDCustomWord.h"
#include "document/KXDLabel.h"
#include "document/KXDRichLabel.h"
#include "document/KXDWordArt.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor MarkColor = 0x0000FF; // pure red, used by nothing else on the page

// The page as the screen shows it, with one text object whose box the test
// knows in client pixels.
class TextBorder : public testing::Test {
protected:
  TextBorder() { Page.HideOutline(); }

  template <typename T> T* AddText(long double W, long double H)
  {
    auto* Text = Page.Add<T>(5, 5, W, H);
    Text->SetCaption(QString());
    return Text;
  }

  // Which pixels of the object's box carry the mark colour.
  std::vector<QPoint> Marked(const TKXGraphic& Object)
  {
    const QImage Shown = Page.Screen(100, {0, 0});
    const QRect Box = Object.BoundsRect().ToQRect();
    std::vector<QPoint> Points;
    for (int y = Box.top() - 1; y <= Box.bottom() + 1; ++y)
      for (int x = Box.left() - 1; x <= Box.right() + 1; ++x)
        if (Shown.pixelColor(x, y) == TColorToQColor(MarkColor))
          Points.emplace_back(x - Box.left(), y - Box.top());
    return Points;
  }

  TScreenAndPaperPage Page{QStringLiteral("Marks"), 60, 40};
};

TEST_F(TextBorder, MarksRunInwardsFromEachCornerByTheirLength)
{
  auto* Text = AddText<TKXLabel>(20, 10);
  const QRect Box = Text->BoundsRect().ToQRect();
  const int W = Box.width();
  const int H = Box.height();
  const struct {
    int Length;
    int Expected;
  } Cases[] = {
      // Eight strokes sharing the four corner pixels.
      {4, 8 * 4 - 4},
      // A length not shorter than a side runs that side less one pixel: the whole frame.
      {999, 2 * (W + H) - 4},
      {W + H, 2 * (W + H) - 4},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Length);
    Page.Designer.SetTextBorder(true, Case.Length, MarkColor);
    const auto Points = Marked(*Text);
    EXPECT_EQ(static_cast<int>(Points.size()), Case.Expected);
    for (const QPoint& P : Points)
      EXPECT_TRUE(P.x() == 0 || P.y() == 0 || P.x() == W - 1 || P.y() == H - 1) << P.x() << ", " << P.y();
  }
  Page.Designer.SetTextBorder(false, 4, MarkColor);
  EXPECT_TRUE(Marked(*Text).empty());
}

TEST_F(TextBorder, AShortSideTakesMarksOneShorterThanItself)
{
  auto* Text = AddText<TKXLabel>(20, 0.8L);
  ASSERT_EQ(Text->BoundsRect().ToQRect().height(), 3);
  Page.Designer.SetTextBorder(true, 4, MarkColor);
  int Left = 0;
  for (const QPoint& P : Marked(*Text))
    Left += P.x() == 0 ? 1 : 0;
  // Rows 0 and 2 from the horizontal strokes, row 1 from the vertical ones.
  EXPECT_EQ(Left, 3);
}

// Rich text never shows the marks; text on a circle shows its own silver
// brackets instead; word art shows them like any text.
TEST_F(TextBorder, EachKindShowsTheMarksItShould)
{
  Page.Designer.SetTextBorder(true, 4, MarkColor);
  EXPECT_TRUE(Marked(*AddText<TKXRichLabel>(20, 10)).empty());
  EXPECT_TRUE(Marked(*AddText<TKXCustomWord>(20, 10)).empty());
  EXPECT_EQ(Marked(*AddText<TKXWordArt>(20, 10)).size(), 28u);
}

} // namespace
