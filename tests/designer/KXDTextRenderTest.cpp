#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDVLabel.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2027, 9, 23), QTime(9, 5));

// A page holding every plain text setting: the nine alignments and layouts,
// both spacing rules, an outline, a filled background, a vertical text and a
// serial text, in Korean and Latin.
class TTextsPage : public TScreenAndPaperPage {
public:
  TTextsPage() : TScreenAndPaperPage("Texts", 170, 115)
  {
    const TAlignment Alignments[] = {taLeftJustify, taCenter, taRightJustify};
    const TTextLayout Layouts[] = {tlTop, tlCenter, tlBottom};
    for (int Row = 0; Row < 3; ++Row)
      for (int Col = 0; Col < 3; ++Col) {
        auto* Text =
            AddText<TKXLabel>(5 + Col * 42, 5 + Row * 16, 38, 13,
                              Row == 1 ? QStringLiteral("한글 라벨 %1").arg(Col) : QStringLiteral("Label %1").arg(Col));
        Text->SetAlignment(Alignments[Col]);
        Text->SetLayout(Layouts[Row]);
      }
    Spaced = AddText<TKXLabel>(5, 55, 40, 30,
                               QStringLiteral("Minimum spacing wraps these words at the box edge 가나다라마바사"));
    Spaced->SetRowDist(1.5L);
    auto* Fixed = AddText<TKXLabel>(50, 55, 40, 30, QStringLiteral("Fixed spacing\r\nby character 아자차카타파하"));
    Fixed->SetWordWrapBase(2);
    Fixed->SetWordWrapGubun(false);
    auto* Outlined = AddText<TKXLabel>(95, 55, 40, 14, QStringLiteral("Outline 외곽선"));
    Outlined->SetFontSize(18);
    Outlined->SetKXFontStyle(TKXFontStyle::kxfsOutLine);
    auto* Filled = AddText<TKXLabel>(95, 72, 40, 12, QStringLiteral("Filled 배경"));
    Filled->SetTransparent(false);
    Filled->SetColor(0xC0E0FF);
    Filled->SetFontColor(clNavy);
    QFont Italic = Filled->Font();
    Italic.setItalic(true);
    Italic.setBold(true);
    Filled->SetFont(Italic);
    Filled->SetAlignment(taRightJustify);
    auto* Vertical = AddText<TKXVLabel>(150, 5, 10, 60, QStringLiteral("세\r로\rV\re\rr\rt"));
    Vertical->SetAlignment(taCenter);
    Serial = AddText<TKXFxLabel>(5, 90, 80, 8, QString());
    Serial->SetClock([] { return Moment; });
    Serial->SetTokenStr(QStringLiteral("No.{SERIALNO} {DATE:2} {TIME:1}"));
    Serial->SetNumberWidth(4);
    Serial->SetStartNo(42);
    Serial->SetCaption(Serial->Tokenize(Serial->TokenStr(), Serial->StartNo()));
    Serial->SetAlignment(taLeftJustify);
    HideOutline();
  }

  template <typename T> T* AddText(long double L, long double T_, long double W, long double H, const QString& Text)
  {
    auto* Object = Add<T>(L, T_, W, H);
    QFont Font(QStringLiteral("Arial"), 11);
    Object->SetFont(Font);
    Object->SetCaption(Text);
    Object->SetVisible(true);
    return Object;
  }

  TKXLabel* Spaced = nullptr;
  TKXFxLabel* Serial = nullptr;
};

TEST(TextRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TTextsPage Page;
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {300, 200}}, {137, {40, 20}}, {33, {0, 0}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("texts"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(TextRender, LinesBreakAtTheSameWordsAtEveryZoom)
{
  TTextsPage Page;
  const QStringList AtHundred = Page.Spaced->DisplayLines();
  ASSERT_GT(AtHundred.size(), 2);
  Page.Designer.SetZoom(400);
  Page.Spaced->StripWordWrapText();
  EXPECT_EQ(Page.Spaced->DisplayLines(), AtHundred);
  Page.Designer.SetZoom(33);
  Page.Spaced->StripWordWrapText();
  EXPECT_EQ(Page.Spaced->DisplayLines(), AtHundred);
}

TEST(TextRender, ThumbnailsShowWhatPaperGets)
{
  TTextsPage Page;
  for (const long double Factor : {2.0L, 0.5L}) {
    SCOPED_TRACE(static_cast<double>(Factor));
    const auto Views = Page.ThumbnailAndPaper(Factor, QStringLiteral("texts"));
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(TextRender, PdfTextReadsBackKoreanIncluded)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  TTextsPage Page;
  const QString Output = Page.PdfText();
  for (const QString& Expected :
       {QStringLiteral("Label 0"), QStringLiteral("한글 라벨 1"), QStringLiteral("Filled 배경"),
        QStringLiteral("아자차카"), QStringLiteral("No.0042 2027-09-23 09:05")})
    EXPECT_TRUE(Output.contains(Expected)) << Expected.toStdString() << " in " << Output.toStdString();
}

} // namespace
