#include "document/KXDTextDialogs.h"
#include "editors/KXRadioGroup.h"
#include "editors/KXTextDialogs.h"
#include "editors/KXTextLayoutControls.h"
#include "editors/UFieldInfo.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TKXFieldDialogFields BoundToPhone()
{
  TKXFieldDialogFields Fields;
  Fields.Caption = QStringLiteral("Field  Registration information");
  Fields.Font = QFont(QStringLiteral("Arial"), 12);
  Fields.BackColor = clYellow;
  Fields.Alignment = 1;
  Fields.Layout = 2;
  Fields.Transparency = true;
  Fields.WordWrapGubun = 1;
  Fields.WordWrapBase = 1;
  Fields.RowDist = 1.5L;
  Fields.FieldNames = {QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("City")};
  Fields.CurrentField = QStringLiteral("Phone");
  return Fields;
}

} // namespace

// The dialog's own captions, the bound field selected, and every setting
// given back as it came when nothing is touched (1.5 mm stays 1.5 mm).
TEST(FieldDialog, ShowsTheFieldAndGivesTheSettingsBackUntouched)
{
  TfrmFieldInfo Dialog;
  const TKXFieldDialogFields In = BoundToPhone();
  Dialog.Load(In);
  EXPECT_EQ(Dialog.windowTitle(), In.Caption);
  EXPECT_EQ(Dialog.findChild<QLabel*>("Label1")->text(), "Field:");
  EXPECT_EQ(Dialog.Layout->rgAlignment->title(), "Character arrangement");
  EXPECT_EQ(Dialog.btnFont->text(), "Font...");
  EXPECT_TRUE(Dialog.Layout->rgLayout->isHidden()) << "a field text offers no vertical placement";
  EXPECT_EQ(Dialog.cbFields->currentText(), "Phone");
  EXPECT_TRUE(Dialog.Layout->rgAlignment->Item(1)->isChecked());

  TKXFieldDialogFields Out;
  Dialog.Save(Out);
  EXPECT_EQ(Out.CurrentField, "Phone");
  EXPECT_EQ(Out.Alignment, 1);
  EXPECT_EQ(Out.Layout, 2);
  EXPECT_EQ(Out.RowDist, 1.5L);
  EXPECT_EQ(Out.WordWrapBase, 1);
  EXPECT_TRUE(Out.Transparency);
  EXPECT_EQ(Out.BackColor, clYellow);
  EXPECT_EQ(Out.Font, In.Font);
}

// A field the records no longer hold opens on the first one, which OK binds;
// Cancel gives nothing back.
TEST(FieldDialog, AMissingFieldOpensOnTheFirstAndCancelKeepsAll)
{
  TKXEditorTextDialogs Dialogs(nullptr);
  TKXFieldDialogFields Fields = BoundToPhone();
  Fields.CurrentField = QStringLiteral("Fax");
  WhenDialogShows([](QDialog& Dialog) {
    EXPECT_EQ(Dialog.findChild<QComboBox*>("cbFields")->currentText(), "Name");
    Dialog.findChild<QDoubleSpinBox*>("seRowDist")->setValue(2.25);
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(Dialogs.ShowFieldInfo(Fields));
  EXPECT_EQ(Fields.CurrentField, "Fax");
  EXPECT_EQ(Fields.RowDist, 1.5L);

  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QDoubleSpinBox*>("seRowDist")->setValue(2.25);
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  });
  EXPECT_TRUE(Dialogs.ShowFieldInfo(Fields));
  EXPECT_EQ(Fields.CurrentField, "Name");
  EXPECT_DOUBLE_EQ(static_cast<double>(Fields.RowDist), 2.25);
}
