/*
 * Drives the 2D barcode dialog in two ways: on its own, through Load, its widgets, the create
 * button and Save, and through a barcode object whose ShowPropertyEditor opens it modally. Typed
 * input becomes a prefixed content string only when the create button is clicked, and OK or Cancel
 * then decides whether the object takes it. The later cases depend on the type and kind being set
 * before the input they give meaning to. Symbols are also checked outside the dialog, by exporting
 * a picture and decoding it with a separate reader.
 */
#include "document/FakeSurface.h"

#include "document/KXD2DBarcode.h"
#include "document/KXDObjectFactory.h"
#include "editors/KX2DBarcodeDialogs.h"
#include "editors/KXBarcodeExportBox.h"
#include "editors/U2DBarcode.h"
#include "platform/KXColorBox.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/BarcodeReaders.h"
#include "support/Oracles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types what a content kind reads into its page.
using TTyping = std::function<void(Tfrm2DBarcode&)>;

TEST(TwoDBarcodeDialog, EachKindBuildsItsContentAndReadsItBack)
{
  // Content is the exact string the symbol must carry. Plain text ends each line with a carriage
  // return and line feed, the last one too, so "one\ntwo" grows to "one\r\ntwo\r\n". In the
  // address case the typed semicolon gets a backslash, since a bare one would end the ADR part of
  // the MECARD.
  const struct {
    int Kind;
    TTyping Type;
    const char* Content;
  } cases[] = {
      {0, [](Tfrm2DBarcode& D) { D.memBarCode->setPlainText(QStringLiteral("one\ntwo")); }, "one\r\ntwo\r\n"},
      {1, [](Tfrm2DBarcode& D) { D.txtQRUrlEmail->setText(QStringLiteral("https://example.com")); },
       "URL:https://example.com"},
      {2, [](Tfrm2DBarcode& D) { D.txtQRUrlEmail->setText(QStringLiteral("a@b.kr")); }, "MAILTO:a@b.kr"},
      {3, [](Tfrm2DBarcode& D) { D.txtQRUrlEmail->setText(QStringLiteral("010-1234")); }, "TEL:010-1234"},
      {4,
       [](Tfrm2DBarcode& D) {
         D.txtSMS->setText(QStringLiteral("010"));
         D.memSMS->setPlainText(QStringLiteral("hello"));
       },
       "SMSTO:010:hello"},
      // Name, company and one telephone number: the company in parentheses,
      // then the number and the closing semicolon.
      {5,
       [](Tfrm2DBarcode& D) {
         D.txtQRAddName->setText(QStringLiteral("Kim"));
         D.txtQRAddCompany->setText(QStringLiteral("Quorvel"));
         D.txtQRAddTel1->setText(QStringLiteral("0101"));
       },
       "MECARD:N:Kim(Quorvel);TEL:0101;;"},
      {5, [](Tfrm2DBarcode& D) { D.txtQRAddAddress->setText(QStringLiteral("Seoul; Gangnam")); },
       "MECARD:ADR:Seoul\\; Gangnam;;"},
  };
  for (const auto& c : cases) {
    Tfrm2DBarcode dialog;
    // Kinds 1 to 3 type into the same txtQRUrlEmail, so the kind alone decides between the
    // prefixes URL:, MAILTO: and TEL:.
    dialog.cbQRkind->setCurrentIndex(c.Kind);
    c.Type(dialog);
    QTest::mouseClick(dialog.btnCreateBarCode, Qt::LeftButton);
    EXPECT_EQ(dialog.mstr2DBarValue(), QString::fromUtf8(c.Content)) << c.Kind;
    EXPECT_TRUE(dialog.Encoding().Symbol) << c.Kind;

    // Opened again on that content, the page holds what was typed.
    TKX2DBarcodeDialogFields fields;
    dialog.Save(fields);
    Tfrm2DBarcode reopened;
    reopened.Load(fields);
    EXPECT_EQ(reopened.pgQRContent->currentIndex(), fields.ActivePage) << c.Kind;
    // Building again from the reopened widgets shows that the inputs themselves were refilled;
    // comparing the value straight after Load could pass on a string merely carried along.
    QTest::mouseClick(reopened.btnCreateBarCode, Qt::LeftButton);
    EXPECT_EQ(reopened.mstr2DBarValue(), QString::fromUtf8(c.Content)) << c.Kind;
  }
}

