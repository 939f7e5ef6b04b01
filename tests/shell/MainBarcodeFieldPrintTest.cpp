/*
 * Prints a label page by database records and checks the paper result with an outside barcode
 * reader. The fixture writes a two-record file, connects it through the data manager and leaves
 * the merge active. The test then places a linear and a 2D symbol, each bound to a field in its
 * own dialog, prints to a PDF, rasterises that with pdftoppm and lets zbarimg read one label at a
 * time. Dialog answers have to be registered before the action that opens the dialog, because the
 * test can't step in while the dialog runs.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/UDataManager.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "editors/U2DBarcode.h"
#include "editors/UBarCode.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

// Index of the entry picked in cbBarCodeType; zbarimg reports the resulting symbol as CODE-128.
constexpr int Code128 = 7;

// Two records, each with a parcel code and a tracking link.
class BarcodeFieldPrint : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Designer = AddPage(AddressStock());
    const QString Data = Folders.Path("Parcels.sqlite");
    WriteClientsFile(Data, {"Code", "Link"},
                     {{"VM9-0001", "https://quorvel.example/t/1"}, {"VM9-0002", "https://quorvel.example/t/2"}});
    // The hook takes the place of showing the data manager, so it has to be set before the action
    // is triggered. Data is captured by value because the window keeps the function after SetUp's
    // local has gone.
    Window->ShowDataManager = [Data](TfrmDataManager& Manager) {
      Manager.ChangePage(3, Data);
      Manager.biLabelDesignClick();
    };
    Window->Action("lbtnDataManager")->trigger();
    // A fatal failure in SetUp keeps the test body from running, so the test can rely on an active
    // merge.
    ASSERT_TRUE(Window->MergeSet().Active());
  }

  // Presses a tool and returns the object it added, which is expected at the back of the object
  // list. The result is null if the count did not grow or the new object is not a TKind, so
  // callers assert on it before use. A tool that opens a dialog needs its answer registered
  // beforehand.
  template <typename TKind> TKind* Placed(const char* Tool)
  {
    const int Before = Designer->ObjectCount();
    Press(Tool);
    EXPECT_EQ(Designer->ObjectCount(), Before + 1) << Tool;
    return Designer->ObjectCount() > Before ? dynamic_cast<TKind*>(Designer->Objects().back().get()) : nullptr;
  }

  // What zbarimg reads inside the label whose corner lies at Left, Top (mm)
  // on a page rendered at 300 pixels per inch, sorted.
  static QStringList ReadLabel(const QImage& Page, double LeftMM, double TopMM, double WidthMM, double HeightMM,
                               const QString& Name)
  {
    // Converts millimetres to whole pixels, cutting the fraction: 12.7 mm gives 150, 66.675 mm
    // gives 787.5 and so 787.
    const auto Px = [](double MM) { return static_cast<int>(MM / 25.4 * 300); };
    const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_BarcodeField_") + Name + QStringLiteral(".png");
    EXPECT_TRUE(Page.copy(Px(LeftMM), Px(TopMM), Px(WidthMM), Px(HeightMM)).save(Shot));
    QStringList Symbols = ZbarSymbols(Shot);
    // Sorting makes the comparison independent of the order in which zbarimg finds the symbols;
    // CODE-128 then stands before QR-Code.
    Symbols.sort();
    return Symbols;
  }

  TKXDesigner* Designer = nullptr;
};

} // namespace

// Both barcode tools bind a field in their dialogs; printing by records to a
// PDF gives each label the symbols of its own record, and the page shows the
// current record again afterwards.
TEST_F(BarcodeFieldPrint, EachMergedLabelPrintsItsRecordsSymbols)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  Window->show();
  WhenDialogShows([](QDialog& Dialog) {
    auto& Barcode = dynamic_cast<TfrmBarCode&>(Dialog);
    auto* Types = Barcode.findChild<QComboBox*>("cbBarCodeType");
    Types->setCurrentIndex(Code128);
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so
    // the signal is emitted by hand.
    emit Types->activated(Code128);
    auto* Field = Barcode.findChild<QRadioButton*>("rbField");
    ASSERT_TRUE(Field->isEnabled());
    Field->click();
    auto* Fields = Barcode.findChild<QComboBox*>("cbFields");
    Fields->setCurrentIndex(Fields->findText("Code"));
    Barcode.findChild<QPushButton*>("btnOk")->click();
  });
  auto* Linear = Placed<TKXBarcode>("lbtnBarCode");
  ASSERT_NE(Linear, nullptr);
  EXPECT_EQ(Linear->DataGubun(), TKXDataGubun::dgField);
  // Before printing, the object holds the value of the first record.
  EXPECT_EQ(Linear->bcBarCode(), "VM9-0001");

  WhenDialogShows([](QDialog& Dialog) {
    auto& Barcode = dynamic_cast<Tfrm2DBarcode&>(Dialog);
    ASSERT_TRUE(Barcode.rbField->isEnabled());
    Barcode.rbField->click();
    Barcode.cbQRDataText->setCurrentIndex(Barcode.cbQRDataText->findText("Link"));
    Barcode.btnCreateBarCode->click();
    Barcode.btnOk->click();
  });
  auto* Symbol = Placed<TKX2DBarcode>("lbtn2DBarcode");
  ASSERT_NE(Symbol, nullptr);
  EXPECT_EQ(Symbol->DataField(), "Link");
  EXPECT_EQ(Symbol->bcBarCode(), "https://quorvel.example/t/1");

  // Both symbols have to fit on one 66.675 x 25.4 mm label without touching: the linear one spans
  // 2 to 42 mm across, the 2D one 45 to 65 mm across and 2 to 22 mm down.
  Linear->SetObjectBounds(2, 5, 40, 15);
  Symbol->SetObjectBounds(45, 2, 20, 20);

  const QString File = Folders.Path("parcels.pdf");
  // Set at the end of the dialog handler, so the assertion after the key press shows that the
  // print dialog opened and its handler got through.
  bool Printed = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto& Print = dynamic_cast<TfrmPrnPreview&>(Dialog);
    EXPECT_TRUE(Print.rbData->isChecked());
    // The PDF entry is chosen in place of a printer, and the replaced AskPdfFileName supplies the
    // path that a file dialog would otherwise ask for.
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [File] { return File; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    Printed = true;
    // A dialog still open after printing is closed here so that the key press below can return.
    if (Print.isVisible())
      Print.reject();
  });
  // Qt matches shortcuts against the active window, so the window is made active before Ctrl+P is
  // sent.
  QApplication::setActiveWindow(Window.get());
  QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(Printed);

  const QString Prefix = Folders.Path("parcels-raster");
  // With -singlefile only one page is written and no page number is added to the name, and -gray
  // makes it a PGM, hence Prefix + ".pgm" below. If the conversion fails, the image is null and
  // the assertion stops the test.
  QProcess::execute("pdftoppm", {"-r", "300", "-gray", "-singlefile", File, Prefix});
  const QImage Page(Prefix + ".pgm");
  ASSERT_FALSE(Page.isNull());
  // QImage::save does not create folders, so the output folder has to exist before ReadLabel
  // writes its crops.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
  // The address stock's first row: labels 66.675 x 25.4 mm, 3.175 mm apart.
  const double Width = 66.675;
  // The first label starts at 4.7625 mm, pixel 56, and 12.7 mm down, pixel 150.
  EXPECT_EQ(ReadLabel(Page, 4.7625, 12.7, Width, 25.4, "Label1"),
            (QStringList{"CODE-128:VM9-0001", "QR-Code:https://quorvel.example/t/1"}));
  // One label width plus the gap is 69.85 mm, so the second label starts at 74.6125 mm, pixel 881.
  EXPECT_EQ(ReadLabel(Page, 4.7625 + Width + 3.175, 12.7, Width, 25.4, "Label2"),
            (QStringList{"CODE-128:VM9-0002", "QR-Code:https://quorvel.example/t/2"}));
  EXPECT_EQ(ReadLabel(Page, 4.7625 + 2 * (Width + 3.175), 12.7, Width, 25.4, "Label3"), QStringList{})
      << "two records fill two labels";
  // Printing steps through the records, so the objects have to return to the first record's values
  // afterwards.
  EXPECT_EQ(Linear->bcBarCode(), "VM9-0001") << "the page stands on its record again";
  EXPECT_EQ(Symbol->bcBarCode(), "https://quorvel.example/t/1");
}
