#include "ReferenceImages.h"
#include "RichTextRuns.h"
#include "ScreenAndPaper.h"
#include "document/KXDCustomWord.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDRichLabel.h"
#include "document/KXDVLabel.h"
#include "document/KXDWordArt.h"
#include "support/LinkedRecords.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2027, 9, 23), QTime(9, 5));

int InkPixels(const QImage& Image, const QRect& Area)
{
  int Ink = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      Ink += Image.pixelColor(x, y).lightness() < 200 ? 1 : 0;
  return Ink;
}

// A page holding every text kind: plain texts in the nine alignments and
// layouts, both spacing rules, an outline, a filled background; a vertical
// text, a serial text, word art straight and arched both ways with shadow and
// 3D, a text on a circle, a field text over a generated data file and a rich
// text; in Korean and Latin. A memo shows on the page only.
class TTextsPage : public TScreenAndPaperPage {
public:
  TTextsPage() : TScreenAndPaperPage("Texts", 170, 175)
  {
    // The whole label in view at zoom 100.
    Designer.resize(760, 780);
    Designer.Page().SetDataSource(&Records);
    Records.Link();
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
    Serial->SetTokenStr(QStringLiteral("No.{SERIALNO}번 {DATE:2} {TIME:1}"));
    Serial->SetNumberWidth(4);
    Serial->SetStartNo(42);
    Serial->SetCaption(Serial->Tokenize(Serial->TokenStr(), Serial->StartNo()));
    Serial->SetAlignment(taLeftJustify);
    Memo = AddText<TKXMemo>(142, 75, 24, 12, QStringLiteral("Memo 메모"));
    AddOtherKinds();
    HideOutline();
  }

