#include "DialogDriver.h"
#include "support/ModalDialogs.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDShapes.h"
#include "editors/KXColorGallery.h"
#include "editors/KXShapeDialogs.h"
#include "editors/UFillColor.h"
#include "editors/UGradRectInfo.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(GradientDialog, ShowsTheObjectsValuesAndGivesTheChosenOnesBack)
{
  TKXPageModel Page;
  TKXEditorShapeDialogs Dialogs(nullptr);
  Page.SetShapeDialogs(&Dialogs);
  auto* Gradient = static_cast<TKXGradRect*>(Page.AdoptObject(std::make_unique<TKXGradRect>(Page)));
  Gradient->SetStartColor(clRed);
  Gradient->SetEndColor(clBlue);
  Gradient->SetPrecision(50);
  Gradient->SetShowFrame(true);
  Gradient->SetPen({clGreen, psSolid, TPenMode::pmCopy, 1});
  Gradient->SetPenWidthMM(0.35L);
  Gradient->SetDirection(gdTopToBottom);

  WhenDialogShows([](QDialog& Shown) {
    auto& Dialog = dynamic_cast<TfrmGradRectInfo&>(Shown);
    EXPECT_EQ(Dialog.windowTitle(), "Gradation Registration information");
    EXPECT_EQ(Dialog.cmbStartColor->ColorValue(), clRed);
    EXPECT_EQ(Dialog.cmbEndColor->ColorValue(), clBlue);
    EXPECT_EQ(Dialog.sePrecision->value(), 50);
    EXPECT_EQ(Dialog.cmbFrameColor->ColorValue(), clGreen);
    EXPECT_EQ(Dialog.cbDirection->currentText(), "From top to bottom");
    EXPECT_TRUE(Dialog.seFrameWidth->isEnabled());
    Dialog.cbDirection->setCurrentIndex(3);
    Dialog.cmbEndColor->ChooseColor(clYellow);
    // The precision box takes whole numbers only.
    Dialog.sePrecision->selectAll();
    QTest::keyClicks(Dialog.sePrecision, "12.7");
    EXPECT_EQ(Dialog.sePrecision->value(), 127);
    Dialog.btnOk->click();
  });
  Page.SetModified(false);
  Gradient->ShowPropertyEditor(2);

  EXPECT_TRUE(Page.Modified());
  EXPECT_EQ(Gradient->StartColor(), clRed);
  EXPECT_EQ(Gradient->EndColor(), clYellow);
  EXPECT_EQ(Gradient->Precision(), 127);
  EXPECT_EQ(Gradient->Direction(), gdBottomToTop);
  EXPECT_TRUE(Gradient->ShowFrame());
  EXPECT_EQ(Gradient->Pen().Color, clGreen);
  EXPECT_EQ(Gradient->PenWidthMM(), 0.35L);
}

TEST(GradientDialog, TheFramesColourAndWidthCanBeSetOnlyWithAFrame)
{
  TfrmGradRectInfo Dialog;
  TKXGradRectDialogFields Fields;
  Fields.ShowFrame = false;
  Fields.FrameWidth = 0.125L;
  Dialog.Load(Fields);
  Dialog.show();
  EXPECT_EQ(Dialog.findChild<QLabel*>("Label6")->text(), "Line thickness:");
  for (const char* Name : {"Label5", "cmbFrameColor", "Label6", "seFrameWidth", "Label8"})
    EXPECT_FALSE(Dialog.findChild<QWidget*>(Name)->isEnabled()) << Name;
  Dialog.cbShowFrame->click();
  for (const char* Name : {"Label5", "cmbFrameColor", "Label6", "seFrameWidth", "Label8"})
    EXPECT_TRUE(Dialog.findChild<QWidget*>(Name)->isEnabled()) << Name;
  Dialog.Save(Fields);
  EXPECT_TRUE(Fields.ShowFrame);
  EXPECT_EQ(Fields.FrameWidth, 0.125L) << "a width the box rounds comes back as given";
}

TEST(FillColorDialog, TransparentTurnsTheGalleryOffAndAColourClickClosesWithOk)
{
  TfrmFillColor Dialog;
  EXPECT_EQ(Dialog.windowTitle(), "Background color:");
  EXPECT_EQ(Dialog.chkFillBox->text(), "Transparent background");
  Dialog.chkFillBox->setChecked(true);
  EXPECT_FALSE(Dialog.pnColorSelect->isEnabled());
  Dialog.chkFillBox->setChecked(false);
  EXPECT_TRUE(Dialog.pnColorSelect->isEnabled());

  const QList<QToolButton*> Swatches = Dialog.pnColorSelect->findChildren<QToolButton*>();
  ASSERT_EQ(Swatches.size(), static_cast<qsizetype>(Dialog.pnColorSelect->Colors().size()));
  WhenDialogShows([&](QDialog&) { Swatches[2]->click(); });
  EXPECT_EQ(Dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(Dialog.SelectedColor(), 0xD2B48C);
}

} // namespace
