/*
 * Places a barcode through the ribbon tool and its dialog, then checks the object on the page.
 * PlaceWith registers the dialog's answer, presses the tool and reports whether the expected
 * dialog came up. The tests cover confirming, cancelling and reading the symbol back from a
 * picture of the zoomed window.
 */
#include "MainWindowPage.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include "document/KXDBarcode.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

class BarcodeTool : public TMainWindowPage {
protected:
  // Presses the ribbon's barcode tool and answers its dialog with a button.
  bool PlaceWith(const char* Button)
  {
    bool DialogShown = false;
    // The flag is captured by reference and read after Press returns. A dialog without the named
    // button is rejected so that it does not stay open; the result still tells only whether the
    // dialog was frmBarCode.
    WhenDialogShows([&DialogShown, Button](QDialog& Dialog) {
      DialogShown = Dialog.objectName() == QLatin1String("frmBarCode");
      if (auto* Pressed = Dialog.findChild<QPushButton*>(QString::fromLatin1(Button)))
        QTest::mouseClick(Pressed, Qt::LeftButton);
      else
        Dialog.reject();
    });
    Press("lbtnBarCode");
    return DialogShown;
  }
};

TEST_F(BarcodeTool, TheRibbonToolPlacesTheEan13SampleAtThirtyByTwentyMillimetres)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  EXPECT_TRUE(PlaceWith("btnOk"));
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* barcode = dynamic_cast<TKXBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->bcType(), 1);
  EXPECT_EQ(barcode->bcBarCode(), QStringLiteral("9771210107001"));
  EXPECT_NE(barcode->Symbol(), nullptr);
  // The size may differ by up to 0.3 mm from the nominal 30 x 20 mm.
  EXPECT_NEAR(static_cast<double>(barcode->ObjectWidthMM()), 30, 0.3);
  EXPECT_NEAR(static_cast<double>(barcode->ObjectHeightMM()), 20, 0.3);
}

TEST_F(BarcodeTool, CancelInTheNewSymbolsDialogPlacesNothing)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  EXPECT_TRUE(PlaceWith("btnCancel"));
  EXPECT_EQ(Designer->ObjectCount(), 0);
  // Cancelling has to leave the page unmodified as well as empty.
  EXPECT_FALSE(Designer->Modified());
}

// What the user sees at 400 % in the window is a symbol a scanner reads.
TEST_F(BarcodeTool, ThePlacedSymbolReadsFromTheWindowAtFourHundredPercent)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  TKXDesigner* Designer = AddPage(AddressStock());
  ASSERT_TRUE(PlaceWith("btnOk"));
  ASSERT_EQ(Designer->ObjectCount(), 1);
  // With nothing selected, no selection marks can cover the bars in the picture.
  Designer->UnselectAll();
  Window->findChild<QSlider*>(QStringLiteral("ZoomBar"))->setValue(400);
  // The slider's value is the zoom in percent; the scroll positions below are computed for 400 and
  // would be wrong at another zoom.
  ASSERT_EQ(Designer->Zoom(), 400);
  // Scrolled so that the symbol's corner is near the view's corner.
  const TKXGraphic& Symbol = *Designer->Objects().back();
  // Stopping 20 pixels short of the symbol's corner leaves a margin to its left and above it,
  // which a reader needs to find the first bar.
  Designer->horizontalScrollBar()->setValue(Designer->MM2PixelAtZoom(400, Symbol.ObjectLeftMM()) - 20);
  Designer->verticalScrollBar()->setValue(Designer->MM2PixelAtZoom(400, Symbol.ObjectTopMM()) - 20);
  // Lets pending scroll and paint events run before the picture is taken.
  QCoreApplication::processEvents();
  QTemporaryDir Folder;
  const QString File = Folder.filePath(QStringLiteral("window-400.png"));
  // Grabbing the viewport leaves the scroll bars out. The picture goes to a temporary folder that
  // is deleted when the test ends.
  ASSERT_TRUE(Designer->viewport()->grab().save(File));
  EXPECT_EQ(ZbarSymbols(File), QStringList{QStringLiteral("EAN-13:9771210107001")});
}

} // namespace
