/*
 * Tests the property dialogs of the plain text label and of the label built from function tokens.
 * Some tests use a dialog directly, loading a set of fields, working the widgets and saving into
 * another set. Others take the whole path: the page is given the text dialogs, the label's
 * property editor opens one through it, and registered steps answer it with OK or Cancel. Those
 * check the label and its page afterwards. Cancel must leave both as they were, while OK carries
 * the entries over.
 */
#include "designer/page/KXDPageModel.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "editors/KXRadioGroup.h"
#include "editors/KXTextDialogs.h"
#include "editors/KXTextLayoutControls.h"
#include "editors/UFxLabelInfo.h"
#include "editors/ULabelInfo.h"
#include "platform/KXColorBox.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a button by its object name, so it works on a plain QDialog. The assertion needs a void
// function, and failing it ends this helper without ending the caller.
void Click(QDialog& Dialog, const char* Button)
{
  auto* Pressed = Dialog.findChild<QPushButton*>(QLatin1String(Button));
  ASSERT_NE(Pressed, nullptr) << Button;
  QTest::mouseClick(Pressed, Qt::LeftButton);
}

TKXLabelDialogFields RightAlignedText()
{
  // Alignment 2 is right and Layout 1 the middle of the choices, both as item indexes of their
  // radio groups. 1.3 has no exact binary form, which makes it a strict test of the line space.
  TKXLabelDialogFields Fields;
  Fields.Caption = QStringLiteral("Horizontal string Registration information");
  Fields.Font = QFont(QStringLiteral("Arial"), 12);
  Fields.BackColor = clYellow;
  Fields.Alignment = 2;
  Fields.Layout = 1;
  Fields.Transparency = true;
  Fields.WordWrapGubun = 1;
  Fields.WordWrapBase = 1;
  Fields.RowDist = 1.3L;
  return Fields;
}

TEST(LabelDialog, ShowsTheTextsSettingsAndGivesThemBackUntouched)
{
  TfrmLabelInfo Dialog;
  const TKXLabelDialogFields In = RightAlignedText();
  Dialog.Load(In);
  EXPECT_EQ(Dialog.windowTitle(), In.Caption);
  EXPECT_EQ(Dialog.Layout->rgAlignment->title(), QStringLiteral("Left and right alignment"));
  EXPECT_TRUE(Dialog.Layout->rgAlignment->Item(2)->isChecked());
  EXPECT_EQ(Dialog.Layout->rgAlignment->Item(2)->text(), QStringLiteral("Right arrangement"));
  EXPECT_TRUE(Dialog.Layout->rgLayout->Item(1)->isChecked());
  EXPECT_EQ(Dialog.Layout->cbWordWrapGubun->itemText(0), QStringLiteral("Character unit"));
  EXPECT_EQ(Dialog.Layout->cbWordWrapBase->currentText(), QStringLiteral("Fixed"));
  EXPECT_EQ(Dialog.findChild<QLabel*>("Label4")->text(), QStringLiteral("Line space(unit:mm)"));

  // Out starts from defaults and not from In, so the values compared below come from the dialog.
  TKXLabelDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.Alignment, 2);
  EXPECT_EQ(Out.Layout, 1);
  EXPECT_EQ(Out.WordWrapGubun, 1);
  EXPECT_EQ(Out.WordWrapBase, 1);
  // A spacing of a fraction of a millimetre comes back exactly.
  EXPECT_EQ(Out.RowDist, 1.3L);
  EXPECT_EQ(Out.Font, In.Font);
  EXPECT_EQ(Out.BackColor, clYellow);

  // Once the box is changed its number counts, and the loaded 1.3 is given up for 2.25.
  Dialog.Layout->seRowDist->setValue(2.25);
  Dialog.Layout->rgAlignment->Item(1)->click();
  Dialog.Save(Out);
  EXPECT_EQ(Out.Alignment, 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(Out.RowDist), 2.25);
}

TEST(LabelDialog, PickingAColourClearsTransparencyWhichCanBeTickedAgain)
{
  TfrmLabelInfo Dialog;
  Dialog.Load(RightAlignedText());
  // The loaded fields are transparent, so the tick has something to lose. Ticking it again keeps
  // the lime colour, so both settings can be saved together.
  Dialog.cmbBGColor->ChooseColor(clLime);
  EXPECT_FALSE(Dialog.cbTransparency->isChecked());
  Dialog.cbTransparency->setChecked(true);
  TKXLabelDialogFields Out;
  Dialog.Save(Out);
  EXPECT_TRUE(Out.Transparency);
  EXPECT_EQ(Out.BackColor, clLime);
}

