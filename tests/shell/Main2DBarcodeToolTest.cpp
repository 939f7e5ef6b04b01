/*
 * Presses the 2D barcode command in the main window, fills its dialog from a callback and checks
 * what lands on the page. The callback is handed to WhenDialogShows before the press, because the
 * dialog is served while the command is still running. Two tests save pictures of the QR code and
 * read them back with zbarimg, so a symbol that is drawn but does not scan fails as well. The last
 * test covers the ways out of the dialog that must leave the page empty.
 */
#include "MainWindowPage.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include "document/KXD2DBarcode.h"
#include "editors/U2DBarcode.h"
#include "platform/KXColorBox.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

class TwoDBarcodeTool : public TMainWindowPage {};

// Types a link into the dialog, builds it and closes with OK.
void PlaceLink(QDialog& Dialog)
{
  // Casting to a reference throws if another dialog opens, so a wrong window cannot pass
  // unnoticed.
  auto& Barcode = dynamic_cast<Tfrm2DBarcode&>(Dialog);
  // Selects the kind of content whose text is taken from txtQRUrlEmail, so it is set before the
  // link is typed.
  Barcode.cbQRkind->setCurrentIndex(1);
  Barcode.txtQRUrlEmail->setText(QStringLiteral("https://quorvel.example/vm9"));
  // The code must be built before OK: OK alone places nothing, as the last test shows.
  Barcode.btnCreateBarCode->click();
  Barcode.btnOk->click();
}

TEST_F(TwoDBarcodeTool, TheToolPlacesAQrCodeThatReadsFromThePageAndDoubleClickReopensIt)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  ASSERT_TRUE(Enabled("lbtn2DBarcode"));
  WhenDialogShows(PlaceLink);
  Press("lbtn2DBarcode");

  // Must hold before Objects().back() is used, which needs a non-empty list.
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Barcode = dynamic_cast<TKX2DBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(Barcode, nullptr);
  EXPECT_EQ(Barcode->bcType(), QStringLiteral("bcQRCode"));
  // The stored text is the typed link with "URL:" in front, while the dialog's box shows the link
  // alone when it is reopened.
  EXPECT_EQ(Barcode->bcBarCode(), QStringLiteral("URL:https://quorvel.example/vm9"));
  EXPECT_TRUE(Designer->Modified());

  // Inside the 25.4 mm high label, enlarged so that each module spans pixels.
  Barcode->SetObjectBounds(Barcode->ObjectLeftMM(), Barcode->ObjectTopMM(), 19, 19);
  // Takes the selection off, so that nothing drawn for a selected object lies over the symbol in
  // the picture.
  Designer->UnselectAll();
  Designer->SetZoom(300);
  // Lets the pending repaint happen before the page is grabbed.
  QCoreApplication::processEvents();
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
  const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_2DBarcode_Page.png");
  ASSERT_TRUE(Designer->grab().toImage().save(Shot));
  // zbarimg puts the symbol's type before its data, so "QR-Code:" comes from the reader and "URL:"
  // from the code itself.
  EXPECT_EQ(ZbarSymbols(Shot), QStringList{QStringLiteral("QR-Code:URL:https://quorvel.example/vm9")});

  // Set only inside the callback, so it stays false if the double-click opens no dialog.
  bool Reopened = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto& Dialog2D = dynamic_cast<Tfrm2DBarcode&>(Dialog);
    Reopened = Dialog2D.txtQRUrlEmail->text() == QLatin1String("https://quorvel.example/vm9");
    Dialog2D.cmbBarRot->setCurrentIndex(1);
    Dialog2D.btnOk->click();
  });
  // The middle of the object in the viewport's pixels, worked out after the resize and the zoom,
  // since both move it.
  const QPoint At(Barcode->Left() + Barcode->Width() / 2, Barcode->Top() + Barcode->Height() / 2);
  QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
  QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
  EXPECT_TRUE(Reopened);
  EXPECT_EQ(Barcode->bcAngle(), 1);
  // Turning the code through the reopened dialog must change its angle and leave its content
  // alone.
  EXPECT_EQ(Barcode->bcBarCode(), QStringLiteral("URL:https://quorvel.example/vm9"));
}

// The pixels of Image that differ from Without, or that are not white when
// Without is null.
QRect InkExtent(const QImage& Image, const QImage& Without = {})
{
  // Starts empty and grows to the smallest rectangle around the pixels found: hits at (3, 4) and
  // (7, 5) give x 3, y 4, width 5, height 2. With no hit it stays empty, which callers test with
  // isEmpty().
  QRect Extent;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QRgb Pixel = Image.pixel(X, Y);
      // White is compared with full opacity, so images are expected in an opaque format such as
      // RGB32. Without must be at least as large as Image, as it is read at the same positions.
      if (Without.isNull() ? Pixel != qRgb(255, 255, 255) : Pixel != Without.pixel(X, Y))
        Extent |= QRect(X, Y, 1, 1);
    }
  return Extent;
}