TEST(TwoDBarcodeDialog, TheTypeNamesTheButtonAndOnlyQrCodeHasKinds)
{
  Tfrm2DBarcode dialog;
  // QR Code comes last so that the kind list has to become enabled again after two types that
  // disabled it, and not just keep its first state.
  const struct {
    int Type;
    const char* Button;
    bool Kinds;
  } cases[] = {{1, "Create DataMatrix", false}, {2, "Create PDF417", false}, {0, "Create QR Code", true}};
  for (const auto& c : cases) {
    dialog.cb2DBarCodeType->setCurrentIndex(c.Type);
    EXPECT_EQ(dialog.btnCreateBarCode->text(), QLatin1String(c.Button));
    EXPECT_EQ(dialog.cbQRkind->isEnabled(), c.Kinds);
  }
  // No field names were loaded, so a field connection cannot be chosen.
  EXPECT_FALSE(dialog.rbField->isEnabled());
  // The background colour counts only when the symbol is not transparent, and a fresh dialog
  // starts out transparent.
  EXPECT_FALSE(dialog.cmbBackColor->isEnabled());
  dialog.chkBackTrans->setChecked(false);
  EXPECT_TRUE(dialog.cmbBackColor->isEnabled());
}

TEST(TwoDBarcodeDialog, InitializeEmptiesEveryInput)
{
  Tfrm2DBarcode dialog;
  dialog.memBarCode->setPlainText(QStringLiteral("x"));
  dialog.txtSMS->setText(QStringLiteral("y"));
  dialog.memQRAddNote->setPlainText(QStringLiteral("z"));
  // The inputs filled above belong to different kinds, 0 for memBarCode and 4 for txtSMS, so the
  // click has to clear more than the kind now chosen.
  QTest::mouseClick(dialog.btnClean, Qt::LeftButton);
  EXPECT_TRUE(dialog.memBarCode->toPlainText().isEmpty());
  EXPECT_TRUE(dialog.txtSMS->text().isEmpty());
  EXPECT_TRUE(dialog.memQRAddNote->toPlainText().isEmpty());
}

// Holds one barcode object wired to a fake surface and the real dialog factory. Members are
// destroyed in reverse order, so Object goes before the Dialogs and the Surface it was made with;
// keep that order when adding fields.
class TwoDBarcodeObject : public testing::Test {
protected:
  void SetUp() override
  {
    // The presenter is reached through a function and outlives a single test, so messages from an
    // earlier one are dropped here.
    TestPresenter().Reset();
    Surface.Barcode2DDialog = &Dialogs;
    // release() hands the ownership to Object. The static cast is unchecked and holds only as long
    // as ot2DBarcode creates a TKX2DBarcode.
    Object.reset(static_cast<TKX2DBarcode*>(NewDesignObject(TObjectType::ot2DBarcode, Surface).release()));
  }

  // Opens the object's dialog in Mode, runs Actions in it and answers what
  // the object answered.
  bool Edit(int Mode, const std::function<void(Tfrm2DBarcode&)>& Actions)
  {
    bool shown = false;
    // ShowPropertyEditor blocks while the dialog is open, so the actions are queued first and run
    // from the dialog's own event loop. Capturing by reference works because this function cannot
    // return before the dialog closes. Actions must therefore end with OK or Cancel, or the call
    // never comes back.
    QTimer::singleShot(0, [&] {
      // The cast gives null when no modal widget is open or it is another dialog; Actions is then
      // skipped and the check on shown fails.
      auto* dialog = qobject_cast<Tfrm2DBarcode*>(QApplication::activeModalWidget());
      shown = dialog != nullptr;
      if (dialog)
        Actions(*dialog);
    });
    const bool result = Object->ShowPropertyEditor(Mode);
    EXPECT_TRUE(shown);
    return result;
  }

  TFakeSurface Surface;
  TKXEditor2DBarcodeDialogs Dialogs{nullptr};
  std::unique_ptr<TKX2DBarcode> Object;
};

// Builds a symbol of kind 1, so Url "first" ends up as the content "URL:first".
void TypeAndCreate(Tfrm2DBarcode& Dialog, const QString& Url)
{
  Dialog.cbQRkind->setCurrentIndex(1);
  Dialog.txtQRUrlEmail->setText(Url);
  QTest::mouseClick(Dialog.btnCreateBarCode, Qt::LeftButton);
}

