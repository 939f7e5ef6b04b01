/*
 * Shows a ribbon tab in the real window at a given width, then measures the laid-out buttons for
 * clipping, overlap, cut captions and folded groups. Each helper returns the names of the
 * offenders, so an empty list means a pass. The tab must be brought forward and resized before the
 * helpers run, because they read the live geometry. At 1600 pixels nothing may fold; at 1100 the
 * home tab must fold but still not scroll.
 */
#include "MainWindowPage.h"

#include "platform/Ribbon.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A ribbon tab in the real window at the widths a user's screen gives it.
class RibbonFit : public TMainWindowPage {
protected:
  TKXRibbonTab* Tab(const char* Name) const { return Window->findChild<TKXRibbonTab*>(Name); }
  QScrollArea* Strip(const TKXRibbonTab* Shown) const { return Shown->findChild<QScrollArea*>(); }

  // Brings the tab forward in a window WidthPx wide and keeps both for a look.
  TKXRibbonTab* ShowAtWidth(const char* Name, int WidthPx)
  {
    TKXRibbonTab* Shown = Tab(Name);
    Window->findChild<QTabWidget*>("rbMain")->setCurrentWidget(Shown);
    Window->resize(WidthPx, 1000);
    // Runs the pending layout, so that the pictures and the later measurements see the new width.
    QCoreApplication::processEvents();
    // Saving a picture does not create its folder.
    QDir().mkpath(VM_TEST_OUTPUT_DIR);
    Window->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_Ribbon_%1_%2.png").arg(Name).arg(WidthPx));
    Shown->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_RibbonStrip_%1_%2.png").arg(Name).arg(WidthPx));
    return Shown;
  }

  static QList<QToolButton*> ShownButtons(const TKXRibbonTab* Shown)
  {
    QList<QToolButton*> Result;
    for (QToolButton* Button : Shown->findChildren<QToolButton*>()) {
      // Goes by the action, not the widget: a button that is hidden while its action is visible
      // still counts, and ButtonsOutOfView then reports it.
      if (Button->defaultAction() != nullptr && Button->defaultAction()->isVisible())
        Result << Button;
    }
    return Result;
  }

  // The buttons of shown items that do not lie wholly in the strip's view.
  QStringList ButtonsOutOfView(const TKXRibbonTab* Shown) const
  {
    QStringList Result;
    const QWidget* Viewport = Strip(Shown)->viewport();
    for (const QToolButton* Button : ShownButtons(Shown)) {
      // Mapping to the viewport takes the scroll position into account, so a button scrolled
      // partly away fails the test below.
      const QRect At(Button->mapTo(Viewport, QPoint(0, 0)), Button->size());
      if (!Button->isVisible() || !Viewport->rect().contains(At))
        Result << Button->defaultAction()->objectName();
    }
    return Result;
  }

  // Pairs of shown buttons that cover one another.
  static QStringList OverlappingButtons(const TKXRibbonTab* Shown)
  {
    QStringList Result;
    const QList<QToolButton*> Buttons = ShownButtons(Shown);
    // B starts after A, so each pair is compared once and no button with itself.
    for (qsizetype A = 0; A < Buttons.size(); ++A)
      for (qsizetype B = A + 1; B < Buttons.size(); ++B) {
        const QRect RectA(Buttons[A]->mapTo(Shown, QPoint(0, 0)), Buttons[A]->size());
        const QRect RectB(Buttons[B]->mapTo(Shown, QPoint(0, 0)), Buttons[B]->size());
        // Buttons that only touch do not intersect: one 40 wide at x 0 covers 0 to 39, and its
        // neighbour may start at 40.
        if (RectA.intersects(RectB))
          Result << Buttons[A]->defaultAction()->objectName() + "/" + Buttons[B]->defaultAction()->objectName();
      }
    return Result;
  }

  // Buttons that show a caption too narrow for it: each line of the caption
  // must fit the button's width.
  static QStringList CutCaptions(const TKXRibbonTab* Shown)
  {
    QStringList Result;
    for (const QToolButton* Button : ShownButtons(Shown)) {
      if (Button->toolButtonStyle() == Qt::ToolButtonIconOnly)
        continue;
      int CaptionPx = 0;
      // The widest line decides: lines of 30 and 52 pixels need a button at least 52 wide.
      for (const QString& Line : Button->text().split('\n'))
        CaptionPx = std::max(CaptionPx, Button->fontMetrics().horizontalAdvance(Line));
      // The size hint also counts what the style adds around the text, so a button can hold its
      // caption and still be too narrow.
      if (Button->width() < CaptionPx || Button->width() < Button->sizeHint().width())
        Result << Button->defaultAction()->objectName();
    }
    return Result;
  }

  static QStringList FoldedGroups(const TKXRibbonTab* Shown)
  {
    QStringList Result;
    for (const TKXBar* Group : Shown->findChildren<TKXBar*>()) {
      if (Group->Folded())
        Result << Group->objectName();
    }
    return Result;
  }

  // The tab shows every command whole, unfolded and without a scroll bar.
  void ExpectWholeAt(const char* Name, int WidthPx)
  {
    SCOPED_TRACE(Name);
    const TKXRibbonTab* Shown = ShowAtWidth(Name, WidthPx);
    ASSERT_NE(Shown, nullptr);
    // A window that cannot shrink to the asked width stays wider, and the checks below would then
    // prove nothing about that width.
    EXPECT_EQ(Window->width(), WidthPx);
    // With no buttons the lists below would be empty and pass unearned.
    EXPECT_FALSE(ShownButtons(Shown).isEmpty());
    EXPECT_FALSE(Strip(Shown)->horizontalScrollBar()->isVisible());
    // Comparing the joined names with an empty string makes a failure print which buttons are at
    // fault.
    EXPECT_EQ(ButtonsOutOfView(Shown).join(' ').toStdString(), "");
    EXPECT_EQ(OverlappingButtons(Shown).join(' ').toStdString(), "");
    EXPECT_EQ(CutCaptions(Shown).join(' ').toStdString(), "");
    EXPECT_EQ(FoldedGroups(Shown).join(' ').toStdString(), "");
  }
};

TEST_F(RibbonFit, EveryTabFitsAWideScreenWhole)
{
  for (const char* Name : {"rtHome", "rtData", "rtInsert", "rtImage", "rtView", "rtHelp"})
    ExpectWholeAt(Name, 1600);
}

TEST_F(RibbonFit, TheHomeRibbonFoldsOnANarrowScreenBeforeItScrolls)
{
  const TKXRibbonTab* Home = ShowAtWidth("rtHome", 1100);
  // Folding is required here, so a home tab that fitted whole at this width would fail too.
  EXPECT_FALSE(FoldedGroups(Home).isEmpty());
  EXPECT_FALSE(Strip(Home)->horizontalScrollBar()->isVisible());
  EXPECT_EQ(ButtonsOutOfView(Home).join(' ').toStdString(), "");
  EXPECT_EQ(OverlappingButtons(Home).join(' ').toStdString(), "");
}

} // namespace
