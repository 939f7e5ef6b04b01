#include "MainWindowPage.h"
#include "ScreenFit.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDSheet.h"
#include "shell/uFindCode.h"
#include "shell/uSelectSheet.h"
#include "support/Oracles.h"
#include "support/VirtualDisplay.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The main window as a new user meets it on a 1600 x 1000 screen: every step
// by the window's own controls, each checked on the window's state and kept as
// a picture in the test output for a person to look at.
class NewUserWalkThrough : public TMainWindowPage {
protected:
  // On the virtual X server the whole screen is kept, as the user sees it.
  // At every step the whole window fits the screen.
  void Shot(const char* Step) const
  {
    QCoreApplication::processEvents();
    SCOPED_TRACE(Step);
    ExpectFitsTheScreen(*Window);
    if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString(VM_TEST_OUTPUT_DIR "/shell_WalkOnX_%1.png").arg(QLatin1String(Step)));
    else
      Window->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_Walk_%1.png").arg(QLatin1String(Step)));
  }

  QPoint LabelCornerInWindow() const
  {
    const TRect Bounds = Page()->Sheet().PaintBox().Bounds();
    return Page()->viewport()->mapTo(Window.get(), QPoint(Bounds.Left, Bounds.Top));
  }

  // A point of the label, Xmm across and Ymm down from its corner, in viewport pixels.
  QPoint OnLabel(long double XMM, long double YMM) const
  {
    const TRect Bounds = Page()->Sheet().PaintBox().Bounds();
    return {Bounds.Left + Page()->MM2PixelAtZoom(Page()->Zoom(), XMM),
            Bounds.Top + Page()->MM2PixelAtZoom(Page()->Zoom(), YMM)};
  }

  // A shape tool places its shape on the label at once; the user drags it where it belongs.
  TKXGraphic* Insert(const char* Tool, QPoint To)
  {
    const int Before = Page()->ObjectCount();
    Window->Action(Tool)->trigger();
    EXPECT_EQ(Page()->ObjectCount(), Before + 1) << Tool;
    if (Page()->ObjectCount() == Before)
      return nullptr;
    TKXGraphic* Made = Page()->Objects().back().get();
    const QPoint From = Made->BoundsRect().ToQRect().topLeft() + QPoint(3, 3);
    QTest::mousePress(Page()->viewport(), Qt::LeftButton, {}, From);
    QMouseEvent Move(QEvent::MouseMove, To + QPoint(3, 3), Page()->viewport()->mapToGlobal(To + QPoint(3, 3)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Page()->viewport(), &Move);
    QTest::mouseRelease(Page()->viewport(), Qt::LeftButton, {}, To + QPoint(3, 3));
    return Made;
  }

  void Wheel(int Delta, Qt::KeyboardModifiers Keys)
  {
    QWidget* Surface = Page()->viewport();
    const QPoint At = Surface->rect().center();
    QWheelEvent Event(At, Surface->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(Surface, &Event);
  }

  bool InsideLabel(const TKXGraphic* Object) const
  {
    const TKXSheet& Label = Page()->Sheet();
    return Object->ObjectLeftMM() >= 0 && Object->ObjectTopMM() >= 0 &&
           Object->ObjectLeftMM() + Object->ObjectWidthMM() <= Label.WidthMM() + 0.01L &&
           Object->ObjectTopMM() + Object->ObjectHeightMM() <= Label.HeightMM() + 0.01L;
  }
};

TEST_F(NewUserWalkThrough, FromTheFirstStartToADarkSkin)
{
  // First start: a window of its own settings opens on the stock page.
  StartAsAtFirstStart();
  ASSERT_FALSE(HasFatalFailure());
  Shot("01_FirstStart");

  // Search 5160 and Enter; the search window lists it first and Enter takes it.
  TSelectSheetPage* Stocks = Window->SelectSheet();
  QTimer::singleShot(0, Window.get(), [] {
    if (auto* Find = qobject_cast<TfrmFindCode*>(QApplication::activeModalWidget()))
      QTest::keyClick(Find->findChild<QTableWidget*>("dbgList"), Qt::Key_Return);
  });
  QTest::keyClicks(Stocks->CodeBox(), "5160");
  QTest::keyClick(Stocks->CodeBox(), Qt::Key_Return);
  ASSERT_EQ(Stocks->CurrentLablName(), "5160");
  EXPECT_EQ(Stocks->CurrentCompName(), "Avery");
  Shot("02_Found5160");

  // Confirm: the page shows the label, and the status bar gives its size as the stock page did.
  const QString SizeOnStockPage = Stocks->SheetInfoText().section("Size: ", 1).section(',', 0, 0);
  ASSERT_FALSE(SizeOnStockPage.isEmpty());
  QTest::mouseClick(Window->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  EXPECT_TRUE(Window->findChild<QLabel*>("stbarLabelInfo")->text().contains("Size: " + SizeOnStockPage))
      << SizeOnStockPage.toStdString();
  ASSERT_FALSE(Window->BackstageVisible());
  ASSERT_TRUE(Page()->Sheet().Visible());
  Shot("03_Confirmed");

  // A rectangle and an ellipse from the ribbon's line and shape item.
  TKXGraphic* Rect = Insert("btnRect", OnLabel(2, 2));
  TKXGraphic* Ellipse = Insert("btnCircle", OnLabel(35, 8));
  ASSERT_TRUE(Rect && Ellipse);
  Shot("04_Inserted");

  // Both selected by clicks, the second with Shift; then lined up on the left.
  // Unfilled shapes are picked on their outline.
  const auto OnOutline = [](const TKXGraphic* Shape) {
    const QRect Box = Shape->BoundsRect().ToQRect();
    return QPoint(Box.left() + 1, Box.center().y());
  };
  QTest::mouseClick(Page()->viewport(), Qt::LeftButton, {}, OnOutline(Rect));
  QTest::mouseClick(Page()->viewport(), Qt::LeftButton, Qt::ShiftModifier, OnOutline(Ellipse));
  ASSERT_EQ(Page()->SelectedObjects().size(), 2u);
  QTest::mouseClick(Window->findChild<QPushButton*>("btnObjHorzLeft"), Qt::LeftButton);
  EXPECT_EQ(Rect->ObjectLeftMM(), Ellipse->ObjectLeftMM());
  Shot("05_LeftAligned");
  QTest::mouseClick(Window->findChild<QPushButton*>("btnObjBind"), Qt::LeftButton);
  ASSERT_EQ(Page()->SelectedObjects().size(), 1u);
  EXPECT_NE(AsGroup(Page()->SelectedObjects().front()), nullptr);
  Shot("06_Grouped");

  // 250 % by the slider: the label's corner stays on both rulers' zero.
  Window->findChild<QSlider*>("ZoomBar")->setValue(250);
  QCoreApplication::processEvents();
  EXPECT_EQ(Page()->Zoom(), 250);
  const QPoint Corner = LabelCornerInWindow();
  EXPECT_NEAR(Page()->TopRuler()->mapTo(Window.get(), QPoint(Page()->TopRuler()->ZeroPosition(), 0)).x(), Corner.x(),
              1);
  EXPECT_NEAR(Page()->LeftRuler()->mapTo(Window.get(), QPoint(0, Page()->LeftRuler()->ZeroPosition())).y(), Corner.y(),
              1);
  Shot("07_Zoom250");

  // The wheel, with Shift across, reaches the label's far corner.
  QScrollBar* Across = Page()->horizontalScrollBar();
  QScrollBar* Down = Page()->verticalScrollBar();
  for (int Notch = 0; Notch < 200 && Down->value() < Down->maximum(); ++Notch)
    Wheel(-120, Qt::NoModifier);
  for (int Notch = 0; Notch < 200 && Across->value() < Across->maximum(); ++Notch)
    Wheel(-120, Qt::ShiftModifier);
  const TRect Shown = Page()->Sheet().PaintBox().Bounds();
  EXPECT_LE(Shown.Right, Page()->viewport()->width());
  EXPECT_LE(Shown.Bottom, Page()->viewport()->height());
  Shot("08_FarCorner");

  // Landscape turns the label; the objects stay on it.
  Window->Action("btnLandScape")->trigger();
  EXPECT_GT(Page()->Sheet().WidthMM(), 0);
  EXPECT_TRUE(InsideLabel(Rect));
  EXPECT_TRUE(InsideLabel(Ellipse));
  Shot("09_Landscape");

  // A dark skin from the gallery.
  QAction* Dark = nullptr;
  for (QAction* Skin : Window->Action("scSkins")->menu()->actions()) {
    if (Skin->text() == "Office 2016 Dark")
      Dark = Skin;
  }
  ASSERT_NE(Dark, nullptr);
  Dark->trigger();
  EXPECT_EQ(Window->SkinName, "Office2016Dark");
  EXPECT_LT(Window->palette().color(QPalette::Window).lightness(), 128);
  Shot("10_DarkSkin");
  Page()->SetModified(false);
}

TEST(NewUserWalkThroughOnX, TheSameWalkPassesOnARealXServer)
{
  if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "already on the virtual display";
  TVirtualDisplay Display;
  REQUIRE_ORACLE(Display.Running(), "a virtual X server (Xvfb) to walk through the window on");
  QProcessEnvironment Environment = Display.Environment();
  Environment.insert("VM_TEST_ON_DISPLAY", "1");
  QProcess User;
  User.setProcessEnvironment(Environment);
  User.setProcessChannelMode(QProcess::MergedChannels);
  User.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NewUserWalkThrough.*"});
  ASSERT_TRUE(User.waitForFinished(120000));
  const QString Output = QString::fromLocal8Bit(User.readAll());
  EXPECT_EQ(User.exitCode(), 0) << Output.toStdString();
  EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
  EXPECT_FALSE(QImage(VM_TEST_OUTPUT_DIR "/shell_WalkOnX_10_DarkSkin.png").isNull());
}

} // namespace
