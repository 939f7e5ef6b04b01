/*
 * Works the 2D barcode dialog as a user would and lets ZXingReader read the symbol off a picture
 * of its preview. SetUp links a page to a CSV list of two people; the test then creates one symbol
 * per case from chosen fields and compares what was read with the first record. Finally it moves
 * to the second record and reopens the dialog on the card made earlier. Each dialog handler is
 * registered before the step that opens the dialog, since it does its work while the dialog is
 * open.
 */
#include "MainWindowPage.h"

#include "document/KXD2DBarcode.h"
#include "editors/U2DBarcode.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int QuietZonePx = 40;

// A page linked to a small CSV list of people through the data wizard.
class TwoDBarcodeDialogPreview : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Designer = AddPage(AddressStock());
    const QString Text = Folders.Path("people.csv");
    QFile File(Text);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("Name,Company,Phone,Mail,Site,Note\r\n"
               "Ada Byron,Quorvel,0101,ada@quorvel.example,https://quorvel.example/ada,First\r\n"
               "Ben Cole,Harbour,0202,ben@harbour.example,https://harbour.example/ben,Second\r\n");
    // Closing flushes the rows to disk before the wizard reads the file.
    File.close();
    LinkThroughDataWizard(Text);
    Window->show();
  }

  // What ZXingReader reads in the dialog's preview as it stands, set on
  // white paper with a quiet zone.
  static QStringList PreviewSymbols(Tfrm2DBarcode& Dialog, const QString& Name)
  {
    // Large enough that a PDF417 module spans whole pixels.
    Dialog.resize(1200, 780);
    // Lets the layout follow the new size before the preview is grabbed.
    QCoreApplication::processEvents();
    const QPixmap Preview = Dialog.gbPreview->grab();
    // The paper is 80 pixels wider and higher than the preview, which leaves 40 white pixels on
    // every side once it is drawn at 40, 40.
    QImage Paper(Preview.size() + QSize(2 * QuietZonePx, 2 * QuietZonePx), QImage::Format_RGB32);
    Paper.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is saved.
    QPainter(&Paper).drawPixmap(QuietZonePx, QuietZonePx, Preview);
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
    const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_2DPreview_") + Name + QStringLiteral(".png");
    EXPECT_TRUE(Paper.save(Shot));
    return ZxingSymbols(Shot);
  }

  // A name the list lacks gives index -1, which clears the selection instead of failing here.
  static void Choose(QComboBox* List, const QString& Field) { List->setCurrentIndex(List->findText(Field)); }

  TKXDesigner* Designer = nullptr;
};

} // namespace

// With field connection every kind previews what the record the page shows
// gives it, never the field names: a QR Code of each content kind, and the
// DataMatrix and PDF417 symbols. After moving to the next record the
// reopened dialog previews that record.
TEST_F(TwoDBarcodeDialogPreview, EveryKindPreviewsTheCurrentRecord)
{
  REQUIRE_PROGRAM("ZXingReader", "zxing-cpp-tools");
  const struct {
    const char* Name;
    int Type;
    int Kind;
    // Pointers to members, because the table is built before any dialog exists; Dialog.*List finds
    // the actual list later.
    std::vector<std::pair<QComboBox * Tfrm2DBarcode::*, const char*>> Fields;
    const char* Read;
  } Cases[] = {
      {"Text", 0, 0, {{&Tfrm2DBarcode::cbQRDataText, "Note"}}, "QRCode:First"},
      {"Url", 0, 1, {{&Tfrm2DBarcode::cbQRDataUrlEmail, "Site"}}, "QRCode:URL:https://quorvel.example/ada"},
      {"Email", 0, 2, {{&Tfrm2DBarcode::cbQRDataUrlEmail, "Mail"}}, "QRCode:MAILTO:ada@quorvel.example"},
      {"Phone", 0, 3, {{&Tfrm2DBarcode::cbQRDataUrlEmail, "Phone"}}, "QRCode:TEL:0101"},
      {"Sms",
       0,
       4,
       {{&Tfrm2DBarcode::cbQRDataSmsNum, "Phone"}, {&Tfrm2DBarcode::cbQRDataSmsText, "Note"}},
       "QRCode:SMSTO:0101:First"},
      {"Card",
       0,
       5,
       {{&Tfrm2DBarcode::cbQRDataAddName, "Name"},
        {&Tfrm2DBarcode::cbQRDataAddCompany, "Company"},
        {&Tfrm2DBarcode::cbQRDataAddTel1, "Phone"}},
       "QRCode:MECARD:N:Ada Byron(Quorvel);TEL:0101;;"},
      {"DataMatrix", 1, 0, {{&Tfrm2DBarcode::cbQRDataText, "Name"}}, "DataMatrix:Ada Byron"},
      {"PDF417", 2, 0, {{&Tfrm2DBarcode::cbQRDataText, "Company"}}, "PDF417:Quorvel"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    bool Shown = false;
    WhenDialogShows([&](QDialog& Opened) {
      auto& Dialog = dynamic_cast<Tfrm2DBarcode&>(Opened);
      // Without this flag a dialog that never opened would skip all checks in the handler
      // unnoticed.
      Shown = true;
      Dialog.cb2DBarCodeType->setCurrentIndex(Case.Type);
      // The content kind applies to QR Codes alone, type 0.
      if (Case.Type == 0)
        Dialog.cbQRkind->setCurrentIndex(Case.Kind);
      QTest::mouseClick(Dialog.rbField, Qt::LeftButton);
      ASSERT_TRUE(Dialog.rbField->isChecked());
      for (const auto& [List, Field] : Case.Fields)
        Choose(Dialog.*List, QLatin1String(Field));
      QTest::mouseClick(Dialog.btnCreateBarCode, Qt::LeftButton);
      EXPECT_EQ(PreviewSymbols(Dialog, Case.Name), QStringList{QLatin1String(Case.Read)});
      QTest::mouseClick(Dialog.btnOk, Qt::LeftButton);
    });
    Press("lbtn2DBarcode");
    ASSERT_TRUE(Shown);
  }

  // Each of the eight cases left one object at the end of the list. The card was the sixth,
  // followed by DataMatrix and PDF417, so it is third from the end.
  auto* Card = dynamic_cast<TKX2DBarcode*>(Designer->Objects().at(Designer->ObjectCount() - 3).get());
  ASSERT_NE(Card, nullptr);
  Window->Action("lbtnDataNext")->trigger();
  // Stays empty if the dialog does not open, so the comparison at the end fails then too.
  QStringList Reopened;
  WhenDialogShows([&](QDialog& Opened) {
    auto& Dialog = dynamic_cast<Tfrm2DBarcode&>(Opened);
    EXPECT_TRUE(Dialog.rbField->isChecked());
    // Nothing is pressed before this: the dialog has to fill its preview on opening.
    Reopened = PreviewSymbols(Dialog, "Reopened");
    Dialog.reject();
  });
  Card->ShowPropertyEditor(2);
  EXPECT_EQ(Reopened, QStringList{"QRCode:MECARD:N:Ben Cole(Harbour);TEL:0202;;"});
}
