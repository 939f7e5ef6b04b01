#include "MainWindowPage.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDPaintBox.h"
#include "document/KXDRectangle.h"
#include "support/AnsweringMessagePresenter.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

namespace {

class PageInFront : public TMainWindowPage {
protected:
  TKXGraphic* AddShape(TKXDesigner* Designer, long double LeftMM, long double TopMM)
  {
    TKXGraphic* Added = Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()));
    Added->SetObjectBounds(LeftMM, TopMM, 20, 10);
    return Added;
  }

  // Whether an object shows Left, Top mm from its label's outline on the
  // surface, within the pixel each edge rounds to.
  static bool ShownOnLabelAt(const TKXGraphic* Object, const TKXDesigner* Designer, long double Left, long double Top)
  {
    const TRect Outline = Designer->Sheet().PaintBox().Bounds();
    const int Zoom = Designer->Zoom();
    return std::abs(Object->Left() - Outline.Left - Designer->MM2PixelAtZoom(Zoom, Left)) <= 1 &&
           std::abs(Object->Top() - Outline.Top - Designer->MM2PixelAtZoom(Zoom, Top)) <= 1;
  }
};

TEST_F(PageInFront, SelectionCommandsShowThePageInFront)
{
  const struct {
    const char* Name;
    std::function<void(TfrmMain&)> LeaveTheSelectedPage;
  } Cases[] = {
      {"another page chosen", [](TfrmMain& Main) { Main.PageTabs()->setCurrentIndex(0); }},
      {"the selected page deleted",
       [](TfrmMain& Main) {
         TestPresenter().QueueAnswer(TMessageAnswer::Yes);
         Main.btnPageDelClick();
       }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Restart();
    const TKXPageModel& First = AddPage(AddressStock())->Page();
    TKXDesigner* View = AddPage(AddressStock());
    View->AddSelectedObject(AddShape(View, 5, 5));
    ASSERT_TRUE(Enabled("btnObjLock"));
    ASSERT_TRUE(Enabled("seLeft"));

    Case.LeaveTheSelectedPage(*Window);
    ASSERT_EQ(&Page()->Page(), &First);
    for (const char* Command : {"btnObjLock", "btnBringToFront", "seLeft", "seWidth"})
      EXPECT_FALSE(Enabled(Command)) << Command;

    // Coming back to a page shows its selection again.
    View->AddSelectedObject(AddShape(View, 5, 5));
    Window->PageTabs()->setCurrentIndex(Window->PageTabs()->count() - 1);
    Window->PageTabs()->setCurrentIndex(0);
    EXPECT_TRUE(Enabled("btnObjLock"));
    EXPECT_TRUE(Enabled("seLeft"));
  }
}

TEST_F(PageInFront, TurningTheStockKeepsEveryObjectWhereItWasOnItsLabel)
{
  TKXDesigner* View = AddPage(AddressStock());
  const TKXGraphic* OnFirst = AddShape(View, 5, 3);
  AddPage(AddressStock());
  const TKXGraphic* OnSecond = AddShape(View, 2, 4);
  const auto Turned = [](bool Landscape) { return Landscape ? QPageLayout::Landscape : QPageLayout::Portrait; };

  for (const bool Landscape : {true, false}) {
    SCOPED_TRACE(Landscape);
    const long double LeftBefore = View->Sheet().LeftMM();
    Press("btnLandScape");
    ASSERT_EQ(View->PrinterOrientation(), Turned(Landscape));
    EXPECT_NE(View->Sheet().LeftMM(), LeftBefore);
    EXPECT_TRUE(ShownOnLabelAt(OnSecond, View, 2, 4));
    // The page not shown was turned too, and shows its object where it was.
    Window->PageTabs()->setCurrentIndex(0);
    ASSERT_EQ(View->PrinterOrientation(), Turned(Landscape));
    EXPECT_TRUE(ShownOnLabelAt(OnFirst, View, 5, 3));
    // Nothing is left over for a later resize to move.
    Window->resize(Window->width() + 20, Window->height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShownOnLabelAt(OnFirst, View, 5, 3));
    Window->PageTabs()->setCurrentIndex(1);
  }
}

// A page changed while another is in front makes the design modified: the
// title and the Save command show it at once, and again when it is saved.
TEST_F(PageInFront, APageChangedBehindTheOneInFrontReachesTheTitleAndSave)
{
  Restart();
  TKXPageModel& First = AddPage(AddressStock())->Page();
  AddPage(AddressStock());
  Window->Document().Name(Folders.Path("Behind.kvf"));
  Window->Document().SetModified(false);
  ASSERT_FALSE(Enabled("btnFileSave"));
  ASSERT_FALSE(Window->isWindowModified());

  First.Edits().AddObject(std::make_unique<TKXRect>(First));
  EXPECT_TRUE(Enabled("btnFileSave"));
  EXPECT_TRUE(Window->isWindowModified());

  Window->Action("btnFileSave")->trigger();
  EXPECT_FALSE(Enabled("btnFileSave"));
  EXPECT_FALSE(Window->isWindowModified());
}

} // namespace
