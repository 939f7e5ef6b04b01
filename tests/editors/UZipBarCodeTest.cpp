#include "document/FakeSurface.h"

#include "document/KXDZipBarcode.h"
#include "editors/KXZipBarcodeDialogs.h"
#include "editors/UZipBarCode.h"
#include "platform/KXColorBox.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TPostalSurface : public TFakeSurface {
public:
  TKXDataSource* DataSource() const override { return &Records; }
  mutable TLinkedRecords Records;
};

class PostalBarcodeDialog : public testing::Test {
protected:
  PostalBarcodeDialog() { Surface.ZipBarcodeDialog = &Dialogs; }

  // Opens the object's dialog in Mode, runs Actions in it and answers what
  // the object answered.
  bool Edit(int Mode, const std::function<void(TfrmZipBarCode&)>& Actions)
  {
    bool Shown = false;
    QTimer::singleShot(0, [&] {
      auto* Dialog = qobject_cast<TfrmZipBarCode*>(QApplication::activeModalWidget());
      Shown = Dialog != nullptr;
      if (Dialog)
        Actions(*Dialog);
    });
    const bool Result = Postal.ShowPropertyEditor(Mode);
    EXPECT_TRUE(Shown);
    return Result;
  }

  static void TypeAndConfirm(TfrmZipBarCode& Dialog, const QString& Code)
  {
    Dialog.edBarCode->setText(Code);
    QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
  }

  TPostalSurface Surface;
  TKXEditorZipBarcodeDialogs Dialogs{nullptr};
  TKXZipBarcode Postal{Surface};
};

} // namespace

// The box shows five digits for a code the 9 leads; OK stores five typed
// digits behind a 9, six as they are, and a code left as it opened stays,
// "000000" included.
TEST_F(PostalBarcodeDialog, TypedCodesKeepTheirNineAndAnUntouchedCodeStays)
{
  struct TCase {
    QString Stored, Shown, Typed, After;
  };
  for (const TCase& Case :
       {TCase{"912345", "12345", "54321", "954321"}, TCase{"000000", "00000", "00000", "000000"},
        TCase{"000000", "00000", "00001", "900001"}, TCase{"123456", "123456", "654321", "654321"}}) {
    SCOPED_TRACE(Case.Stored.toStdString());
    Postal.SetZipCode(Case.Stored);
    QString Shown;
    EXPECT_TRUE(Edit(2, [&](TfrmZipBarCode& Dialog) {
      EXPECT_EQ(Dialog.windowTitle(), "우편번호 바코드 등록정보");
      EXPECT_FALSE(Dialog.rbField->isEnabled()) << "no records are open";
      Shown = Dialog.edBarCode->text();
      TypeAndConfirm(Dialog, Case.Typed);
    }));
    EXPECT_EQ(Shown, Case.Shown);
    EXPECT_EQ(Postal.ZipCode(), Case.After);
  }
}

// A typed code of another length or with other characters is refused with a
// message and the dialog stays open; Cancel then keeps the old code.
TEST_F(PostalBarcodeDialog, ACodeOfOtherLengthIsRefusedNotDropped)
{
  for (const QString Typed : {"1", "1234", "12a45", ""}) {
    SCOPED_TRACE(Typed.toStdString());
    Postal.SetZipCode("123456");
    TestPresenter().Reset();
    bool StillOpen = false;
    EXPECT_FALSE(Edit(2, [&](TfrmZipBarCode& Dialog) {
      TypeAndConfirm(Dialog, Typed);
      StillOpen = Dialog.isVisible();
      QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton);
    }));
    EXPECT_TRUE(StillOpen);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("5"))
        << TestPresenter().Shown().front().Text.toStdString();
    EXPECT_EQ(Postal.ZipCode(), "123456");
  }
}

// Cancel changes nothing and refuses a new code; colours and transparency
// come back with OK.
TEST_F(PostalBarcodeDialog, CancelChangesNothingAndOkTakesTheColours)
{
  Postal.SetZipCode("912345");
  EXPECT_FALSE(Edit(1, [](TfrmZipBarCode& Dialog) {
    Dialog.edBarCode->setText("54321");
    Dialog.cbTransparent->setChecked(true);
    QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton);
  }));
  EXPECT_EQ(Postal.ZipCode(), "912345");
  EXPECT_FALSE(Postal.Transparent());
  Surface.Modified = false;
  EXPECT_TRUE(Edit(2, [](TfrmZipBarCode& Dialog) {
    Dialog.cbTransparent->setChecked(true);
    Dialog.cmbBarColor->ChooseColor(clNavy);
    QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
  }));
  EXPECT_TRUE(Postal.Transparent());
  EXPECT_EQ(Postal.BarColor(), clNavy);
  EXPECT_TRUE(Surface.Modified);
}

// With open records a field can be chosen; the code follows its records at
// once and the dialog opens on the field again.
TEST_F(PostalBarcodeDialog, AFieldConnectionTakesTheRecordsValue)
{
  Surface.Records.Link();
  EXPECT_TRUE(Edit(2, [](TfrmZipBarCode& Dialog) {
    ASSERT_TRUE(Dialog.rbField->isEnabled());
    EXPECT_FALSE(Dialog.cbFields->isEnabled());
    Dialog.rbField->click();
    EXPECT_FALSE(Dialog.edBarCode->isEnabled());
    Dialog.cbFields->setCurrentIndex(Dialog.cbFields->findText("City"));
    QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(Postal.DataGubun(), TKXDataGubun::dgField);
  EXPECT_EQ(Postal.DataField(), "City");
  Surface.Records.GoTo(3);
  EXPECT_EQ(Postal.ZipCode(), "900000") << "a null value counts as blank";
  EXPECT_TRUE(Edit(2, [](TfrmZipBarCode& Dialog) {
                EXPECT_TRUE(Dialog.rbField->isChecked());
                EXPECT_EQ(Dialog.cbFields->currentText(), "City");
                QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton);
              }) == false);
}
