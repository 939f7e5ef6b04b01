#include "MainWindowPage.h"

#include "document/KXDBarcode.h"
#include "editors/UBarCode.h"
#include "shell/KXMergeSet.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int Code128 = 7;
constexpr int QuietZonePx = 40;

// A page linked to a small CSV text of parcel codes through the data wizard.
class BarcodeDialogPreview : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Designer = AddPage(AddressStock());
    const QString Text = Folders.Path("parcels.csv");
    QFile File(Text);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("Code,Town\r\nVM9-0001,Harrogate\r\nVM9-0002,York\r\n");
    File.close();
    LinkThroughDataWizard(Text);
    Window->show();
  }

  // What zbarimg reads in the dialog's preview as it stands, set on white
  // paper wide enough for a scanner's quiet zone.
  static QStringList PreviewSymbols(TfrmBarCode& Dialog, const QString& Name)
  {
    const QPixmap Preview = Dialog.findChild<QWidget*>("gbPreview")->grab();
    QImage Paper(Preview.size() + QSize(2 * QuietZonePx, 2 * QuietZonePx), QImage::Format_RGB32);
    Paper.fill(Qt::white);
    QPainter(&Paper).drawPixmap(QuietZonePx, QuietZonePx, Preview);
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
    const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_BarcodePreview_") + Name + QStringLiteral(".png");
    EXPECT_TRUE(Paper.save(Shot));
    return ZbarSymbols(Shot);
  }

  static void ChooseField(TfrmBarCode& Dialog, const QString& Field)
  {
    Dialog.findChild<QRadioButton*>("rbField")->click();
    auto* Fields = Dialog.findChild<QComboBox*>("cbFields");
    Fields->setCurrentIndex(Fields->findText(Field));
    emit Fields->activated(Fields->currentIndex());
  }

  // Opens the dialog of the barcode as the user does, by double-clicking it.
  void OpenDialogOf(const TKXBarcode& Barcode)
  {
    const QPoint At(Barcode.Left() + Barcode.Width() / 2, Barcode.Top() + Barcode.Height() / 2);
    QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
  }

  TKXDesigner* Designer = nullptr;
};

} // namespace

// The preview shows the number the user types while the barcode is fixed,
// and once it is bound to a field the symbol the current record gives it, as
// the page shows it: after moving to the next record, the reopened dialog
// shows that record's value.
TEST_F(BarcodeDialogPreview, ABoundBarcodePreviewsTheCurrentRecordsValue)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  bool Shown = false;
  WhenDialogShows([&](QDialog& Opened) {
    auto& Dialog = dynamic_cast<TfrmBarCode&>(Opened);
    Shown = true;
    auto* Types = Dialog.findChild<QComboBox*>("cbBarCodeType");
    Types->setCurrentIndex(Code128);
    emit Types->activated(Code128);
    auto* Typed = Dialog.findChild<QLineEdit*>("edBarCode");
    Typed->selectAll();
    QTest::keyClicks(Typed, "4711");
    EXPECT_EQ(PreviewSymbols(Dialog, "Typed"), QStringList{"CODE-128:4711"});
    ChooseField(Dialog, "Code");
    EXPECT_EQ(PreviewSymbols(Dialog, "Field"), QStringList{"CODE-128:VM9-0001"});
    Dialog.findChild<QRadioButton*>("rbFixed")->click();
    EXPECT_EQ(PreviewSymbols(Dialog, "FixedAgain"), QStringList{"CODE-128:4711"});
    ChooseField(Dialog, "Town");
    EXPECT_EQ(PreviewSymbols(Dialog, "OtherField"), QStringList{"CODE-128:Harrogate"});
    ChooseField(Dialog, "Code");
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  });
  const int Before = Designer->ObjectCount();
  Press("lbtnBarCode");
  ASSERT_TRUE(Shown);
  ASSERT_EQ(Designer->ObjectCount(), Before + 1);
  auto* Barcode = dynamic_cast<TKXBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(Barcode, nullptr);
  EXPECT_EQ(Barcode->DataField(), "Code");

  Window->Action("lbtnDataNext")->trigger();
  ASSERT_EQ(Barcode->bcBarCode(), "VM9-0002") << "the page follows the record";
  QStringList Reopened;
  WhenDialogShows([&](QDialog& Opened) {
    auto& Dialog = dynamic_cast<TfrmBarCode&>(Opened);
    EXPECT_TRUE(Dialog.findChild<QRadioButton*>("rbField")->isChecked());
    Reopened = PreviewSymbols(Dialog, "Reopened");
    Dialog.reject();
  });
  OpenDialogOf(*Barcode);
  EXPECT_EQ(Reopened, QStringList{"CODE-128:VM9-0002"});
}
