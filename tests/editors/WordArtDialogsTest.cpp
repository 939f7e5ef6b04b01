/*
 * Tests the word art dialog and the rotated text dialog, each first alone and then behind its
 * document object. Alone, a filled field struct goes in through Load, the widgets are worked, and
 * Save writes a second struct that is compared. Behind an object, a page model supplies the
 * dialogs, and actions registered beforehand run when ShowPropertyEditor opens one. Both parts
 * look closely at linked controls, where one choice enables, moves or redraws others.
 */
#include "designer/page/KXDPageModel.h"
#include "document/KXDCustomWord.h"
#include "document/KXDWordArt.h"
#include "editors/KXRadioGroup.h"
#include "editors/KXTextDialogs.h"
#include "editors/UWordArtInfo.h"
#include "editors/uCW.h"
#include "platform/KXColorBox.h"
#include "support/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives settings that differ enough to expose a mix-up, such as 30 for Angle and 135 for
// RotateAngle, which land on slider1 and slider2. The shadow is off while Shadow3D is on, so a
// test can see that the first switch overrules the second.
TKXWordArtDialogFields CircularWordArt()
{
  TKXWordArtDialogFields Fields;
  Fields.Caption = QStringLiteral("Word art Registration information");
  Fields.Text = QStringLiteral("둥근 Art");
  Fields.WordartType = 1;
  Fields.Font = QFont(QStringLiteral("Arial"), 16);
  Fields.Alignment = 1;
  Fields.Angle = 30;
  Fields.RotateAngle = 135;
  Fields.Clockwise = false;
  Fields.ShowGuide = false;
  Fields.ShowShadow = false;
  Fields.ShadowColor = clGray;
  Fields.ShadowAngle = 315;
  Fields.ShadowDistance = 1.5;
  Fields.Shadow3D = true;
  Fields.Shadow3DColor = clNavy;
  Fields.Total3DStep = 40;
  return Fields;
}

TEST(WordArtDialog, ACircularWordArtOpensOnTheArcPageWithItsSettings)
{
  TfrmWordArtInfo Dialog;
  Dialog.Load(CircularWordArt());
  EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Word art Registration information"));
  EXPECT_EQ(Dialog.cbWordartType->count(), 2);
  EXPECT_EQ(Dialog.cbWordartType->itemText(1), QStringLiteral("Circular(CD Label)"));
  EXPECT_EQ(Dialog.PageControl1->currentWidget(), Dialog.tsWordArtArc);
  EXPECT_EQ(Dialog.slider2->value(), 135);
  EXPECT_EQ(Dialog.slider1->value(), 30);
  EXPECT_TRUE(Dialog.rbCCW->isChecked());
  EXPECT_EQ(Dialog.rbCW->text(), QStringLiteral("Rotate 90 degrees clockwise"));
  EXPECT_EQ(Dialog.cbShadow3D->text(), QStringLiteral("3D shadow"));
  EXPECT_TRUE(Dialog.cbCenterPosition->isChecked());

  // The shadow is off: its settings and the whole 3D shade are out of reach.
  EXPECT_FALSE(Dialog.seShadowAngle->isEnabled());
  EXPECT_FALSE(Dialog.btnColor1->isEnabled());
  EXPECT_FALSE(Dialog.cbShadow3D->isEnabled());
  EXPECT_FALSE(Dialog.seTotal3DStep->isEnabled());
  EXPECT_FALSE(Dialog.btnColor2->isEnabled());
  // The disabled box is greyed through its palette as well, so its colour has to change along with
  // its enabled state.
  EXPECT_EQ(Dialog.seShadowAngle->palette().color(QPalette::Base), QColor(192, 192, 192));
  Dialog.cbShowShadow->setChecked(true);
  EXPECT_TRUE(Dialog.seShadowAngle->isEnabled());
  EXPECT_TRUE(Dialog.cbShadow3D->isEnabled());
  // One click reaches this far only because Shadow3D was loaded as true; its own settings need
  // both switches on.
  EXPECT_TRUE(Dialog.seTotal3DStep->isEnabled());
  EXPECT_EQ(Dialog.seShadowAngle->palette().color(QPalette::Base), QColor(Qt::white));
  Dialog.cbShadow3D->setChecked(false);
  EXPECT_FALSE(Dialog.seTotal3DStep->isEnabled());

  TKXWordArtDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.Text, QStringLiteral("둥근 Art"));
  EXPECT_EQ(Out.WordartType, 1);
  EXPECT_EQ(Out.Alignment, 1);
  EXPECT_EQ(Out.RotateAngle, 135);
  EXPECT_FALSE(Out.Clockwise);
  EXPECT_TRUE(Out.ShowShadow);
  EXPECT_FALSE(Out.Shadow3D);
  EXPECT_EQ(Out.ShadowColor, clGray);
  // The 3D shade is off by now, yet its colour and step count are still saved, so switching it on
  // again later finds the old values.
  EXPECT_EQ(Out.Shadow3DColor, clNavy);
  EXPECT_EQ(Out.Total3DStep, 40);
  EXPECT_EQ(Out.ShadowDistance, 1.5);
}

