#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXDData.h"
#include "printengine/KXPTextObjects.h"
#include "support/LinkedRecords.h"

#include <gtest/gtest.h>

namespace {

// A label with two field texts over linked records: a name in Korean, large
// and centred on a filled box, and a city that one record leaves empty.
class TFieldsPage : public TScreenAndPaperPage {
public:
  TFieldsPage() : TScreenAndPaperPage("Fields", 90, 40)
  {
    Designer.Page().SetDataSource(&Records);
    Records.Link();
    Name = AddField(5, 5, 60, 14, "Name");
    Name->SetFontSize(20);
    Name->SetAlignment(taCenter);
    Name->SetTransparent(false);
    Name->SetColor(0xC0E0FF);
    City = AddField(5, 22, 60, 10, "City");
    HideOutline();
  }

  TKXData* AddField(long double L, long double T, long double W, long double H, const char* Field)
  {
    auto* Object = Add<TKXData>(L, T, W, H);
    Object->SetFont(QFont(QStringLiteral("Arial"), 12));
    Object->SetDataField(QString::fromLatin1(Field));
    Object->SetVisible(true);
    return Object;
  }

  // The texts the page prints.
  QStringList PrintedTexts()
  {
    TKXPPreview Preview;
    PrintOn(Preview);
    QStringList Texts;
    for (const auto& Object : Preview.ActivePage().Objects())
      if (const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Object.get()))
        Texts << Box->Caption;
    return Texts;
  }

  TLinkedRecords Records;
  TKXData* Name = nullptr;
  TKXData* City = nullptr;
};

} // namespace

// The current record's values show on the page as paper gets them, at the
// page's zoom and enlarged.
TEST(FieldTextRender, ThePageShowsTheCurrentRecordAsPaperGetsIt)
{
  TFieldsPage Page;
  // Enlarged, the page is scrolled to the label's corner.
  const double Enlarged = static_cast<double>(ZoomedPpi(96, 400));
  const struct {
    int Zoom;
    QPoint Scroll;
  } Cases[] = {{100, {0, 0}}, {400, {MMToPixels(Page.Left, Enlarged) - 10, MMToPixels(Page.Top, Enlarged) - 10}}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("fields"));
    ASSERT_FALSE(Views.Shown.isNull());
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

// Moving through the records changes what the page shows and prints, and
// a record with no value leaves an empty, still printed, box.
TEST(FieldTextRender, ThePageFollowsTheRecords)
{
  TFieldsPage Page;
  const QString First = QString::fromUtf8(TLinkedRecords::Names[0]);
  const QString Third = QString::fromUtf8(TLinkedRecords::Names[2]);
  EXPECT_EQ(Page.PrintedTexts(), QStringList({First, "Seoul"}));
  const QImage Before = Page.Screen(100, {0, 0});
  Page.Designer.Page().SetModified(false);

  Page.Records.GoTo(3);
  // The print engine keeps an empty text as one blank.
  EXPECT_EQ(Page.PrintedTexts(), QStringList({Third, " "}));
  const auto Views = Page.ScreenAndPaperAt(100, {0, 0}, QStringLiteral("fields_third"));
  EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  EXPECT_GT(DifferingShare(Page.Screen(100, {0, 0}), Before), 0.001) << "the page shows the new record";
  EXPECT_FALSE(Page.Designer.Page().Modified());
}
