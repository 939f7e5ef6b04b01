#include "MainWindowPage.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include "document/KXD2DBarcode.h"
#include "editors/U2DBarcode.h"
#include "platform/KXColorBox.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TwoDBarcodeTool : public TMainWindowPage {};

// Types a link into the dialog, builds it and closes with OK.
void PlaceLink(QDialog& Dialog)
{
  auto& Barcode = dynamic_cast<Tfrm2DBarcode&>(Dialog);
  Barcode.cbQRkind->setCurrentIndex(1);
  Barcode.txtQRUrlEmail->setText(QStringLiteral("https://quorvel.example/vm9"));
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

  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Barcode = dynamic_cast<TKX2DBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(Barcode, nullptr);
  EXPECT_EQ(Barcode->bcType(), QStringLiteral("bcQRCode"));
  EXPECT_EQ(Barcode->bcBarCode(), QStringLiteral("URL:https://quorvel.example/vm9"));
  EXPECT_TRUE(Designer->Modified());

  // Inside the 25.4 mm high label, enlarged so that each module spans pixels.
  Barcode->SetObjectBounds(Barcode->ObjectLeftMM(), Barcode->ObjectTopMM(), 19, 19);
  Designer->UnselectAll();
  Designer->SetZoom(300);
  QTest::qWait(1);
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
  const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_2DBarcode_Page.png");
  ASSERT_TRUE(Designer->grab().toImage().save(Shot));
  EXPECT_EQ(ZbarSymbols(Shot), QStringList{QStringLiteral("QR-Code:URL:https://quorvel.example/vm9")});

  bool Reopened = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto& Dialog2D = dynamic_cast<Tfrm2DBarcode&>(Dialog);
    Reopened = Dialog2D.txtQRUrlEmail->text() == QLatin1String("https://quorvel.example/vm9");
    Dialog2D.cmbBarRot->setCurrentIndex(1);
    Dialog2D.btnOk->click();
  });
  const QPoint At(Barcode->Left() + Barcode->Width() / 2, Barcode->Top() + Barcode->Height() / 2);
  QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
  QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
  EXPECT_TRUE(Reopened);
  EXPECT_EQ(Barcode->bcAngle(), 1);
  EXPECT_EQ(Barcode->bcBarCode(), QStringLiteral("URL:https://quorvel.example/vm9"));
}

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