TEST_F(TwoDBarcodeObject, ANewSymbolTakesTheBuiltContentOnOk)
{
  EXPECT_TRUE(Edit(1, [](Tfrm2DBarcode& D) {
    EXPECT_EQ(D.windowTitle(), QStringLiteral("2D barcode Registration information"));
    EXPECT_TRUE(D.chkBackTrans->isChecked());
    D.cb2DBarCodeType->setCurrentIndex(1);
    // The kind is set by code here, which works although the list is disabled for DataMatrix, so
    // the content gets the URL: prefix for this type as well.
    TypeAndCreate(D, QStringLiteral("example.com"));
    D.cmbBarRot->setCurrentIndex(2);
    D.cmbBarColor->ChooseColor(clNavy);
    QTest::mouseClick(D.btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(Object->bcType(), QStringLiteral("bcDataMatrix"));
  EXPECT_EQ(Object->bcBarCode(), QStringLiteral("URL:example.com"));
  EXPECT_EQ(Object->bcActiveKind(), 1);
  EXPECT_EQ(Object->bcActivePage(), 1);
  EXPECT_EQ(Object->bcAngle(), 2);
  EXPECT_EQ(Object->bcLinesColor(), clNavy);
  EXPECT_TRUE(Object->bcTransparent());
  EXPECT_EQ(Object->DataGubun(), TKXDataGubun::dgFixed);
  EXPECT_TRUE(Object->Symbol());
}

TEST_F(TwoDBarcodeObject, ANewSymbolIsRefusedOnCancelOrOkWithoutContent)
{
  EXPECT_FALSE(Edit(1, [](Tfrm2DBarcode& D) {
    // The create button is not clicked, so there is text in the page but no built value, and OK on
    // a new symbol answers false.
    D.txtQRUrlEmail->setText(QStringLiteral("typed, never built"));
    QTest::mouseClick(D.btnOk, Qt::LeftButton);
  }));
  EXPECT_FALSE(Edit(1, [](Tfrm2DBarcode& D) {
    TypeAndCreate(D, QStringLiteral("built"));
    QTest::mouseClick(D.btnCancel, Qt::LeftButton);
  }));
  EXPECT_TRUE(Object->bcBarCode().isEmpty());
}

TEST_F(TwoDBarcodeObject, EditingKeepsTheContentUnlessRebuiltAndCancelChangesNothing)
{
  ASSERT_TRUE(Edit(1, [](Tfrm2DBarcode& D) {
    TypeAndCreate(D, QStringLiteral("first"));
    QTest::mouseClick(D.btnOk, Qt::LeftButton);
  }));
  // A colour edit without building again keeps the content.
  EXPECT_TRUE(Edit(2, [](Tfrm2DBarcode& D) {
    // The stored content is "URL:first"; opening takes the prefix off again and picks page 1 from
    // it.
    EXPECT_EQ(D.txtQRUrlEmail->text(), QStringLiteral("first"));
    EXPECT_EQ(D.pgQRContent->currentIndex(), 1);
    D.chkBackTrans->setChecked(false);
    D.cmbBackColor->ChooseColor(clYellow);
    QTest::mouseClick(D.btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(Object->bcBarCode(), QStringLiteral("URL:first"));
  EXPECT_FALSE(Object->bcTransparent());
  EXPECT_EQ(Object->bcBackgroundColor(), clYellow);

  EXPECT_FALSE(Edit(2, [](Tfrm2DBarcode& D) {
    TypeAndCreate(D, QStringLiteral("second"));
    D.cmbBarRot->setCurrentIndex(1);
    QTest::mouseClick(D.btnCancel, Qt::LeftButton);
  }));
  EXPECT_EQ(Object->bcBarCode(), QStringLiteral("URL:first"));
  // The angle was never changed before, so 0 shows that the index 1 chosen ahead of Cancel was
  // dropped.
  EXPECT_EQ(Object->bcAngle(), 0);
  EXPECT_EQ(Object->bcBackgroundColor(), clYellow);
}

// A DataMatrix or PDF417 symbol opens on its kind and typed content, and the
// symbol the dialog shows is the stored one: its exported picture reads back.
TEST_F(TwoDBarcodeObject, DataMatrixAndPdf417OpenOnTheirContent)
{
  REQUIRE_PROGRAM("ZXingReader", "zxing-cpp-tools");
  QTemporaryDir folder;
  const QString text = QStringLiteral("한글 라벨 Korean 123");
  const struct {
    int Type;
    const char* Button;
    const char* Format;
  } cases[] = {{1, "Create DataMatrix", "DataMatrix:"}, {2, "Create PDF417", "PDF417:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    // The second pass runs on the same object, so PDF417 replaces the DataMatrix symbol of the
    // first. A failure stops the test, since the rest reads what this step stored.
    ASSERT_TRUE(Edit(1, [&](Tfrm2DBarcode& D) {
      D.cb2DBarCodeType->setCurrentIndex(c.Type);
      D.memBarCode->setPlainText(text);
      QTest::mouseClick(D.btnCreateBarCode, Qt::LeftButton);
      QTest::mouseClick(D.btnOk, Qt::LeftButton);
    }));
    // Format ends in the colon that the reader's answer has before the text; chopping it gives the
    // file name, "DataMatrix:" becoming "DataMatrix". The export box adds ".bmp" itself.
    const QString picture = folder.filePath(QString::fromLatin1(c.Format).chopped(1));
    EXPECT_FALSE(Edit(2, [&](Tfrm2DBarcode& D) {
      EXPECT_EQ(D.cb2DBarCodeType->currentIndex(), c.Type);
      EXPECT_EQ(D.btnCreateBarCode->text(), QLatin1String(c.Button));
      EXPECT_FALSE(D.cbQRkind->isEnabled());
      EXPECT_EQ(D.pgQRContent->currentWidget()->objectName(), "tsQRText");
      EXPECT_EQ(D.memBarCode->toPlainText(), text);
      // Nothing is created in this session, so the saved picture comes from the symbol the dialog
      // made of the stored content. Cancel afterwards does not undo the file.
      D.ExportBox->rbBitmapFile->setChecked(true);
      D.ExportBox->FilenameEdit1->setText(picture);
      QTest::mouseClick(D.ExportBox->btnSave, Qt::LeftButton);
      QTest::mouseClick(D.btnCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(ZxingSymbols(picture + QStringLiteral(".bmp")), QStringList{QLatin1String(c.Format) + text});
  }
}

} // namespace

// With open records the field pages offer their fields: the create button
// shows the shape with the field names, and OK gives the chosen positions.
TEST(TwoDBarcodeDialog, FieldConnectionBuildsItsShapeFromTheChosenFields)
{
  Tfrm2DBarcode dialog;
  TKX2DBarcodeDialogFields fields;
  fields.FieldNames = {"Name", "Company", "Phone"};
  dialog.Load(fields);
  ASSERT_TRUE(dialog.rbField->isEnabled());
  dialog.cbQRkind->setCurrentIndex(5);
  dialog.rbField->setChecked(true);
  EXPECT_EQ(dialog.pgQRContent->currentWidget()->objectName(), "tsQRDataAddress");
  EXPECT_EQ(dialog.cbQRDataAddName->count(), 3);
  dialog.cbQRDataAddName->setCurrentIndex(0);
  dialog.cbQRDataAddCompany->setCurrentIndex(1);
  dialog.cbQRDataAddTel1->setCurrentIndex(2);
  dialog.btnCreateBarCode->click();
  // The field names stand where the values will go, in the same MECARD shape as typed input: name,
  // company in parentheses, then telephone.
  EXPECT_EQ(dialog.mstr2DBarValue(), "MECARD:N:Name(Company);TEL:Phone;;");
  TKX2DBarcodeDialogFields saved;
  dialog.Save(saved);
  EXPECT_TRUE(saved.FieldChk);
  EXPECT_EQ(saved.ActivePage, 7);
  // One slot per field list, with -1 for a list left unchosen. Slots 4, 5 and 7 hold the positions
  // picked above: 0 for Name, 1 for Company and 2 for Phone.
  EXPECT_EQ(saved.RecCbIndex, (std::array<int, 12>{-1, -1, -1, -1, 0, 1, -1, 2, -1, -1, -1, -1}));

  // Reopened, the lists show the stored positions; without records the
  // symbol opens on its typed page.
  Tfrm2DBarcode reopened;
  // The stored positions only mean something against the same names in the same order: position 2
  // is Phone in this list.
  saved.FieldNames = fields.FieldNames;
  reopened.Load(saved);
  EXPECT_TRUE(reopened.rbField->isChecked());
  EXPECT_EQ(reopened.cbQRDataAddTel1->currentText(), "Phone");
  EXPECT_EQ(reopened.pgQRContent->currentIndex(), 7);
  saved.FieldNames.clear();
  reopened.Load(saved);
  EXPECT_FALSE(reopened.rbField->isEnabled());
  // The saved page is still 7, the address page with field lists; without names it falls back to
  // page 3, the typed address page.
  EXPECT_EQ(reopened.pgQRContent->currentIndex(), 3);
  reopened.btnClean->click();
  EXPECT_EQ(reopened.cbQRDataAddTel1->currentIndex(), -1);
}
