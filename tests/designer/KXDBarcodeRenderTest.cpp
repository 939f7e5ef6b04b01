#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "document/KXDZipBarcode.h"
#include "support/BarcodeReaders.h"
#include "support/Oracles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One label holding a linear, a two-dimensional and a postal barcode, each
// large enough that a reader takes it from the screen at 400 %. With the
// outline hidden the page scrolls as far as its objects reach, so the
// symbols reach the label's right and bottom edges.
class TBarcodesPage : public TScreenAndPaperPage {
public:
  TBarcodesPage() : TScreenAndPaperPage("Barcodes", 60, 30)
  {
    Designer.resize(1400, 900);
    QCoreApplication::processEvents();
    auto* Linear = Add<TKXBarcode>(2, 2, 36, 13);
    Linear->SetbcType(7);
    Linear->SetbcDispBarCode(true);
    Linear->SetbcBackgroundColor(clWhite);
    Linear->SetbcBarCode(QStringLiteral("VM9-0042"));
    auto* Square = Add<TKX2DBarcode>(41, 2, 19, 19);
    Square->SetbcBarCode(QStringLiteral("URL:https://quorvel.example/vm9"));
    auto* Postal = Add<TKXZipBarcode>(2, 20, 34, 10);
    Postal->SetZipCode(QStringLiteral("135081"));
    HideOutline();
  }
};

// At 400 % the page is drawn at 384 pixels per inch: what the user sees is
// what 384 dpi paper gets, and both read back as the symbols' content.
TEST(BarcodeRender, TheZoomedPageReadsAndMatchesPaper)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  TBarcodesPage Page;
  const auto Views = Page.ScreenAndPaperAt(400, {MMToPixels(Page.Left, 384) - 100, MMToPixels(Page.Top, 384) - 100},
                                           QStringLiteral("barcodes"));
  ASSERT_EQ(Views.Shown.size(), QSize(MMToPixels(60, 384), MMToPixels(30, 384)));
  EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  QTemporaryDir Folder;
  for (const auto& [Name, View] : {std::pair{"screen", Views.Shown}, std::pair{"paper", Views.Paper}}) {
    SCOPED_TRACE(Name);
    const QString File = Folder.filePath(QLatin1String(Name) + QStringLiteral(".png"));
    ASSERT_TRUE(View.save(File));
    QStringList Read = ZbarSymbols(File);
    Read.sort();
    EXPECT_EQ(Read, (QStringList{QStringLiteral("CODE-128:VM9-0042"),
                                 QStringLiteral("QR-Code:URL:https://quorvel.example/vm9")}));
  }
}

} // namespace
