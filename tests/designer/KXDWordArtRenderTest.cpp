/*
 * Draws word art and circle text as the screen, the paper and the thumbnail show them, and checks
 * that these agree and that the letters lie where they should. A test fills a page built on
 * TScreenAndPaperPage, sets the texts' properties and then asks for images, since a property set
 * later would not be in them. The images are judged by the share of differing pixels, against kept
 * pictures, or by measuring ink: its rows, its middle and extent, or its silver pixels. Dress
 * gives the texts a common font and colour, which a test may override afterwards.
 */
#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXDCustomWord.h"
#include "document/KXDWordArt.h"
#include "platform/Units.h"
#include "printengine/KXPTextMetrics.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page of word art straight and arched both ways, with a shadow and a 3D
// shade, and texts on a circle, in Korean and Latin. No guides: they are the
// screen's own.
class TWordArtPage : public TScreenAndPaperPage {
public:
  // The boxes stand in three columns of 50 mm starting at 5, 60 and 115 mm, with gaps of 5 mm, so
  // no box overlaps another and the last column ends 5 mm before the 170 mm edge.
  TWordArtPage() : TScreenAndPaperPage("WordArt", 170, 115)
  {
    Straight = AddArt(5, 5, 50, 25, QStringLiteral("Word 아트"));
    Straight->SetAngle(20);
    Straight->SetShowShadow(true);
    Straight->SetShadowColor(clGray);
    Straight->SetShadowDistance(0.8L);
    Clockwise = AddArt(60, 5, 50, 50, QStringLiteral("CLOCKWISE 시계"));
    Clockwise->SetWordartType(wtArc);
    Clockwise->SetShowShadow(true);
    Clockwise->SetShadow3D(true);
    Clockwise->SetShadowColor(clSilver);
    Clockwise->SetShadow3DColor(clNavy);
    Clockwise->SetTotal3DStep(6);
    auto* Anticlockwise = AddArt(115, 5, 50, 50, QStringLiteral("Anticlockwise 반시계"));
    Anticlockwise->SetWordartType(wtArc);
    Anticlockwise->SetArcDirection(adCCW);
    Anticlockwise->SetRotateAngle(180);
    Anticlockwise->SetShowShadow(true);
    auto* Upright = AddArt(5, 35, 50, 25, QStringLiteral("Upright 세로"));
    Upright->SetAngle(90);
    auto* Line = Add<TKXCustomWord>(5, 65, 50, 40);
    Dress(*Line, QStringLiteral("Rotate 글자"));
    auto* Circle = Add<TKXCustomWord>(60, 60, 50, 50);
    Dress(*Circle, QStringLiteral("On a circle 원형"));
    Circle->SetCustomWordType(TCustomWordType::ctArc);
    Circle->SetShowGuide(false);
    auto* Inside = Add<TKXCustomWord>(115, 60, 50, 50);
    Dress(*Inside, QStringLiteral("Inside 안쪽"));
    Inside->SetCustomWordType(TCustomWordType::ctArc);
    Inside->SetCWArcDirection(TCWArcDirection::cadCCW);
    Inside->SetShowGuide(false);
    HideOutline();
  }

  // Static and taking the common base class, so that AloneOnALabel can dress both kinds of text on
  // a page that is not a TWordArtPage.
  static void Dress(TKXCustomLabel& Text, const QString& Caption)
  {
    Text.SetFont(QFont(QStringLiteral("Arial"), 14));
    Text.SetFontColor(clMaroon);
    Text.SetCaption(Caption);
    Text.SetVisible(true);
  }

  TKXWordArt* AddArt(long double L, long double T_, long double W, long double H, const QString& Caption)
  {
    auto* Art = Add<TKXWordArt>(L, T_, W, H);
    Dress(*Art, Caption);
    return Art;
  }

  TKXWordArt* Straight = nullptr;
  // Kept so that tests can change this art's shadow or guide before they draw.
  TKXWordArt* Clockwise = nullptr;
};

// The label's thumbnail at 2 pixels per millimetre and the same area of paper.
std::pair<QImage, QImage> ThumbnailAndPaper(TScreenAndPaperPage& Page)
{
  const long double Factor = 2;
  // Two pixels per millimetre are 2 x 25.4 = 50.8 pixels per inch.
  const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
  QImage Thumbnail = Page.Thumbnail(Factor);
  // The area starts at the label's own offset on the page and takes its size from the thumbnail,
  // so that both images have the same pixels to compare.
  QImage Paper =
      Page.Paper(Ppi, QRect(QPoint(MMToPixels(Page.Left, Ppi), MMToPixels(Page.Top, Ppi)), Thumbnail.size()));
  return {std::move(Thumbnail), std::move(Paper)};
}