// Return in the line space box confirms the number typed, not the font
// button the dialog's focus meets first.
TEST(LabelDialog, ReturnInTheLineSpaceConfirmsTheNumberTyped)
{
  TfrmLabelInfo Dialog;
  Dialog.Load(RightAlignedText());
  Dialog.show();
  // Keys sent to the window reach the focused widget, so the window must be exposed and active
  // before the focus is set.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
  QApplication::setActiveWindow(&Dialog);
  // With the Tab reason a spin box selects its whole content, so the typed 1.5 replaces the loaded
  // 1.30 instead of being inserted into it.
  Dialog.Layout->seRowDist->setFocus(Qt::TabFocusReason);
  for (const char Key : {'1', '.', '5'})
    QTest::keyClick(Dialog.windowHandle(), Key);
  // The dialog gives Return to its first default button; another would open its own dialog.
  QPushButton* Pressed = nullptr;
  // The first visible default button in child order is taken, and the scan stops changing its
  // answer after that. Checking it before Return is sent keeps a wrong button from opening a modal
  // dialog and holding up the test.
  for (QPushButton* Button : Dialog.findChildren<QPushButton*>())
    if (Pressed == nullptr && Button->isDefault() && Button->isVisible())
      Pressed = Button;
  ASSERT_EQ(Pressed, Dialog.btnOk);
  QTest::keyClick(Dialog.windowHandle(), Qt::Key_Return);
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(Dialog.isVisible());
  TKXLabelDialogFields Out;
  // The dialog is hidden but still exists, so its fields can be saved after it was accepted.
  Dialog.Save(Out);
  EXPECT_DOUBLE_EQ(static_cast<double>(Out.RowDist), 1.5);
}

TEST(LabelDialog, OkChangesTheLabelAndCancelNothing)
{
  // The page comes first because the label is built on it, and it must be given the dialogs before
  // a label asks for its editor.
  TKXPageModel Page;
  QWidget Window;
  TKXEditorTextDialogs Dialogs(&Window);
  Page.SetTextDialogs(&Dialogs);
  TKXLabel Label(Page);
  Label.SetAlignment(taRightJustify);
  // Cleared after the alignment is set, so the flag can tell a cancelled edit from an accepted
  // one.
  Page.SetModified(false);

  // The steps choose another alignment before cancelling; without a real change, Cancel would
  // prove nothing.
  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<TKXRadioGroup*>("rgAlignment")->Item(0)->click();
    Click(Dialog, "btnCancel");
  });
  Label.ShowPropertyEditor(2);
  EXPECT_EQ(Label.Alignment(), taRightJustify);
  EXPECT_FALSE(Page.Modified());

  WhenDialogShows([](QDialog& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Horizontal string Registration information"));
    Dialog.findChild<TKXRadioGroup*>("rgAlignment")->Item(1)->click();
    Dialog.findChild<QCheckBox*>("cbTransparency")->setChecked(false);
    Click(Dialog, "btnOk");
  });
  // The steps are registered anew for this second opening. Item 1 is the centre, so the label goes
  // from right to centred.
  Label.ShowPropertyEditor(2);
  EXPECT_EQ(Label.Alignment(), taCenter);
  EXPECT_FALSE(Label.Transparent());
  EXPECT_TRUE(Page.Modified());
}

TEST(FxLabelDialog, FunctionsAddTheirTokensAtTheEndAndShowExamples)
{
  TfrmFxLabelInfo Dialog;
  // A fixed clock and locale make the example texts the same on every day and machine. They are
  // set before Load. The 22nd of February 2027 is a Monday, and 14:07:09 tells 24-hour from
  // 12-hour time and shows the leading zeros.
  Dialog.Clock = [] { return QDateTime(QDate(2027, 2, 22), QTime(14, 7, 9)); };
  Dialog.Locale = QLocale(QStringLiteral("en_US"));
  TKXFxLabelDialogFields Fields;
  Fields.TokenStr = QStringLiteral("No.");
  Dialog.Load(Fields);
  Dialog.show();
  EXPECT_EQ(Dialog.cbFunctions->currentIndex(), 0);
  EXPECT_EQ(Dialog.lbFuncDesc->text(), QStringLiteral("Serial number, Ex) 1, 2, 3, ..."));
  EXPECT_TRUE(Dialog.txtW->isVisible());
  EXPECT_TRUE(Dialog.seFxRepeat->isVisible());
  EXPECT_FALSE(Dialog.seEndNo->isVisible());

  // The cursor is put before "No." on purpose: the token must still land at the end.
  Dialog.edTokenStr->setCursorPosition(0);
  Dialog.cbFunctions->setCurrentIndex(3);
  QTest::mouseClick(Dialog.btAdd, Qt::LeftButton);
  EXPECT_EQ(Dialog.edTokenStr->text(), QStringLiteral("No.{DATE:2}"));
  EXPECT_FALSE(Dialog.txtW->isVisible());
  EXPECT_EQ(Dialog.lbFuncDesc->text(), QStringLiteral("Date, Ex) 2027-02-22"));

  // Function is the index in the list. Serial numbers are at 0 and 1, dates at 2 to 5 and times at
  // 6 to 8; the repeat box shows for index 0 but not for any index in this table.
  const struct {
    int Function;
    QString Example;
  } Examples[] = {
      {1, "Hexadecimal Serial number, Ex) 1, 2, 3, ..."},
      {2, "Date, Ex) 27-02-22"},
      {4, "Date, Ex) Monday, February 22, 2027"},
      {5, "Date, Ex) Mon, February 22nd, 2027"},
      {6, "Time, Ex) 14:07"},
      {7, "Time, Ex) PM 02:07"},
      {8, "Time, Ex) 14:07:09"},
  };
  for (const auto& Example : Examples) {
    Dialog.cbFunctions->setCurrentIndex(Example.Function);
    EXPECT_EQ(Dialog.lbFuncDesc->text(), Example.Example);
    EXPECT_EQ(Dialog.seFxRepeat->isVisible(), false);
  }
  // The list still stands on a time function, yet changing the width brings back the serial number
  // example, now padded to three digits.
  Dialog.txtW->setValue(3);
  EXPECT_EQ(Dialog.lbFuncDesc->text(), QStringLiteral("Serial number, Ex) 001, 002, 003, ..."));
}

