#include "MainWindowPage.h"

#include "document/KXDRectangle.h"
#include "support/AnsweringMessagePresenter.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

namespace {

class PageInFront : public TMainWindowPage {
protected:
  TKXGraphic* AddShape(TKXDesigner* Designer, long double LeftMM, long double TopMM)
  {
    TKXGraphic* Added = Designer->AdoptObject(std::make_unique<TKXRect>(Designer->Page()));
    Added->SetObjectBounds(Designer->Sheet().LeftMM() + LeftMM, Designer->Sheet().TopMM() + TopMM, 20, 10);
    return Added;
  }

  // Where an object lies on its label, in mm from the label's corner.
  static QPointF OnLabel(const TKXGraphic* Object, const TKXDesigner* Designer)
  {
    return {static_cast<double>(Object->ObjectLeftMM() - Designer->Sheet().LeftMM()),
            static_cast<double>(Object->ObjectTopMM() - Designer->Sheet().TopMM())};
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
    TKXDesigner* First = AddPage(AddressStock());
    TKXDesigner* Second = AddPage(AddressStock());
    Second->AddSelectedObject(AddShape(Second, 5, 5));
    ASSERT_TRUE(Enabled("btnObjLock"));
    ASSERT_TRUE(Enabled("seLeft"));

    Case.LeaveTheSelectedPage(*Window);
    ASSERT_EQ(Page(), First);
    for (const char* Command : {"btnObjLock", "btnBringToFront", "seLeft", "seWidth"})
      EXPECT_FALSE(Enabled(Command)) << Command;

    // Coming back to a page shows its selection again.
    First->AddSelectedObject(AddShape(First, 5, 5));
    Window->PageTabs()->setCurrentIndex(Window->PageTabs()->count() - 1);
    Window->PageTabs()->setCurrentIndex(0);
    EXPECT_TRUE(Enabled("btnObjLock"));
    EXPECT_TRUE(Enabled("seLeft"));
  }
}

TEST_F(PageInFront, TurningTheStockKeepsEveryObjectWhereItWasOnItsLabel)
{
  TKXDesigner* First = AddPage(AddressStock());
  TKXDesigner* Second = AddPage(AddressStock());
  const TKXGraphic* OnFirst = AddShape(First, 5, 3);
  const TKXGraphic* OnSecond = AddShape(Second, 2, 4);
  const long double PortraitLeft = First->Sheet().LeftMM();

  for (const bool Landscape : {true, false}) {
    SCOPED_TRACE(Landscape);
    Press("btnLandScape");
    ASSERT_EQ(First->PrinterOrientation(), Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    EXPECT_EQ(First->Sheet().LeftMM() != PortraitLeft, Landscape);
    EXPECT_EQ(OnLabel(OnFirst, First), QPointF(5, 3));
    EXPECT_EQ(OnLabel(OnSecond, Second), QPointF(2, 4));
    // Nothing is left over for a later resize to move.
    Window->resize(Window->width() + 20, Window->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(OnLabel(OnFirst, First), QPointF(5, 3));
  }
}

} // namespace