TEST(WordArtRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TWordArtPage Page;
  struct TCase {
    int Zoom;
    // At zoom 400 the 170 mm page is about 2570 pixels wide, and the scroll position moves the
    // view into its inside.
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {300, 200}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("wordart"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(WordArtRender, ThumbnailsShowWhatPaperGets)
{
  TWordArtPage Page;
  const auto [Thumbnail, Paper] = ThumbnailAndPaper(Page);
  SaveForALook(Thumbnail, QStringLiteral("wordart_thumbnail"));
  EXPECT_LT(DifferingShare(Thumbnail, Paper), 0.002);
}

// The topmost and bottommost rows holding ink inside Area.
std::pair<int, int> InkRows(const QImage& Image, const QRect& Area)
{
  // Both stay -1 when the area holds no ink, which the small arc test relies on.
  int First = -1;
  int Last = -1;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      if (qGray(Image.pixel(x, y)) < 160) {
        // The first row found is kept while Last moves on with each inked row. One dark pixel
        // settles a row, hence the break.
        First = First < 0 ? y : First;
        Last = y;
        break;
      }
  return {First, Last};
}

// Clockwise letters stand on the circle itself, so the text's top touches
// the object's top on screen and on paper alike.
TEST(WordArtRender, ClockwiseArchedTextStandsOnTheOuterCircle)
{
  TWordArtPage Page;
  // The shadow is switched off first, since its navy shade is dark enough to count as ink and
  // could shift the rows measured.
  Page.Clockwise->SetShowShadow(false);
  const double Ppi = 96;
  // The area is the upper half of the 50 mm object, about 189 by 94 pixels, so row 0 of the image
  // is the object's top.
  const QRect Area(MMToPixels(Page.Left + Page.Clockwise->ObjectLeftMM(), Ppi),
                   MMToPixels(Page.Top + Page.Clockwise->ObjectTopMM(), Ppi), MMToPixels(50, Ppi), MMToPixels(25, Ppi));
  const QImage Paper = Page.Paper(Ppi, Area);
  const auto [Top, Bottom] = InkRows(Paper, Paper.rect());
  const int LetterHeight = TKXPTextMetrics(Page.Clockwise->PrintFont(), Ppi).TextHeight();
  ASSERT_GE(Top, 0);
  // Ink must begin within half a letter's height of the top, and must also reach below that half,
  // so a mere sliver at the edge does not pass.
  EXPECT_LT(Top, LetterHeight / 2);
  EXPECT_GT(Bottom, LetterHeight / 2);
}

// Counts exact matches of the colour, so shaded edge pixels of another value are left out.
int SilverPixels(const QImage& Image)
{
  int Count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      Count += QColor(Image.pixel(x, y)) == QColor(192, 192, 192) ? 1 : 0;
  return Count;
}

TEST(WordArtRender, GuidesShowOnTheScreenOnly)
{
  TWordArtPage Page;
  // This art's shadow was silver, the very colour counted here, so it is made gray before the
  // first count.
  Page.Clockwise->SetShadowColor(clGray);
  const int Before = SilverPixels(Page.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("wordart_unguided")).Shown);
  Page.Clockwise->SetShowGuide(true);
  const auto Views = Page.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("wordart_guides"));
  EXPECT_GT(SilverPixels(Views.Shown), Before + 300);
  const auto [Thumbnail, Paper] = ThumbnailAndPaper(Page);
  // The guide is still switched on here, yet the thumbnail must hold no more silver than paper
  // does.
  EXPECT_EQ(SilverPixels(Thumbnail), SilverPixels(Paper));
}

// A 36 mm square object alone in the middle of a 40 mm label.
template <typename T>
T* AloneOnALabel(TScreenAndPaperPage& Page, const QString& Caption = QStringLiteral("Quorvel 라벨"))
{
  Page.HideOutline();
  // With 2 mm left on every side the object's middle is at 20 mm, which the test of the angles
  // uses as its centre.
  auto* Text = Page.Add<T>(2, 2, 36, 36);
  TWordArtPage::Dress(*Text, Caption);
  return Text;
}

// The label Make fills, as paper gets it at 96 dpi, against its kept picture Name.
void ExpectItsReferenceImage(const char* Name, const std::function<void(TScreenAndPaperPage&)>& Make)
{
  SCOPED_TRACE(Name);
  // A new page for each picture, so that nothing carries over from the shape before.
  TScreenAndPaperPage Page(QStringLiteral("Shape"), 40, 40);
  Make(Page);
  const double Ppi = 96;
  const QImage Paper = Page.Paper(Ppi, Page.LabelArea(Ppi, {0, 0}));
  EXPECT_LT(DifferingFromReference(Paper, QString::fromLatin1(Name)), 0.002);
}

// Each shape of word art alone against its kept picture.
TEST(WordArtRender, EachShapeMatchesItsReferenceImage)
{
  struct TShape {
    const char* Name;
    TWordArtType Type;
    TArcDirection Direction;
    bool Shadow;
    bool Shade;
  } const Shapes[] = {
      {"wordart_line_shadow", wtLine, adCW, true, false},  {"wordart_line_3d", wtLine, adCW, true, true},
      {"wordart_arc_cw_shadow", wtArc, adCW, true, false}, {"wordart_arc_ccw_3d", wtArc, adCCW, true, true},
      {"wordart_arc_cw_plain", wtArc, adCW, false, false},
  };
  for (const TShape& Shape : Shapes)
    ExpectItsReferenceImage(Shape.Name, [&Shape](TScreenAndPaperPage& Page) {
      auto* Art = AloneOnALabel<TKXWordArt>(Page);
      Art->SetWordartType(Shape.Type);
      Art->SetArcDirection(Shape.Direction);
      Art->SetShowShadow(Shape.Shadow);
      // Distance, shade colour and step count are set whatever the flags say, so the rows differ
      // just in type, direction and the two flags.
      Art->SetShadowDistance(1.2L);
      Art->SetShadow3D(Shape.Shade);
      Art->SetShadow3DColor(clNavy);
      Art->SetTotal3DStep(8);
    });
}

// Each shape of text on a circle alone against its kept picture.
TEST(WordArtRender, EachCircleTextShapeMatchesItsReferenceImage)
{
  struct TShape {
    const char* Name;
    TCustomWordType Type;
    TCWArcDirection Direction;
  } const Shapes[] = {
      {"circletext_line", TCustomWordType::ctLine, TCWArcDirection::cadCW},
      {"circletext_arc_cw", TCustomWordType::ctArc, TCWArcDirection::cadCW},
      {"circletext_arc_ccw", TCustomWordType::ctArc, TCWArcDirection::cadCCW},
  };
  for (const TShape& Shape : Shapes)
    ExpectItsReferenceImage(Shape.Name, [&Shape](TScreenAndPaperPage& Page) {
      auto* Text = AloneOnALabel<TKXCustomWord>(Page);
      Text->SetCustomWordType(Shape.Type);
      Text->SetCWArcDirection(Shape.Direction);
      Text->SetShowGuide(false);
    });
}

// The middle of the ink and its extent, in pixels of Image.
struct TInk {
  // The mean position of the inked pixels; it has no meaning while Pixels is 0.
  QPointF Middle;
  QRect Bounds;
  int Pixels = 0;
};

TInk InkOf(const QImage& Image)
{
  TInk Ink;
  QPointF Sum;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qGray(Image.pixel(x, y)) < 160) {
        Sum += QPointF(x, y);
        // Uniting with a null rectangle gives the other one, so the first inked pixel starts the
        // bounds.
        Ink.Bounds |= QRect(x, y, 1, 1);
        ++Ink.Pixels;
      }
  // Pixels at (10, 20) and (14, 20) give (12, 20); without ink there is nothing to divide by.
  Ink.Middle = Ink.Pixels > 0 ? Sum / Ink.Pixels : QPointF();
  return Ink;
}

