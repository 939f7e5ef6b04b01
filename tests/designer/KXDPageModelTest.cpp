/*
 * Exercises the page model with no widget: printing, ruler units, stocks and stock pictures. The
 * printing test follows shapes from the model through the preview into a PDF, turns that into an
 * image with pdftoppm and measures the coloured areas against the millimetres set. The other tests
 * compare what the model reports after a change, including whether the change left an undo step.
 */
#include "designer/page/KXDPageModel.h"
#include "PageSupport.h"
#include "designer/page/KXDPageUndo.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bounding box of the pixels near Colour.
QRect InkOf(const QImage& Image, QColor Colour)
{
  // Starts as a null rectangle, which united() ignores, so the first matching pixel sets the box
  // and no match leaves it null. Near means that the red, green and blue differences add up to
  // less than 60, which lets in slightly blended edge pixels.
  QRect Box;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QColor C = Image.pixelColor(x, y);
      if (std::abs(C.red() - Colour.red()) + std::abs(C.green() - Colour.green()) + std::abs(C.blue() - Colour.blue()) <
          60)
        Box = Box.united(QRect(x, y, 1, 1));
    }
  return Box;
}

TEST(PageModel, HoldsShapesAndGroupsAndPrintsThemToPdfWithoutAWidget)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());

  TKXPageModel Page;
  ChangeStock(Page, [&](TKXPageStock& Stock) { Stock.Outline.Width = 80; });
  ChangeStock(Page, [&](TKXPageStock& Stock) { Stock.Outline.Height = 50; });
  auto* Rect = Page.AdoptObject(std::make_unique<TKXRect>(Page));
  Rect->SetObjectBounds(10, 10, 30, 20);
  Rect->SetBrush({clRed, bsSolid});
  // The pen has the fill's colour, so outline and fill are measured as one area.
  Rect->SetPen({clRed, psSolid, TPenMode::pmCopy, 1});
  auto* Ellipse = Page.AdoptObject(std::make_unique<TKXEllipse>(Page));
  Ellipse->SetObjectBounds(50, 20, 20, 20);
  Ellipse->SetBrush({clBlue, bsSolid});
  Ellipse->SetPen({clBlue, psSolid, TPenMode::pmCopy, 1});
  auto Group = std::make_unique<TGroupInfo>();
  Group->SetGroupID(Page.NewGroupID());
  Group->Add(Rect);
  Group->Add(Ellipse);
  // Taken before the move below, which leaves Group empty; the page's group list then owns the
  // group.
  TGroupInfo* Bound = Group.get();
  Page.Groups().Add(std::move(Group));
  EXPECT_EQ(Page.Groups().GetTopMostGroup(Rect), Bound);
  EXPECT_EQ(Page.Groups().GetTopMostGroup(Ellipse), Bound);

  const QString Pdf = Folder.filePath("page.pdf");
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(Pdf);
  Device->setResolution(600);
  // Paper of the label's size without margins keeps page and label positions the same, so no
  // offset enters the measurements.
  Device->setPageSize(QPageSize(QSizeF(80, 50), QPageSize::Millimeter));
  Device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  TKXPPrinter Printer(std::move(Device));
  TKXPPreview Preview(&Printer);
  Preview.SetPageSize(80, 50, KXPMillimeters);
  // Header and footer are hidden so that only the label's own objects are printed.
  Preview.Header().SetVisible(false);
  Preview.Footer().SetVisible(false);
  // The label lies at the page's corner: objects print where the page model keeps them.
  Page.PrintLabel(Preview, 0, 0);
  Preview.DirectPrint();

  const QString Prefix = Folder.filePath("raster");
  // With -singlefile pdftoppm adds no page number, so the image is exactly the prefix plus .png,
  // as it is loaded below.
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "254", "-singlefile", "-png", Pdf, Prefix}), 0);
  const QImage Raster(Prefix + ".png");
  ASSERT_FALSE(Raster.isNull());
  // 254 dpi is 10 pixels per millimetre.
  const QRect Red = InkOf(Raster, Qt::red);
  // The rectangle's left edge at 10 mm falls on pixel 100 and its width of 30 mm covers 300; the
  // tolerance takes up the pen width and rounding.
  EXPECT_NEAR(Red.left(), 100, 3);
  EXPECT_NEAR(Red.top(), 100, 3);
  EXPECT_NEAR(Red.width(), 300, 4);
  EXPECT_NEAR(Red.height(), 200, 4);
  const QRect Blue = InkOf(Raster, Qt::blue);
  EXPECT_NEAR(Blue.left(), 500, 3);
  EXPECT_NEAR(Blue.top(), 200, 3);
  EXPECT_NEAR(Blue.width(), 200, 4);
}

