#include "editors/KXImageOperations.h"
#include "editors/KXImageSpectrum.h"
#include "editors/KXImageView.h"
#include "editors/uEditImage.h"
#include "editors/uImageColor.h"
#include "editors/uResize.h"
#include "editors/uRotate.h"

#include "platform/PictureLoader.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PictureFiles;

QRgb Opaque(QRgb Pixel)
{
  return Pixel | 0xFF000000u;
}

// Runs Drive on the next modal dialog of type T once it is open.
template <typename T> void WhenOpen(std::function<void(T&)> Drive)
{
  QTimer::singleShot(0, [Drive] {
    auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    Drive(*Dialog);
  });
}

class PictureEditor : public ::testing::Test {
protected:
  void SetUp() override
  {
    TestPresenter().Reset();
    TestFileChooser().Reset();
    ASSERT_TRUE(Editor.SetPicture(DecodePicture(Encoded(Quadrants(200, 100), "PNG"))));
  }

  void Run(const char* Item)
  {
    QAction* Command = Editor.findChild<QAction*>(QString::fromLatin1(Item));
    ASSERT_NE(Command, nullptr) << Item;
    Command->trigger();
  }

  void SelectRect(const QRect& Area)
  {
    QPainterPath Path;
    Path.addRect(Area);
    Editor.ievCanvas->SetSelection(Path);
  }

  TfrmEditImage Editor{nullptr};
};

TEST_F(PictureEditor, ZoomStepsByThirtyBetweenTenAndTwoHundredFifty)
{
  for (int i = 0; i < 5; ++i)
    Editor.btnZPlus->click();
  EXPECT_EQ(Editor.ZoomPercent(), 250);
  EXPECT_FALSE(Editor.btnZPlus->isEnabled());
  Editor.btnZToFit->click();
  for (int i = 0; i < 3; ++i)
    Editor.btnZMinus->click();
  EXPECT_EQ(Editor.ZoomPercent(), 10);
  EXPECT_FALSE(Editor.btnZMinus->isEnabled());
  EXPECT_TRUE(Editor.btnZPlus->isEnabled());
  Editor.btnZToFit->click();
  EXPECT_EQ(Editor.ZoomPercent(), 100);
  EXPECT_TRUE(Editor.btnZMinus->isEnabled());
}

TEST_F(PictureEditor, OperationsChangeThePixelsAndUndoTakesBackTheLastOne)
{
  Run("biRtR90");
  ASSERT_EQ(Editor.CanvasImage().size(), QSize(100, 200));
  // The top-left quadrant (red) lies top right after a clockwise turn.
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(75, 25)), QuadrantColours()[0]);
  Run("biColorChange");
  const QRgb Red = QuadrantColours()[0];
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(75, 25)), qRgb(255 - qRed(Red), 255 - qGreen(Red), 255 - qBlue(Red)));

  Editor.btnUndo->click();
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(75, 25)), Red) << "the negative is taken back, the turn stays";
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(100, 200));

  Run("biMakeBW");
  Run("biReturnOri");
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(200, 100));
  EXPECT_TRUE(Editor.History().isEmpty());
}

TEST_F(PictureEditor, CutNeedsASelectionAndCropsToIt)
{
  Editor.btnCut->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "Please select an area.");
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(200, 100));

  SelectRect(QRect(100, 50, 60, 40));
  Editor.btnCut->click();
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(60, 40));
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(10, 10)), QuadrantColours()[3]);
  EXPECT_TRUE(Editor.ievCanvas->Selection().isEmpty());
  EXPECT_EQ(Editor.History(), QStringList({"Cut", "Cut"}));
}

TEST_F(PictureEditor, NamedStepsWrapAtTheUndoLevelAndKeepTheNewest)
{
  Editor.MaxUndoLevel = 3;
  for (int i = 0; i < 5; ++i)
    Run("biColorChange");
  EXPECT_EQ(Editor.UndoList(), QStringList({"$.003", "$.001", "$.002"}));
  EXPECT_EQ(Editor.History().size(), 5);
}

TEST_F(PictureEditor, ApplyHandsBackThePictureInItsOwnKind)
{
  Run("biRtR90");
  Editor.btnApply->click();
  EXPECT_TRUE(Editor.ApplyImage);
  ASSERT_TRUE(Editor.ImageFile().has_value());
  EXPECT_EQ(Editor.ImageFile()->Format(), TPictureFormat::pfPNG);
  EXPECT_EQ(Editor.ImageFile()->Image().size(), QSize(100, 200));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << "Apply closes without the question";
}

TEST_F(PictureEditor, ClosingAsksAndCancelKeepsTheEditorOpen)
{
  Editor.show();
  Run("biRtR90");
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  EXPECT_FALSE(Editor.close());
  EXPECT_TRUE(Editor.isVisible());
  EXPECT_EQ(TestPresenter().Shown().back().Text, "Would you like to apply the adjusted image?");
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(100, 200));

  TestPresenter().QueueAnswer(TMessageAnswer::No);
  EXPECT_TRUE(Editor.close());
  EXPECT_FALSE(Editor.ApplyImage);
  EXPECT_FALSE(Editor.ImageFile().has_value());
}

