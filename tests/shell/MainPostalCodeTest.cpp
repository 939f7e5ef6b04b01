/*
 * Makes a hidden ribbon action visible, waits for its button on the data tab and clicks it, then
 * checks the dialog that the click opens.
 */
#include "MainWindowPage.h"

#include "datamerge/uZipCode.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class PostalCodeCommand : public TMainWindowPage {
protected:
  void TearDown() override
  {
    // An answer whose dialog never opened still refers to locals of the finished test, so it is
    // dropped before the window goes.
    ForgetPendingDialogActions();
    TMainWindowPage::TearDown();
  }

  QToolButton* ShownRibbonButton(const char* Name) const
  {
    for (auto* Button : Window->findChildren<QToolButton*>())
      if (Button->defaultAction() == Window->Action(Name) && Button->isVisible())
        return Button;
    // Null also covers a button that exists but is not on screen yet, so the caller can poll.
    return nullptr;
  }
};

} // namespace

TEST_F(PostalCodeCommand, TheHiddenRibbonButtonOnceShownOpensThePostalCodeSearch)
{
  EXPECT_FALSE(Window->Action("lbtnDataPostZip")->isVisible());
  Window->Action("lbtnDataPostZip")->setVisible(true);
  auto* Ribbon = Window->findChild<QTabWidget*>("rbMain");
  ASSERT_NE(Ribbon, nullptr);
  Ribbon->setCurrentWidget(Ribbon->findChild<QWidget*>("rtData"));
  QToolButton* Button = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (Button = ShownRibbonButton("lbtnDataPostZip")) != nullptr; }));

  QString Title;
  bool BothPages = false;
  WhenDialogShows([&](QDialog& Dialog) {
    if (auto* ZipCode = qobject_cast<TfrmZipCode*>(&Dialog)) {
      Title = ZipCode->windowTitle();
      BothPages = ZipCode->pgc1->count() == 2;
    }
    // Whatever dialog came up is closed, or the click would not return.
    Dialog.reject();
  });
  QTest::mouseClick(Button, Qt::LeftButton);
  EXPECT_EQ(Title, "우편번호 검색");
  EXPECT_TRUE(BothPages);
}