  // Word art, circle text, field text and rich text in the page's lower part.
  void AddOtherKinds()
  {
    auto* Straight = AddText<TKXWordArt>(5, 102, 50, 22, QStringLiteral("Word 아트"));
    Straight->SetAngle(15);
    Straight->SetShowShadow(true);
    Straight->SetShadowColor(clGray);
    Straight->SetShadowDistance(0.8L);
    auto* Clockwise = AddText<TKXWordArt>(60, 100, 42, 42, QStringLiteral("CLOCKWISE 시계"));
    Clockwise->SetWordartType(wtArc);
    Clockwise->SetShowShadow(true);
    Clockwise->SetShadow3D(true);
    Clockwise->SetShadowColor(clSilver);
    Clockwise->SetShadow3DColor(clNavy);
    Clockwise->SetTotal3DStep(6);
    auto* Anticlockwise = AddText<TKXWordArt>(110, 100, 42, 42, QStringLiteral("Anticlockwise 반시계"));
    Anticlockwise->SetWordartType(wtArc);
    Anticlockwise->SetArcDirection(adCCW);
    Anticlockwise->SetRotateAngle(180);
    Anticlockwise->SetShowShadow(true);
    auto* Circle = AddText<TKXCustomWord>(5, 128, 42, 42, QStringLiteral("On a circle 원형"));
    Circle->SetCustomWordType(TCustomWordType::ctArc);
    Circle->SetShowGuide(false);
    Field = Add<TKXData>(55, 148, 50, 10);
    Field->SetFont(QFont(QStringLiteral("Arial"), 14));
    Field->SetDataField(QStringLiteral("Name"));
    Field->SetVisible(true);
    auto* Rich = Add<TKXRichLabel>(110, 148, 55, 20);
    Rich->SetCaption(RichText(Qt::AlignLeft, {{"Rich ", 11}, {"굵게 ", 14, true}, {"red 한글", 11, false, Qt::red}}));
    Rich->SetVisible(true);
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

  // Where the memo lies at Ppi in views whose corner lies at ViewsCorner on the page's pixel grid.
  QRect MemoArea(double Ppi, QPoint ViewsCorner) const
  {
    const QPoint Corner(MMToPixels(Left + Memo->ObjectLeftMM(), Ppi), MMToPixels(Top + Memo->ObjectTopMM(), Ppi));
    const QSize Size(MMToPixels(Memo->ObjectWidthMM(), Ppi), MMToPixels(Memo->ObjectHeightMM(), Ppi));
    return QRect(Corner - ViewsCorner, Size).adjusted(-2, -2, 2, 2);
  }

  // The corner of the views ScreenAndPaperAt gave last at Ppi.
  QPoint ScreenViewsCorner(double Ppi) const
  {
    const QPoint At = ScrollPosition();
    return LabelArea(Ppi, At).intersected(Designer.viewport()->rect()).topLeft() + At;
  }

  TLinkedRecords Records;
  TKXMemo* Memo = nullptr;
  TKXLabel* Spaced = nullptr;
  TKXFxLabel* Serial = nullptr;
  TKXData* Field = nullptr;
};

// The memo is the screen's alone: paper keeps its place blank. The shown
// view loses it, so that the rest can be compared.
void TakeAwayTheMemo(TScreenAndPaperPage::TViews& Views, const QRect& MemoArea)
{
  const QRect Memo = MemoArea.intersected(Views.Shown.rect());
  EXPECT_GT(InkPixels(Views.Shown, Memo), 0);
  EXPECT_EQ(InkPixels(Views.Paper, Memo), 0);
  QPainter(&Views.Shown).fillRect(Memo, Qt::white);
}

TEST(TextRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TTextsPage Page;
  // Enlarged, the page is also scrolled to the word art and to the field and rich texts.
  const double Enlarged = static_cast<double>(ZoomedPpi(96, 400));
  const auto LabelPoint = [&](long double X, long double Y) {
    return QPoint(MMToPixels(Page.Left + X, Enlarged), MMToPixels(Page.Top + Y, Enlarged));
  };
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}},
                     {400, {300, 200}},
                     {400, LabelPoint(55, 98)},
                     {400, LabelPoint(3, 126)},
                     {400, LabelPoint(105, 140)},
                     {137, {40, 20}},
                     {33, {0, 0}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Zoom << " at " << Case.Scroll.x() << ", " << Case.Scroll.y());
    auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("texts"));
    ASSERT_FALSE(Views.Shown.isNull());
    // The memo is the screen's alone: paper keeps its place blank.
    const double Ppi = static_cast<double>(ZoomedPpi(96, Case.Zoom));
    const QRect Memo = Page.MemoArea(Ppi, Page.ScreenViewsCorner(Ppi));
    if (Views.Shown.rect().contains(Memo))
      TakeAwayTheMemo(Views, Memo);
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
    auto Views = Page.ThumbnailAndPaper(Factor, QStringLiteral("texts"));
    const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
    TakeAwayTheMemo(Views, Page.MemoArea(Ppi, {MMToPixels(Page.Left, Ppi), MMToPixels(Page.Top, Ppi)}));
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
        QStringLiteral("아자차카"), QStringLiteral("세 로"), QStringLiteral("No.0042번 2027-09-23 09:05"),
        QString::fromUtf8(TLinkedRecords::Names[0]), QStringLiteral("Rich 굵게 red 한글")})
    EXPECT_TRUE(Output.contains(Expected)) << Expected.toStdString() << " in " << Output.toStdString();
  // Word art and circle texts set each letter on its own slope, which
  // pdftotext cannot string together: every letter is there.
  EXPECT_FALSE(Output.contains(QStringLiteral("메모"))) << "a memo leaves no trace";
  for (const QString& Art : {QStringLiteral("Word아트"), QStringLiteral("CLOCKWISE시계"),
                             QStringLiteral("Anticlockwise반시계"), QStringLiteral("Onacircle원형")})
    for (const QChar Letter : Art)
      EXPECT_TRUE(Output.contains(Letter)) << Art.toStdString() << " in " << Output.toStdString();
}