TEST_F(PictureEditor, SaveAddsTheFiltersExtensionAndAsksBeforeReplacing)
{
  QTemporaryDir Folder;
  const QString Name = Folder.filePath("copy");
  TestFileChooser().QueueChoice(Name, 3);
  Editor.btnSaveClick();
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown().front().FilterIndex, 6) << "a PNG picture starts at the PNG filter";
  ASSERT_TRUE(QFile::exists(Name + ".jpg"));
  EXPECT_EQ(PictureFormatOf([&] {
              QFile File(Name + ".jpg");
              File.open(QIODevice::ReadOnly);
              return File.readAll();
            }()),
            TPictureFormat::pfJPEG);

  const QDateTime Written = QFileInfo(Name + ".jpg").lastModified();
  TestFileChooser().QueueChoice(Name, 3);
  Run("biRtR90");
  Editor.btnSaveClick();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("'copy.jpg' The file already exists."));
  EXPECT_EQ(LoadPictureFile(Name + ".jpg").Image().size(), QSize(200, 100)) << "No writes nothing";
  EXPECT_EQ(QFileInfo(Name + ".jpg").lastModified(), Written);
}

TEST_F(PictureEditor, FreeRotationTurnsByTheDialogsAngle)
{
  WhenOpen<TfrmRotate>([](TfrmRotate& Dialog) {
    Dialog.tbarSlider->setValue(45);
    EXPECT_EQ(Dialog.Edit1->text(), "45");
    Dialog.btnOk->click();
  });
  Run("biRtRamdom");
  EXPECT_EQ(Editor.CanvasImage().size(), ImageOperations::RotatedSize(QSize(200, 100), 45));
  // The corners the turned picture leaves are white.
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(0, 0)), qRgb(255, 255, 255));

  WhenOpen<TfrmRotate>([](TfrmRotate& Dialog) {
    Dialog.Edit1->setText("many");
    Dialog.btnOk->click();
  });
  const QImage Before = Editor.CanvasImage();
  Run("biRtRamdom");
  EXPECT_EQ(Editor.CanvasImage().size(), Before.size()) << "an angle that is no number turns by 0";
}

TEST_F(PictureEditor, ResizeKeepsTheRatioInPixelsAndInPercent)
{
  TfrmResize Dialog(nullptr);
  Dialog.SetSource(Quadrants(400, 300), TPictureFormat::pfPNG);
  Dialog.show();
  Dialog.txtWidth->setText("200");
  EXPECT_EQ(Dialog.txtHeight->text(), "150");
  EXPECT_NE(Dialog.lbSize->text(), "");
  Dialog.txtHeight->setText("100");
  EXPECT_EQ(Dialog.txtWidth->text(), "133");
  Dialog.txtWidth->setText("");
  EXPECT_EQ(Dialog.txtWidth->text(), "0");
  EXPECT_EQ(Dialog.txtHeight->text(), "100");

  TfrmResize Odd(nullptr);
  Odd.SetSource(Quadrants(401, 301), TPictureFormat::pfPNG);
  Odd.show();
  Odd.cbRate->click();
  EXPECT_FALSE(Odd.txtWidth->isEnabled());
  Odd.txtPerWidth->setValue(50);
  EXPECT_EQ(Odd.txtWidth->text(), "200");
  EXPECT_EQ(Odd.txtHeight->text(), "150");
  EXPECT_EQ(Odd.txtPerWidth->value(), 50);
  EXPECT_EQ(Odd.txtPerHeight->value(), 50);
}

TEST_F(PictureEditor, ResizeFromTheEditorResamplesThePicture)
{
  WhenOpen<TfrmResize>([](TfrmResize& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Image resize");
    Dialog.txtWidth->setText("50");
    Dialog.btnOk->click();
  });
  Editor.btnReSizing->click();
  EXPECT_EQ(Editor.CanvasImage().size(), QSize(50, 25));
}

TEST_F(PictureEditor, ColourToolsWorkFromTheOriginalWithEverySlidersValue)
{
  const QImage Grey = [] {
    QImage Image(8, 8, QImage::Format_ARGB32);
    Image.fill(qRgb(100, 100, 100));
    return Image;
  }();
  const struct {
    int Tag;
    std::function<void(TfrmImageColor&)> Move;
    QRgb Expected;
    const char* Shown;
  } Cases[] = {
      // Contrast 30 pushes 100 away from 128 to 92; Light 20 adds to that.
      {54,
       [](TfrmImageColor& D) {
         D.tb[0]->setValue(30);
         D.tb[1]->setValue(20);
       },
       qRgb(112, 112, 112), "20"},
      {56,
       [](TfrmImageColor& D) {
         D.tb[0]->setValue(50);
         D.tb[1]->setValue(-20);
       },
       qRgb(150, 80, 100), "-20"},
      {59,
       [](TfrmImageColor& D) {
         D.cbBlue->setChecked(false);
         D.tb[0]->setValue(25);
       },
       qRgb(175, 175, 100), "2.5"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Tag);
    TfrmImageColor Dialog(nullptr);
    Dialog.mnObjTag = Case.Tag;
    Dialog.SetBeforeImage(Grey);
    Dialog.show();
    Case.Move(Dialog);
    const int Moved = Case.Tag == 59 ? 0 : 1;
    EXPECT_EQ(Dialog.txt[static_cast<size_t>(Moved)]->text(), Case.Shown);
    const QRgb Got = Dialog.AfterImage().pixel(3, 3);
    EXPECT_NEAR(qRed(Got), qRed(Case.Expected), 1);
    EXPECT_NEAR(qGreen(Got), qGreen(Case.Expected), 1);
    EXPECT_NEAR(qBlue(Got), qBlue(Case.Expected), 1);
  }
}

