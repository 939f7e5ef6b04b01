#include "MainWindowPage.h"

#include "document/KXDBarcode.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class BarcodeTool : public TMainWindowPage {};

TEST_F(BarcodeTool, TheRibbonToolPlacesTheEan13SampleAtThirtyByTwentyMillimetres)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  bool dialogShown = false;
  QTimer::singleShot(0, Window.get(), [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    dialogShown = dialog && dialog->objectName() == QLatin1String("frmBarCode");
    if (dialog)
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
  });
  Press("lbtnBarCode");

  EXPECT_TRUE(dialogShown);
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* barcode = dynamic_cast<TKXBarcode*>(Designer->Objects().back().get());
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->bcType(), 1);
  EXPECT_EQ(barcode->bcBarCode(), QStringLiteral("9771210107001"));
  EXPECT_NE(barcode->Symbol(), nullptr);
  EXPECT_NEAR(static_cast<double>(barcode->ObjectWidthMM()), 30, 0.3);
  EXPECT_NEAR(static_cast<double>(barcode->ObjectHeightMM()), 20, 0.3);
}

} // namespace