// A QR code placed with the tool on a label lower than the tool's default
// size lies inside the label, and its symbol fills its frame and no more,
// on the page and on paper, and scans from both.
TEST_F(TwoDBarcodeTool, APlacedQrCodeLiesInsideItsFrameAndItsLabel)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->resize(1600, 1000);
  Window->show();
  Designer->SetZoom(250);
  WhenDialogShows(PlaceLink);
  Press("lbtn2DBarcode");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  TKXGraphic& Barcode = *Designer->Objects().back();
  const TKXLabelSize Label = Designer->Page().LabelSize();
  const double Left = double(Barcode.ObjectLeftMM());
  const double Top = double(Barcode.ObjectTopMM());
  const double Width = double(Barcode.ObjectWidthMM());
  const double Height = double(Barcode.ObjectHeightMM());
  EXPECT_GE(Left, 0);
  EXPECT_GE(Top, 0);
  // The tiny allowance takes up rounding in the conversion to double; it is no real room outside
  // the label.
  EXPECT_LE(Left + Width, double(Label.Width) + 1e-9);
  EXPECT_LE(Top + Height, double(Label.Height) + 1e-9);
  EXPECT_NEAR(Width, Height, 1e-9);

  // On the page: what the symbol adds to the page lies in its frame.
  Designer->UnselectAll();
  QCoreApplication::processEvents();
  const QImage Shown = Designer->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The page is grabbed a second time without the symbol, so that the label outline and everything
  // else on the page cancel out and only the symbol's own pixels differ.
  Barcode.SetVisible(false);
  QCoreApplication::processEvents();
  const QImage Bare = Designer->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Shown again before its frame is read and before it is drawn on paper below.
  Barcode.SetVisible(true);
  const QRect Frame = Barcode.BoundsRect().ToQRect();
  const QRect OnPage = InkExtent(Shown, Bare);
  ASSERT_FALSE(OnPage.isEmpty());
  // One pixel of slack on each side allows for rounding at the frame's edges.
  EXPECT_TRUE(Frame.adjusted(-1, -1, 1, 1).contains(OnPage))
      << "frame " << Frame.x() << "," << Frame.y() << " " << Frame.width() << "x" << Frame.height() << ", ink "
      << OnPage.x() << "," << OnPage.y() << " " << OnPage.width() << "x" << OnPage.height();
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
  const QString PageShot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_2DBarcode_Placed.png");
  ASSERT_TRUE(Shown.save(PageShot));
  EXPECT_EQ(ZbarSymbols(PageShot), QStringList{QStringLiteral("QR-Code:URL:https://quorvel.example/vm9")});

  // On paper, at 300 dots an inch: the label drawn as it prints.
  const double DotsPerMM = 300 / 25.4;
  // The cast drops the fraction and the added 1 keeps the last partial dot: 10 mm at about 11.81
  // dots per mm is 118.11, which gives 119 pixels.
  QImage Paper(int(double(Label.Width) * DotsPerMM) + 1, int(double(Label.Height) * DotsPerMM) + 1,
               QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and InkExtent counts everything that is not white, so the
  // paper must be filled first.
  Paper.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read and saved.
    QPainter Painter(&Paper);
    Barcode.Draw(Painter, DotsPerMM);
  }
  const QRectF PaperFrame(Left * DotsPerMM, Top * DotsPerMM, Width * DotsPerMM, Height * DotsPerMM);
  const QRect OnPaper = InkExtent(Paper);
  ASSERT_FALSE(OnPaper.isEmpty());
  // toAlignedRect rounds outward to whole pixels, so a partly covered edge dot still counts as
  // inside the frame.
  EXPECT_TRUE(PaperFrame.toAlignedRect().adjusted(-1, -1, 1, 1).contains(OnPaper));
  const QString PaperShot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_2DBarcode_Paper.png");
  ASSERT_TRUE(Paper.save(PaperShot));
  EXPECT_EQ(ZbarSymbols(PaperShot), QStringList{QStringLiteral("QR-Code:URL:https://quorvel.example/vm9")});
  Designer->SetModified(false);
}

// Cancel is tried through one command and OK without a built code through the other, each with its
// own callback set before the press; neither may add an object.
TEST_F(TwoDBarcodeTool, CancelOrOkWithoutBuildingPlacesNothing)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  WhenDialogShows([](QDialog& Dialog) { dynamic_cast<Tfrm2DBarcode&>(Dialog).btnCancel->click(); });
  Press("lbtn2DBarcode");
  WhenDialogShows([](QDialog& Dialog) { dynamic_cast<Tfrm2DBarcode&>(Dialog).btnOk->click(); });
  Press("btn2DBarCode");
  EXPECT_EQ(Designer->ObjectCount(), 0);
}

} // namespace