TEST_F(PictureEditor, ColourToolFromTheEditorChangesThePictureOnlyOnConfirm)
{
  WhenOpen<TfrmImageColor>([](TfrmImageColor& Dialog) {
    Dialog.tb[0]->setValue(-255);
    Dialog.btnCancel->click();
  });
  Run("biColorRGB");
  EXPECT_EQ(Opaque(Editor.CanvasImage().pixel(10, 10)), QuadrantColours()[0]);
  WhenOpen<TfrmImageColor>([](TfrmImageColor& Dialog) {
    EXPECT_TRUE(Dialog.imgFFT->isVisible());
    Dialog.btnOk->click();
  });
  Run("biColorHigh");
  WhenOpen<TfrmImageColor>([](TfrmImageColor& Dialog) {
    Dialog.tb[0]->setValue(-255);
    Dialog.btnOk->click();
  });
  Run("biColorRGB");
  EXPECT_EQ(qRed(Editor.CanvasImage().pixel(10, 10)), 0);
}

TEST(ImageView, TheMouseSelectsARectangleAnOvalOrAnAreaOfOneColour)
{
  TKXImageView View;
  View.SetImage(Quadrants(200, 100));
  View.resize(200, 100);
  View.show();
  const auto Drag = [&View](QPoint From, QPoint To) {
    QTest::mousePress(&View, Qt::LeftButton, {}, From);
    QTest::mouseMove(&View, To);
    QTest::mouseRelease(&View, Qt::LeftButton, {}, To);
    return View.Selection();
  };
  EXPECT_EQ(Drag({10, 10}, {50, 40}).boundingRect(), QRectF(10, 10, 40, 30));
  View.SetTool(TSelectionTool::Ellipse);
  const QPainterPath Oval = Drag({10, 10}, {50, 40});
  EXPECT_FALSE(Oval.contains(QPointF(11, 11)));
  EXPECT_TRUE(Oval.contains(QPointF(30, 25)));
  View.SetTool(TSelectionTool::MagicWand);
  QTest::mouseClick(&View, Qt::LeftButton, {}, QPoint(150, 75));
  EXPECT_EQ(View.Selection().boundingRect(), QRectF(100, 50, 100, 50));
  View.SetTool(TSelectionTool::None);
  EXPECT_EQ(Drag({10, 10}, {50, 40}).boundingRect(), QRectF(100, 50, 100, 50));
}

TEST(ImageOperations, EqualisationSpreadsTheLevelsAndTheSpectrumComesBackWhole)
{
  QImage Dull(64, 32, QImage::Format_ARGB32);
  for (int x = 0; x < Dull.width(); ++x)
    for (int y = 0; y < Dull.height(); ++y)
      Dull.setPixel(x, y, qRgb(100 + x % 2 * 10, 100 + x % 2 * 10, 100 + x % 2 * 10));
  const QImage Spread = ImageOperations::Equalize(Dull);
  EXPECT_EQ(qRed(Spread.pixel(1, 0)), 255);
  EXPECT_LT(qRed(Spread.pixel(0, 0)), 10);

  QPainterPath Oval;
  Oval.addEllipse(QRectF(8, 4, 40, 20));
  const QImage Cut = ImageOperations::Cropped(ImageOperations::Negative(Dull), Oval);
  EXPECT_EQ(Cut.size(), QSize(40, 20));
  EXPECT_EQ(Opaque(Cut.pixel(0, 0)), qRgb(255, 255, 255)) << "outside the oval is white";
  EXPECT_EQ(qRed(Cut.pixel(20, 10)), 155);

  TKXImageSpectrum Spectrum(Dull);
  EXPECT_EQ(Spectrum.Inverse(), ImageOperations::Editable(Dull));
  // Clearing everything but the middle (zero frequency) leaves the mean level.
  const QImage Shown = Spectrum.Display();
  Spectrum.Clear(QRect(0, 0, Shown.width(), Shown.height() / 2));
  Spectrum.Clear(QRect(0, Shown.height() / 2 + 1, Shown.width(), Shown.height()));
  Spectrum.Clear(QRect(0, Shown.height() / 2, Shown.width() / 2, 1));
  Spectrum.Clear(QRect(Shown.width() / 2 + 1, Shown.height() / 2, Shown.width(), 1));
  EXPECT_EQ(qRed(Spectrum.Inverse().pixel(0, 0)), 105);
  EXPECT_EQ(qRed(Spectrum.Inverse().pixel(1, 0)), 105);
}

} // namespace