TEST(WordArtDialog, AnglesStayWithinOneTurnAndSlidersFollowTheirBoxes)
{
  TfrmWordArtInfo Dialog;
  Dialog.Load(CircularWordArt());
  // The straight kind brings up the page on which seAngle is typed below.
  Dialog.cbWordartType->setCurrentIndex(0);
  EXPECT_EQ(Dialog.PageControl1->currentWidget(), Dialog.tsWordArtLine);
  // With the 30 selected the keys replace it instead of adding to it. The bound below accepts both
  // a refused last key and a value cut back to the range.
  Dialog.seAngle->selectAll();
  QTest::keyClicks(Dialog.seAngle, QStringLiteral("400"));
  EXPECT_LE(Dialog.seAngle->value(), 359);
  Dialog.seAngle->setValue(90);
  EXPECT_EQ(Dialog.slider1->value(), 90);
  // The line above went from box to slider; this goes from slider to box, so the link is checked
  // in both directions.
  Dialog.slider2->setValue(270);
  EXPECT_EQ(Dialog.seRotateAngle->value(), 270);
  // While AssignValue is off a slider moves alone.
  Dialog.AssignValue = false;
  Dialog.slider2->setValue(10);
  EXPECT_EQ(Dialog.seRotateAngle->value(), 270);
}