TEST(PageModel, TheRulerUnitNeverChangesAnObjectsMillimetres)
{
  TKXPageModel Page;
  auto* Rect = Page.AdoptObject(std::make_unique<TKXRect>(Page));
  Rect->SetObjectBounds(25.4L, 12.7L, 50.8L, 10);
  Page.SetRulerUnit(TRulerUnit::ruInch);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectLeft()), 1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectWidth()), 2.0);
  // Plain setters and getters use the ruler unit, so this 1 is an inch and is kept as 25.4 mm.
  // Going back to millimetres must then read 25.4 and not 1.
  Rect->SetObjectTop(1);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectTopMM()), 25.4);
  Page.SetRulerUnit(TRulerUnit::ruMM);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectLeftMM()), 25.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectLeft()), 25.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(Rect->ObjectTop()), 25.4);
}

// A page just made starts on another page's stock whole, its look among it,
// with nothing to take back; taking a stock afterwards is one step.
TEST(PageModel, APageStartsOnAnotherPagesStockWithoutAStepToTakeBack)
{
  TKXPageModel Source;
  Source.Undo().SetMaxUndoLevel(10);
  ASSERT_TRUE(
      Source.TakeStock({TwoByEightStock(), "Avery", "Address Labels", "5160", QPageLayout::Portrait, 1, std::nullopt})
          .isEmpty());
  TKXPageStock Look = Source.Stock();
  Look.Look.Style = TKXSheetStyle::stEllipse;
  Look.Look.Brush = {0x00C000, bsSolid};
  // Putting a stock back records no step: the source still has only the one from TakeStock at the
  // end.
  Source.PutBackStock(Look);

  TKXPageModel Started;
  Started.Undo().SetMaxUndoLevel(10);
  const TKXPageStock& From = Source.Stock();
  ASSERT_TRUE(
      Started
          .StartOnStock({From.SheetInfo, From.CompName, From.TypeName, From.CodeName, From.Orientation, 1, From.Look})
          .isEmpty());
  EXPECT_EQ(Started.Stock().CodeName, "5160");
  EXPECT_EQ(Started.Stock().Look.Style, TKXSheetStyle::stEllipse);
  EXPECT_EQ(Started.Stock().Look.Brush.Color, TColor(0x00C000));
  EXPECT_TRUE(Started.Stock().Look.Shown);
  EXPECT_DOUBLE_EQ(static_cast<double>(Started.Stock().Outline.Width), static_cast<double>(From.Outline.Width));
  // The undo limit was set before the stock was taken, so a step recorded by StartOnStock would
  // show up here.
  EXPECT_EQ(Started.Undo().UndoSteps().Count(), 0);
  EXPECT_EQ(Source.Undo().UndoSteps().Count(), 1);
}

// A stock picture replaced under its name between two designs, as an update
// of the stocks replaces it, shows as it is now in the page that showed the
// old one; gone, it shows nothing.
TEST(PageModel, AStockPictureReplacedUnderItsNameShowsAsItIsNow)
{
  QTemporaryDir Folder;
  const QString Picture = Folder.filePath("sheet.png");
  TKXPageModel Page;
  // Both pictures have the same name and size and differ only in colour, so a picture remembered
  // by name alone would still be red on the second pass.
  for (const QColor Colour : {QColor(Qt::red), QColor(Qt::blue)}) {
    // Written beside and moved over, as an installer replaces a file.
    QImage Replacement(8, 8, QImage::Format_RGB32);
    Replacement.fill(Colour);
    ASSERT_TRUE(Replacement.save(Folder.filePath("next.png")));
    // QFile::rename does not overwrite, so the old picture has to go first. On the first pass
    // there is none, which is why the result is not checked.
    QFile::remove(Picture);
    ASSERT_TRUE(QFile::rename(Folder.filePath("next.png"), Picture));
    EXPECT_EQ(Page.StockPicture(Picture).pixelColor(4, 4), Colour);
  }
  ASSERT_TRUE(QFile::remove(Picture));
  // The blue picture was shown just before, so a null image proves that the page does not go on
  // using it once the file is gone.
  EXPECT_TRUE(Page.StockPicture(Picture).isNull());
}

} // namespace