// A thumbnail too small for the letters draws them smaller still, never at
// some default size that would cover the label.
TEST(TextRender, LettersTooSmallForAPixelLeaveNoMark)
{
  TScreenAndPaperPage Page(QStringLiteral("Tiny"), 60, 20);
  Page.HideOutline();
  auto* Text = Page.Add<TKXLabel>(2, 2, 56, 16);
  Text->SetFont(QFont(QStringLiteral("Arial"), 8));
  Text->SetCaption(QStringLiteral("Tiny 글자 text"));
  Text->SetVisible(true);
  for (const long double Factor : {0.1L, 0.05L}) {
    SCOPED_TRACE(static_cast<double>(Factor));
    const QImage Thumbnail = Page.Thumbnail(Factor);
    int Dark = 0;
    for (int y = 0; y < Thumbnail.height(); ++y)
      for (int x = 0; x < Thumbnail.width(); ++x)
        Dark += Thumbnail.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    EXPECT_EQ(Dark, 0);
  }
}

// The lowest row of a picture at Ppi holding ink, in millimetres from its top.
double LowestInkMM(const QImage& Image, double Ppi)
{
  for (int y = Image.height() - 1; y >= 0; --y)
    if (InkPixels(Image, QRect(0, y, Image.width(), 1)) > 0)
      return (y + 1) * 25.4 / Ppi;
  return 0;
}

// The runs of rows holding ink, one for each line of text drawn.
int InkedLines(const QImage& Image)
{
  int Lines = 0;
  bool InLine = false;
  for (int y = 0; y < Image.height(); ++y) {
    const bool Inked = InkPixels(Image, QRect(0, y, Image.width(), 1)) > 0;
    Lines += Inked && !InLine ? 1 : 0;
    InLine = Inked;
  }
  return Lines;
}

// A text longer than its box shows on paper the lines the page shows, cut
// where the page cuts them: a line the page has no room for is not half
// printed under the others, whether the box holds one line or several.
TEST(TextRender, PaperCutsATextLongerThanItsBoxWhereThePageDoes)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const struct {
    const char* Name;
    const char* Text;
    long double HeightMM;
  } Cases[] = {
      // Room for one line and a little: the page leaves the second line out.
      {"one line", "Quorvel Labels GmbH", 5.8L},
      {"wrapped", "Quorvel Labels GmbH, Harbour Road 12, Suite 400, Springfield", 15.6L},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TScreenAndPaperPage Page(QStringLiteral("Cut"), 60, 30);
    Page.HideOutline();
    auto* Text = Page.Add<TKXLabel>(5, 5, 32, Case.HeightMM);
    Text->SetFont(QFont(QStringLiteral("Arial"), 12));
    Text->SetCaption(QString::fromUtf8(Case.Text));
    Text->SetVisible(true);
    const QImage Shown = Page.Screen(100, {0, 0}).copy(Page.LabelArea(96, Page.ScrollPosition()));
    const QImage Paper = Page.Paper(600, Page.LabelArea(600, {0, 0}));
    SaveForALook(Shown, QStringLiteral("cut_%1_screen").arg(QLatin1String(Case.Name)));
    SaveForALook(Paper, QStringLiteral("cut_%1_paper").arg(QLatin1String(Case.Name)));

    const QStringList Lines = Text->DisplayLines();
    const int ShownLines = InkedLines(Shown);
    ASSERT_GT(Lines.size(), ShownLines) << "the text is longer than its box";
    EXPECT_EQ(InkedLines(Paper), ShownLines);
    // Each resolution rounds the line height to its own pixels: lines drift by a fraction of a millimetre.
    EXPECT_NEAR(LowestInkMM(Paper, 600), LowestInkMM(Shown, 96), 1.0);
    EXPECT_LE(LowestInkMM(Paper, 600), static_cast<double>(5 + Case.HeightMM));
    EXPECT_EQ(Page.PdfText(), Lines.mid(0, ShownLines).join(QLatin1Char(' ')));
  }
}

// The whole label on paper at 96 dpi against its kept picture.
TEST(TextRender, TheLabelOfEveryTextKindMatchesItsReferenceImage)
{
  TTextsPage Page;
  const double Ppi = 96;
  const QImage Paper = Page.Paper(Ppi, Page.LabelArea(Ppi, {0, 0}));
  EXPECT_LT(DifferingFromReference(Paper, QStringLiteral("every_text_kind_96")), 0.002);
}

} // namespace