TEST(FxLabelDialog, GivesBackTheNumberingAndTheFormatting)
{
  TfrmFxLabelInfo Dialog;
  TKXFxLabelDialogFields In;
  In.Caption = QStringLiteral("User-defined character string Registration information");
  In.TokenStr = QStringLiteral("A{SERIALNO}");
  // A negative start checks that the box's range does not cut it to zero.
  In.StartNo = -5;
  In.EndNo = 99;
  In.StepNo = 3;
  In.NumberWidth = 4;
  In.FxRepeat = 1;
  In.RowDist = 1.5L;
  In.Alignment = 1;
  In.BackColor = clAqua;
  Dialog.Load(In);
  EXPECT_EQ(Dialog.windowTitle(), In.Caption);
  EXPECT_EQ(Dialog.pcMain->tabText(0), QStringLiteral("General"));
  EXPECT_EQ(Dialog.pcMain->tabText(1), QStringLiteral("Sort"));

  TKXFxLabelDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.TokenStr, In.TokenStr);
  EXPECT_EQ(Out.StartNo, -5);
  EXPECT_EQ(Out.EndNo, 99);
  EXPECT_EQ(Out.StepNo, 3);
  EXPECT_EQ(Out.NumberWidth, 4);
  EXPECT_EQ(Out.FxRepeat, 1);
  EXPECT_EQ(Out.RowDist, 1.5L);
  EXPECT_EQ(Out.Alignment, 1);
  EXPECT_EQ(Out.BackColor, clAqua);

  Dialog.seFxRepeat->setValue(2);
  // Choosing an alignment unticks automatic size, so the tick is set first to give the click
  // something to clear.
  Dialog.cbAutoSize->setChecked(true);
  Dialog.Layout->rgAlignment->Item(2)->click();
  EXPECT_FALSE(Dialog.cbAutoSize->isChecked());
  Dialog.Save(Out);
  EXPECT_EQ(Out.FxRepeat, 2);
  EXPECT_EQ(Out.Alignment, 2);
}

TEST(FxLabelDialog, ANewSerialTextCancelledIsRefusedAndOkShowsItsFirstNumber)
{
  TKXPageModel Page;
  QWidget Window;
  TKXEditorTextDialogs Dialogs(&Window);
  Page.SetTextDialogs(&Dialogs);
  TKXFxLabel Serial(Page);

  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QLineEdit*>("edTokenStr")->setText(QStringLiteral("S{SERIALNO}"));
    Dialog.findChild<QSpinBox*>("seFxRepeat")->setValue(3);
    Click(Dialog, "btnCancel");
  });
  // A false result tells the caller that the new label was refused. The repeat of 3 typed before
  // Cancel must not reach the page either, so its numbering equals a default one.
  EXPECT_FALSE(Serial.ShowPropertyEditor(1));
  EXPECT_TRUE(Serial.TokenStr().isEmpty());
  EXPECT_FALSE(Serial.IsLabelRepeat());
  EXPECT_EQ(Page.FxLabelRepeat(), TKXFxLabelRepeat{});

  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QLineEdit*>("edTokenStr")->setText(QStringLiteral("S{SERIALNO}"));
    Dialog.findChild<QSpinBox*>("txtW")->setValue(3);
    Dialog.findChild<QSpinBox*>("seStartNo")->setValue(7);
    Dialog.findChild<QSpinBox*>("seFxRepeat")->setValue(3);
    Click(Dialog, "btnOk");
  });
  EXPECT_TRUE(Serial.ShowPropertyEditor(1));
  // Start number 7 at width 3 gives 007 in place of the token, after the plain S.
  EXPECT_EQ(Serial.Caption(), QStringLiteral("S007"));
  EXPECT_TRUE(Serial.IsLabelRepeat());
  // The page now holds the numbering too, with the start number 7 as its last value.
  EXPECT_EQ(Page.FxLabelRepeat(), (TKXFxLabelRepeat{true, 3, 1, 7}));
}

} // namespace
