#include "MainWindowPage.h"

#include "platform/Ribbon.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// The Home ribbon in the real window at the widths a user's screen gives it.
class HomeRibbonFit : public TMainWindowPage {
protected:
  TKXRibbonTab* Home() const { return Window->findChild<TKXRibbonTab*>("rtHome"); }
  QScrollArea* Strip() const { return Home()->findChild<QScrollArea*>(); }

  void ShowAtWidth(int WidthPx)
  {
    Window->resize(WidthPx, 1000);
    QTest::qWait(1);
    QDir().mkpath(VM_TEST_OUTPUT_DIR);
    Window->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_HomeRibbon_%1.png").arg(WidthPx));
    Home()->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_HomeRibbonStrip_%1.png").arg(WidthPx));
  }

  // The buttons of shown items that do not lie wholly in the strip's view.
  QStringList ButtonsOutOfView() const
  {
    QStringList Result;
    const QWidget* Viewport = Strip()->viewport();
    for (const QToolButton* Button : Home()->findChildren<QToolButton*>()) {
      if (Button->defaultAction() == nullptr || !Button->defaultAction()->isVisible())
        continue;
      const QRect Shown(Button->mapTo(Viewport, QPoint(0, 0)), Button->size());
      if (!Button->isVisible() || !Viewport->rect().contains(Shown))
        Result << Button->defaultAction()->objectName();
    }
    return Result;
  }

  QStringList FoldedGroups() const
  {
    QStringList Result;
    for (const TKXBar* Group : Home()->findChildren<TKXBar*>()) {
      if (Group->Folded())
        Result << Group->objectName();
    }
    return Result;
  }
};

TEST_F(HomeRibbonFit, TheHomeRibbonFitsAWideScreenWholeAndFoldsOnANarrowOne)
{
  ASSERT_NE(Home(), nullptr);
  ShowAtWidth(1600);
  EXPECT_EQ(Window->width(), 1600);
  EXPECT_FALSE(Strip()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(ButtonsOutOfView().join(' ').toStdString(), "");
  EXPECT_EQ(FoldedGroups().join(' ').toStdString(), "");

  ShowAtWidth(1100);
  EXPECT_FALSE(FoldedGroups().isEmpty());
  EXPECT_FALSE(Strip()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(ButtonsOutOfView().join(' ').toStdString(), "");
}

} // namespace