// Straight text turns about the object's middle; arched text centres on the
// direction its rotation names, the text on a circle's 270 on the right.
TEST(WordArtRender, TextsLieWhereTheirAnglesSay)
{
  const double Ppi = 96;
  const double Middle = MMToPixels(20, Ppi);
  // A quarter of the 36 mm object, about 34 pixels: ink beyond it from the middle lies more than
  // halfway out to the circle, whose radius is 18 mm.
  const double Quarter = MMToPixels(9, Ppi);
  struct TCase {
    const char* Name;
    std::function<void(TScreenAndPaperPage&)> Make;
    std::function<void(const TInk&)> Check;
  } const Cases[] = {
      {"straight at 0",
       [](TScreenAndPaperPage& Page) { AloneOnALabel<TKXWordArt>(Page, QStringLiteral("Level"))->SetAngle(0); },
       [&](const TInk& Ink) {
         EXPECT_NEAR(Ink.Middle.x(), Middle, 3);
         EXPECT_NEAR(Ink.Middle.y(), Middle, 3);
         EXPECT_GT(Ink.Bounds.width(), Ink.Bounds.height());
       }},
      {"straight at 90",
       [](TScreenAndPaperPage& Page) { AloneOnALabel<TKXWordArt>(Page, QStringLiteral("Level"))->SetAngle(90); },
       [&](const TInk& Ink) {
         EXPECT_NEAR(Ink.Middle.x(), Middle, 3);
         EXPECT_GT(Ink.Bounds.height(), Ink.Bounds.width());
       }},
      {"arched at 0",
       [](TScreenAndPaperPage& Page) {
         auto* Art = AloneOnALabel<TKXWordArt>(Page, QStringLiteral("Top"));
         Art->SetWordartType(wtArc);
         Art->SetRotateAngle(0);
       },
       [&](const TInk& Ink) {
         EXPECT_NEAR(Ink.Middle.x(), Middle, 3);
         EXPECT_LT(Ink.Middle.y(), Middle - Quarter);
       }},
      {"arched at 180",
       [](TScreenAndPaperPage& Page) {
         auto* Art = AloneOnALabel<TKXWordArt>(Page, QStringLiteral("Bottom"));
         Art->SetWordartType(wtArc);
         Art->SetRotateAngle(180);
       },
       [&](const TInk& Ink) {
         EXPECT_NEAR(Ink.Middle.x(), Middle, 3);
         EXPECT_GT(Ink.Middle.y(), Middle + Quarter);
       }},
      {"new text on a circle",
       [](TScreenAndPaperPage& Page) {
         // No angle is set, so this checks where a new object puts its text by itself.
         AloneOnALabel<TKXCustomWord>(Page, QStringLiteral("Right"))->SetCustomWordType(TCustomWordType::ctArc);
       },
       [&](const TInk& Ink) {
         EXPECT_GT(Ink.Middle.x(), Middle + Quarter);
         EXPECT_NEAR(Ink.Middle.y(), Middle, 3);
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TScreenAndPaperPage Page(QStringLiteral("Angles"), 40, 40);
    Case.Make(Page);
    const TInk Ink = InkOf(Page.Paper(Ppi, Page.LabelArea(Ppi, {0, 0})));
    // Without ink the middle would be (0, 0), which would pass the check that the text arched at 0
    // lies high on the label.
    ASSERT_GT(Ink.Pixels, 0);
    Case.Check(Ink);
  }
}

// A blank text has nothing to show: no ink on paper or in the thumbnail.
TEST(WordArtRender, BlankTextsDrawNothing)
{
  for (const QString& Blank : {QString(), QStringLiteral("   ")}) {
    for (const bool Arched : {false, true}) {
      SCOPED_TRACE(testing::Message() << '"' << Blank.toStdString() << "\" " << (Arched ? "arched" : "straight"));
      TScreenAndPaperPage Page(QStringLiteral("Blank"), 40, 40);
      auto* Art = AloneOnALabel<TKXWordArt>(Page, Blank);
      Art->SetWordartType(Arched ? wtArc : wtLine);
      // The shadow is on, so a shadow drawn for a blank text would be counted as well.
      Art->SetShowShadow(true);
      auto* Circle = Page.Add<TKXCustomWord>(2, 2, 36, 36);
      TWordArtPage::Dress(*Circle, Blank);
      Circle->SetCustomWordType(Arched ? TCustomWordType::ctArc : TCustomWordType::ctLine);
      Circle->SetShowGuide(false);
      const auto [Thumbnail, Paper] = ThumbnailAndPaper(Page);
      EXPECT_EQ(InkOf(Thumbnail).Pixels, 0);
      EXPECT_EQ(InkOf(Paper).Pixels, 0);
    }
  }
}

// A circle smaller than the letters leaves no middle line to lay them on:
// nothing is drawn, on screen and on paper, and nothing fails.
TEST(WordArtRender, ASmallArcWithALargeFontDrawsNothing)
{
  TScreenAndPaperPage Page(QStringLiteral("SmallArc"), 30, 30);
  Page.HideOutline();
  auto* Art = Page.Add<TKXWordArt>(5, 5, 4, 4);
  TWordArtPage::Dress(*Art, QStringLiteral("Big"));
  // Letters of 72 points are one inch, 25.4 mm, high in nominal size, while the circle measures 4
  // mm across.
  Art->SetFontSize(72);
  Art->SetWordartType(wtArc);
  Art->SetShowShadow(true);
  const auto Views = Page.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("wordart_small_arc"));
  EXPECT_EQ(InkRows(Views.Paper, Views.Paper.rect()).first, -1);
  EXPECT_EQ(InkRows(Views.Shown, Views.Shown.rect()).first, -1);
}

} // namespace