TEST(WordArtDialog, OkChangesTheWordArtAndCancelNothing)
{
  TKXPageModel Page;
  QWidget Window;
  TKXEditorTextDialogs Dialogs(&Window);
  Page.SetTextDialogs(&Dialogs);
  TKXWordArt Art(Page);
  // Building the object may itself mark the page, so the flag is cleared to let the checks below
  // see only what the dialog did.
  Page.SetModified(false);

  // The action has to be registered before ShowPropertyEditor, which does not return until the
  // dialog is closed.
  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QLineEdit*>("edText")->setText(QStringLiteral("Gone"));
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(Art.ShowPropertyEditor(1));
  EXPECT_EQ(Art.Caption(), QStringLiteral("Please enter the content."));
  EXPECT_FALSE(Page.Modified());

  WhenDialogShows([](QDialog& Dialog) {
    // A cast to a reference throws when another dialog opens, so the test stops here rather than
    // work on the wrong widgets.
    auto& WordArt = dynamic_cast<TfrmWordArtInfo&>(Dialog);
    WordArt.edText->setText(QStringLiteral("CD 라벨"));
    WordArt.cbWordartType->setCurrentIndex(1);
    WordArt.seRotateAngle->setValue(180);
    WordArt.rbCCW->click();
    // A click toggles, so the ShowShadow check below also relies on a new word art having no
    // shadow.
    WordArt.cbShowShadow->click();
    WordArt.seShadowDistance->setValue(0.8);
    WordArt.btnColor1->ChooseColor(clMaroon);
    QTest::mouseClick(WordArt.btnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(Art.ShowPropertyEditor(2));
  EXPECT_EQ(Art.Caption(), QStringLiteral("CD 라벨"));
  EXPECT_EQ(Art.WordartType(), wtArc);
  EXPECT_EQ(Art.RotateAngle(), 180);
  EXPECT_EQ(Art.ArcDirection(), adCCW);
  EXPECT_TRUE(Art.ShowShadow());
  EXPECT_DOUBLE_EQ(static_cast<double>(Art.ShadowDistance()), 0.8);
  EXPECT_EQ(Art.ShadowColor(), clMaroon);
  EXPECT_TRUE(Page.Modified());
}

// Only the straight angle varies; the circle's angle stays at 270, so the two can be told apart
// after a switch of kind.
TKXCustomWordDialogFields StraightText(int Angle)
{
  TKXCustomWordDialogFields Fields;
  Fields.Caption = QStringLiteral("Rotate String Registration information");
  Fields.Text = QStringLiteral("Text");
  Fields.CustomWordType = 0;
  Fields.Font = QFont(QStringLiteral("Arial"), 12);
  Fields.StrAngle = Angle;
  Fields.ArcAngle = 270;
  Fields.Clockwise = true;
  Fields.ShowGuide = true;
  return Fields;
}

bool NoAngleChecked(const TfrmCW& Dialog)
{
  for (const QRadioButton* Button : Dialog.radDg)
    if (Button->isChecked())
      return false;
  return true;
}

TEST(CircularTextDialog, EachKindKeepsItsOwnAngle)
{
  TfrmCW Dialog;
  Dialog.Load(StraightText(0));
  EXPECT_FALSE(Dialog.cbGuide->isEnabled());
  EXPECT_FALSE(Dialog.Panel2->isEnabled());
  EXPECT_TRUE(Dialog.radDg.at(0)->isChecked());
  // The buttons stand for quarter turns by position: 0 is 0, 1 is 90, 2 is 180 and 3 is 270
  // degrees.
  Dialog.radDg.at(1)->click();
  EXPECT_EQ(Dialog.mnStrAngle, 90);
  Dialog.radCD->click();
  EXPECT_TRUE(Dialog.cbGuide->isEnabled());
  EXPECT_TRUE(Dialog.radCW->isEnabled());
  // Switching to the circle moves the check mark to that kind's own angle, 270 at position 3,
  // while the 90 just chosen for straight text is kept aside.
  EXPECT_TRUE(Dialog.radDg.at(3)->isChecked());
  EXPECT_EQ(Dialog.mnArcAngle, 270);
  // The same buttons now write the circle's angle, so Save gives 180 for it and still 90 for the
  // straight one.
  Dialog.radDg.at(2)->click();
  Dialog.radCCW->click();
  TKXCustomWordDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.CustomWordType, 1);
  EXPECT_EQ(Out.StrAngle, 90);
  EXPECT_EQ(Out.ArcAngle, 180);
  EXPECT_FALSE(Out.Clockwise);
  EXPECT_FALSE(Dialog.imgPr->pixmap().isNull());
}

TEST(CircularTextDialog, AnAngleNoButtonStandsForIsKeptUntilOneIsChosen)
{
  TfrmCW Dialog;
  // 45 is no quarter turn, so no button is checked and Save has to answer the loaded value instead
  // of deriving one from the buttons.
  Dialog.Load(StraightText(45));
  EXPECT_TRUE(NoAngleChecked(Dialog));
  TKXCustomWordDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.StrAngle, 45);
}

// The sample shows ink of the chosen settings: a circle's sample differs
// from the straight one, and the guides add silver.
TEST(CircularTextDialog, TheSampleFollowsKindAndGuide)
{
  TfrmCW Dialog;
  Dialog.Load(StraightText(0));
  const QImage Straight = Dialog.imgPr->pixmap().toImage();
  Dialog.radCD->click();
  const QImage Circle = Dialog.imgPr->pixmap().toImage();
  // The guide was loaded as on, though it has no use for straight text, so this click takes it
  // away from the circle's sample.
  Dialog.cbGuide->click();
  const QImage WithoutGuide = Dialog.imgPr->pixmap().toImage();
  EXPECT_EQ(Straight.size(), QSize(143, 149));
  EXPECT_NE(Straight, Circle);
  EXPECT_NE(Circle, WithoutGuide);
  // The silver corner marks are there whatever the settings.
  EXPECT_EQ(QColor(Straight.pixel(0, 0)), QColor(192, 192, 192));
  // Pixels count from 0, so (142, 148) is the far corner of the 143 by 149 sample.
  EXPECT_EQ(QColor(WithoutGuide.pixel(142, 148)), QColor(192, 192, 192));
}

TEST(CircularTextDialog, OkChangesTheTextOnACircleAndCancelNothing)
{
  TKXPageModel Page;
  QWidget Window;
  TKXEditorTextDialogs Dialogs(&Window);
  Page.SetTextDialogs(&Dialogs);
  TKXCustomWord Word(Page);

  WhenDialogShows([](QDialog& Dialog) {
    dynamic_cast<TfrmCW&>(Dialog).radCD->click();
    QTest::mouseClick(dynamic_cast<TfrmCW&>(Dialog).btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(Word.ShowPropertyEditor(2));
  EXPECT_EQ(Word.CustomWordType(), TCustomWordType::ctLine);

  WhenDialogShows([](QDialog& Dialog) {
    auto& CW = dynamic_cast<TfrmCW&>(Dialog);
    EXPECT_EQ(CW.windowTitle(), QStringLiteral("Rotate String Registration information"));
    CW.edText->setText(QStringLiteral("원 Circle"));
    CW.radCD->click();
    // Clicked after radCD so that the angle is set for the circle and not for straight text.
    CW.radDg.at(0)->click();
    // The guide is on for a new object, so this single click turns it off, as the last check
    // expects.
    CW.cbGuide->click();
    QTest::mouseClick(CW.btnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(Word.ShowPropertyEditor(1));
  EXPECT_EQ(Word.Caption(), QStringLiteral("원 Circle"));
  EXPECT_EQ(Word.CustomWordType(), TCustomWordType::ctArc);
  EXPECT_EQ(Word.RotateAngle(), 0);
  EXPECT_EQ(Word.Angle(), 270);
  EXPECT_FALSE(Word.ShowGuide());
}

} // namespace
