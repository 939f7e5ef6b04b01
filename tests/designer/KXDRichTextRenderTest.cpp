#include "ReferenceImages.h"
#include "RichTextRuns.h"
#include "ScreenAndPaper.h"
#include "document/KXDRichLabel.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rich texts in each paragraph alignment, mixed sizes, weights and colours,
// Korean and Latin, one on a filled background.
class TRichTextsPage : public TScreenAndPaperPage {
public:
  TRichTextsPage() : TScreenAndPaperPage("Rich texts", 120, 70)
  {
    AddRich(5, 5, 50, 14,
            RichText(Qt::AlignLeft, {{"Left ", 11}, {"bold ", 14, true}, {"red", 11, false, Qt::red}, {" 한글", 12}}));
    AddRich(60, 5, 50, 14, RichText(Qt::AlignHCenter, {{"Centred 가운데", 12, true, QColor(0, 0, 160)}}));
    AddRich(5, 25, 50, 14, RichText(Qt::AlignRight, {{"Right 오른쪽", 10}, {" big", 18, true}}));
    AddRich(60, 25, 50, 22,
            RichText(Qt::AlignJustify, {{"Justified words spread across the whole box width 양쪽 정렬 문단", 10}}));
    auto* Filled = AddRich(5, 45, 50, 14, RichText(Qt::AlignLeft, {{"Filled 배경", 13, true, Qt::darkGreen}}));
    Filled->SetTransparent(false);
    Filled->SetColor(0xC0E0FF);
    HideOutline();
  }

  TKXRichLabel* AddRich(long double L, long double T_, long double W, long double H, const QString& Rtf)
  {
    auto* Object = Add<TKXRichLabel>(L, T_, W, H);
    Object->SetCaption(Rtf);
    Object->SetVisible(true);
    Texts.push_back(Object);
    return Object;
  }

  void SetStyle(TKXFontStyle Style)
  {
    for (TKXRichLabel* Text : Texts)
      Text->SetKXFontStyle(Style);
  }

private:
  std::vector<TKXRichLabel*> Texts;
};

// Share of pixels that are not white: the page must hold ink for a comparison to mean anything.
double InkShare(const QImage& Image)
{
  qsizetype Inked = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) != qRgb(255, 255, 255))
        ++Inked;
  return static_cast<double>(Inked) / (static_cast<double>(Image.width()) * Image.height());
}

} // namespace

TEST(RichTextRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TRichTextsPage Page;
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {200, 100}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("rich_texts"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_GT(InkShare(Views.Paper), 0.01);
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

// Rich text carries its own fonts: the outline style of plain texts leaves
// its letters filled, on the page and on paper alike.
TEST(RichTextRender, AnOutlineStyleKeepsRichLettersFilled)
{
  TRichTextsPage Plain;
  TRichTextsPage Outlined;
  Outlined.SetStyle(TKXFontStyle::kxfsOutLine);
  const auto PlainViews = Plain.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("rich_texts"));
  const auto OutlinedViews = Outlined.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("rich_texts_outline_style"));
  EXPECT_LT(DifferingShare(OutlinedViews.Shown, OutlinedViews.Paper), 0.002);
  EXPECT_EQ(OutlinedViews.Paper, PlainViews.Paper);
}

TEST(RichTextRender, ThumbnailsShowWhatPaperGets)
{
  TRichTextsPage Page;
  for (const long double Factor : {2.0L, 0.5L}) {
    SCOPED_TRACE(static_cast<double>(Factor));
    const auto Views = Page.ThumbnailAndPaper(Factor, QStringLiteral("rich_texts"));
    EXPECT_GT(InkShare(Views.Paper), 0.01);
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(RichTextRender, PdfTextReadsBackKoreanIncluded)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  TRichTextsPage Page;
  const QString Output = Page.PdfText();
  for (const QString& Expected :
       {QStringLiteral("Left bold red 한글"), QStringLiteral("Centred 가운데"), QStringLiteral("Right 오른쪽"),
        QStringLiteral("big"), QStringLiteral("Filled 배경"), QStringLiteral("양쪽 정렬 문단")})
    EXPECT_TRUE(Output.contains(Expected)) << Expected.toStdString() << " in " << Output.toStdString();
}
