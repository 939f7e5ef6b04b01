/*
 * Tests the small label pictures a page draws for its preview strip. StockPage builds a shown page
 * on a given sheet, with image making switched on and a temp folder for label files. The tests put
 * objects on the surface or into a label's file, flag the label with MarkLabelContent, and have
 * the current label, one label or all of them drawn at the scale set by the strip size. The
 * results lie in LabelImage by label number and are compared with the painted page or read at
 * single pixels. Label 0 is the master, whose objects lie beneath a label's own.
 */
#include "EveryKindLabel.h"
#include "PageSupport.h"
#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "designer/view/KXDBitmapRotation.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDRectangle.h"
#include "platform/Units.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A page on Info whose outline shows label 1, with label images wanted and
// its label files in Temp.
std::unique_ptr<TKXDesigner> StockPage(const TKXSheetInfo& Info, const QTemporaryDir& Temp,
                                       QPageLayout::Orientation Orientation = QPageLayout::Portrait)
{
  auto Page = std::make_unique<TKXDesigner>();
  Page->SetPixelsPerInch(96);
  Page->resize(900, 700);
  Page->show();
  Page->Page().FollowStoredOrientation();
  // An ASSERT returns without a value, so it cannot stand in a function that returns one. A
  // refused sheet is reported here and the test runs on.
  EXPECT_EQ(TakeSheet(Page->Page(), Info, Orientation), QString());
  Page->Page().LabelFiles().StoreIn(Temp.path() + QLatin1Char('/'));
  Page->Page().UseStockPicturesIn(Temp.path());
  Page->LabelImages().CreateLabelImage = true;
  return Page;
}

// A4 with 2 labels across and 7 down, each 99.1 x 38.1 mm.
TKXSheetInfo AddressStock()
{
  TKXSheetInfo Info;
  Info.LabelName = QStringLiteral("Address");
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  // LabelRows counts the labels across and LabelCols those down: (210 - 2 x 4.65 - 2.5) / 2 = 99.1
  // mm wide and (297 - 2 x 15.15) / 7 = 38.1 mm high.
  Info.LabelRows = 2;
  Info.LabelCols = 7;
  Info.LeftMargin = Info.RightMargin = 4.65L;
  Info.TopMargin = Info.BottomMargin = 15.15L;
  Info.DistRows = 2.5L;
  return Info;
}

// The page owns the box; the pointer returned is borrowed and must not be used once the page has
// deleted its objects.
TKXRect* AddBox(TKXDesigner& Page, long double L, long double T, long double W, long double H, TColor Color)
{
  auto* Box = static_cast<TKXRect*>(Page.AdoptObject(std::make_unique<TKXRect>(Page.Page())));
  Box->SetObjectBounds(L, T, W, H);
  Box->SetBrush({Color, bsSolid});
  return Box;
}

// Writes the page's objects as label LabelNo's file.
void WriteLabelFile(TKXDesigner& Page, int LabelNo)
{
  // WriteOnly empties a file that is already there, and the file is closed on return, so a reader
  // sees all of it. The content flag is not touched: callers set it with MarkLabelContent. A
  // failed open leaves only this helper, not the test.
  QFile File(Page.Page().LabelFiles().LabelTempFileName(LabelNo));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  Page.Page().LabelFiles().SaveAllObjectToStream(File);
}

QColor CentreOf(const QImage& Image)
{
  return Image.pixelColor(Image.width() / 2, Image.height() / 2);
}

// Draws the same objects twice, once by painting the page at 96 pixels per inch and once as a
// label image at the same scale, and compares the two. Both come out at one size, so no rescaling
// blurs the comparison.
TEST(LabelImages, ALabelOfEveryKindLooksAsThePageShowsIt)
{
  struct TCase {
    TDesignType Type;
    QPageLayout::Orientation Orientation;
  } const Cases[] = {{TDesignType::dtKVF, QPageLayout::Portrait},
                     {TDesignType::dtKVM, QPageLayout::Portrait},
                     {TDesignType::dtKVF, QPageLayout::Landscape}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Type) * 10 + static_cast<int>(Case.Orientation));
    QTemporaryDir Temp;
    TKXSheetInfo Info;
    Info.LabelName = QStringLiteral("Every kind");
    Info.SheetWidth = 127;
    Info.SheetHeight = 90;
    Info.LabelRows = Info.LabelCols = 1;
    const auto Page = StockPage(Info, Temp, Case.Orientation);
    Page->SetDesignType(Case.Type);
    // 480 strip pixels across 127 mm: the page's own 96 pixels per inch.
    Page->LabelImages().SetPreviewLabelSheetSize(480, 1000);
    AddEveryKind(*Page, 50);
    Page->Page().MarkLabelContent(1, true);
    // Only the objects' ink on white: the outline and the text border marks
    // are the screen's own.
    Page->Sheet().SetVisible(false);
    Page->SetTextBorder(false, 4, 0x808080);
    Page->SetColor(clWhite);
    Page->LabelImages().CurrentLabelToLabelImage();

    QImage Shown(Page->viewport()->size(), QImage::Format_RGB32);
    QPainter Painter(&Shown);
    Page->PaintClientArea(Painter, Shown.rect());
    Painter.end();
    const TKXSheet& S = Page->Sheet();
    // The label's rectangle in viewport pixels: its place on the page in millimetres turned into
    // pixels, less what is scrolled away. It must lie wholly in the view, or the copy below would
    // hold pixels that were never painted.
    const QRect Label(MMToPixels(S.LeftMM(), 96) - Page->horizontalScrollBar()->value(),
                      MMToPixels(S.TopMM(), 96) - Page->verticalScrollBar()->value(), MMToPixels(S.WidthMM(), 96),
                      MMToPixels(S.HeightMM(), 96));
    ASSERT_TRUE(Shown.rect().contains(Label));
    QImage Expected = Shown.copy(Label);
    // The surface shows a landscape label turned, while its image keeps the sheet's stored 127 x
    // 90 layout, so the painted page is turned before the two are compared.
    if (Case.Orientation == QPageLayout::Landscape) {
      QImage Turned;
      RotateBitmap90(Expected, Turned);
      Expected = Turned;
    }
    const QImage& Thumbnail = Page->LabelImages().LabelImage[1];
    SaveForALook(Thumbnail, QStringLiteral("label_image_%1_%2").arg(static_cast<int>(Case.Type)).arg(Case.Orientation));
    // The width sets the scale, as a height of 1000 leaves room to spare: 90 x 480 / 127 = 340.2,
    // so 340 pixels high in either orientation.
    EXPECT_EQ(Thumbnail.size(), QSize(480, 340));
    EXPECT_LT(DifferingShare(Thumbnail, Expected), 0.002);
  }
}

// The smaller of the two ratios wins: 177 / 210 = 0.843 against 253 / 297 = 0.852 pixels per
// millimetre, so the width decides. The orientation of the page does not change it.
TEST(LabelImages, TheScaleFitsTheSheetIntoTheStrip)
{
  for (const auto Orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(Orientation);
    QTemporaryDir Temp;
    const auto Page = StockPage(AddressStock(), Temp, Orientation);
    Page->LabelImages().SetPreviewLabelSheetSize(177, 253);
    EXPECT_EQ(Page->LabelImages().CalcLabelImageFactor(), 177);
    EXPECT_DOUBLE_EQ(static_cast<double>(Page->LabelImages().LabelImageFactor()), 177.0 / 210);
    // The label's top-left corner, as the surface shows it.
    AddBox(*Page, 0, 0, 8, 8, clRed);
    Page->Page().MarkLabelContent(1, true);
    Page->LabelImages().CurrentLabelToLabelImage();
    const QImage& Image = Page->LabelImages().LabelImage[1];
    // 99.1 x 0.843 = 83.5 and 38.1 x 0.843 = 32.1 round to 84 x 32. The 8 mm box covers nearly 7
    // pixels, so (2, 2) lies well inside it, and (81, 2) is the same point seen from the right
    // edge.
    ASSERT_EQ(Image.size(), QSize(84, 32));
    // A landscape page shows its label turned: the corner comes back turned a quarter.
    const QPoint Corner = Orientation == QPageLayout::Portrait ? QPoint(2, 2) : QPoint(81, 2);
    EXPECT_EQ(Image.pixelColor(Corner), QColor(Qt::red));
    EXPECT_EQ(CentreOf(Image), QColor(Qt::white));
  }

  // With the outline hidden the scale stays.
  QTemporaryDir Temp;
  const auto Page = StockPage(AddressStock(), Temp);
  Page->LabelImages().SetPreviewLabelSheetSize(177, 253);
  Page->Sheet().SetVisible(false);
  // A new width that would give 100 / 210 is ignored while the outline is hidden: the calculation
  // answers -1 and the factor set before stays in force.
  Page->LabelImages().SetPreviewLabelSheetSize(100, 253);
  EXPECT_EQ(Page->LabelImages().CalcLabelImageFactor(), -1);
  EXPECT_DOUBLE_EQ(static_cast<double>(Page->LabelImages().LabelImageFactor()), 177.0 / 210);
}

// Each of the first four rows breaks one condition and only the last meets them all. Label 1 is
// drawn from the surface, label 5 from its file, and label 3 never has content.
TEST(LabelImages, OnlyLabelsWithContentOfTheirOwnGetImagesOnPagesThatWantThem)
{
  struct TCase {
    const char* Name;
    bool OwnContent;
    TDesignType Type;
    bool UsedDB;
    bool Create;
  } const Cases[] = {{"master objects only", false, TDesignType::dtKVF, false, true},
                     {"linked to a data file", true, TDesignType::dtKVF, true, true},
                     {"database-linked page kind", true, TDesignType::dtKVN, false, true},
                     {"images not wanted", true, TDesignType::dtKVF, false, false},
                     {"own content", true, TDesignType::dtKVF, false, true}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Temp;
    const auto Page = StockPage(AddressStock(), Temp);
    Page->LabelImages().SetPreviewLabelSheetSize(177, 253);
    // The box on the surface belongs to the master layer, as in its file.
    Page->SetCurrentLayer(1);
    AddBox(*Page, 2, 2, 20, 10, clBlue);
    WriteLabelFile(*Page, 0);
    Page->Page().MarkLabelContent(0, true);
    // The file is written in every row, even where the flag stays off, so the first row shows that
    // a file alone earns no image.
    WriteLabelFile(*Page, 5);
    Page->Page().MarkLabelContent(5, Case.OwnContent);
    Page->Page().MarkLabelContent(1, Case.OwnContent);
    Page->SetDesignType(Case.Type);
    Page->Page().UseLinkedRecords(Case.UsedDB);
    Page->LabelImages().CreateLabelImage = Case.Create;
    // A linked page keeps the images it had.
    const QImage Earlier(4, 4, QImage::Format_RGB32);
    Page->LabelImages().LabelImage[5] = Earlier;
    Page->LabelImages().AllLabelToLabelImage();
    const bool Made = std::string(Case.Name) == "own content";
    EXPECT_EQ(!Page->LabelImages().LabelImage[1].isNull(), Made);
    // Copies of a QImage share one cache key until one is changed, so an equal key means the
    // earlier image was left in place, and a different one that it was replaced.
    EXPECT_EQ(Page->LabelImages().LabelImage[5].cacheKey() != Earlier.cacheKey(), Made);
    EXPECT_TRUE(Page->LabelImages().LabelImage[3].isNull());
  }
}

TEST(LabelImages, OtherLabelsAreDrawnFromTheirFilesAsTheyWouldShow)
{
  QTemporaryDir Temp;
  const auto Page = StockPage(AddressStock(), Temp);
  Page->LabelImages().SetPreviewLabelSheetSize(354, 506);
  // The loop after this runs from the last object down, because a deletion shifts the objects
  // behind it. Testing before the decrement also ends it properly on an empty list, where an
  // unsigned index could not go below zero.
  AddEveryKind(*Page, 20);
  // A data picture's picture comes from the merge data, never from the label's file.
  for (size_t i = Page->Objects().size(); i-- > 0;)
    if (Page->Objects()[i]->ObjectType() == TObjectType::otImageData)
      Page->DeleteObject(Page->Objects()[i].get());
  Page->Page().MarkLabelContent(1, true);
  Page->LabelImages().CurrentLabelToLabelImage();
  const QImage Current = Page->LabelImages().LabelImage[1];
  WriteLabelFile(*Page, 4);
  Page->Page().MarkLabelContent(4, true);
  // Cleared so that the check after the drawing can only see a change made by the drawing itself.
  Page->SetModified(false);

  Page->LabelImages().LabelToLabelImage(4, false);
  // Reading a label's file to draw it changes nothing in the design.
  EXPECT_FALSE(Page->Modified());
  SaveForALook(Current, QStringLiteral("label_image_current"));
  SaveForALook(Page->LabelImages().LabelImage[4], QStringLiteral("label_image_from_file"));
  EXPECT_EQ(DifferingShare(Page->LabelImages().LabelImage[4], Current), 0);

  // The master's objects lie under the label's own.
  Page->DeleteAll();
  // A box as large as the label, so that red shows wherever the label's own objects leave a gap.
  // It goes into label 0's file, which the true passed below brings in.
  AddBox(*Page, 0, 0, 99.1L, 38.1L, clRed);
  WriteLabelFile(*Page, 0);
  Page->LabelImages().LabelToLabelImage(4, true);
  EXPECT_GT(DifferingShare(Page->LabelImages().LabelImage[4], Current), 0.2);
  EXPECT_EQ(Page->LabelImages().LabelImage[4].pixelColor(1, 1), QColor(Qt::red));

  // A label file written again is read again.
  Page->DeleteAll();
  AddBox(*Page, 0, 0, 99.1L, 38.1L, clBlue);
  WriteLabelFile(*Page, 4);
  Page->LabelImages().LabelToLabelImage(4, false);
  EXPECT_EQ(CentreOf(Page->LabelImages().LabelImage[4]), QColor(Qt::blue));

  // A damaged file gives the label without objects and stops nothing.
  QFile Damaged(Page->Page().LabelFiles().LabelTempFileName(6));
  ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
  Damaged.write(QByteArray::fromHex("AE0104FFFFFF7F"));
  Damaged.close();
  Page->Page().MarkLabelContent(6, true);
  Page->LabelImages().AllLabelToLabelImage();
  EXPECT_EQ(Page->LabelImages().LabelImage[6].size(), Current.size());
  // The red comes from label 0's file, which still holds the full-size box. The surface is blue by
  // now, so the damaged label was drawn from the files and got its master in spite of the damage.
  EXPECT_EQ(CentreOf(Page->LabelImages().LabelImage[6]), QColor(Qt::red));
}

// Three picture shapes: the first's picture exists, the second's is
// missing, the third's name leads out of the picture folder.
TKXSheetInfo PictureShapes()
{
  TKXSheetInfo Info;
  Info.LabelName = QStringLiteral("Mixed");
  Info.LabelStyle = TKXSheetStyle::stFree;
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.SheetColor = 0x00FF00;
  Info.LabelColor = 0xC0C0FF;
  Info.MixLBLCnt = 4;
  TKXMixLBLInfo& M = Info.MixLBLInfo;
  M.Style = QStringLiteral("4/4/4/4/");
  // The fourth left edge is not a number. Such a shape has no place on the sheet, and label 4 is
  // expected to stay without an image.
  M.Left = QStringLiteral("10/70/130/melong/");
  M.Top = QStringLiteral("10/10/10/10/");
  M.Width = QStringLiteral("50/50/50/50/");
  M.Height = QStringLiteral("30/30/30/30/");
  M.ImageName = QStringLiteral("blue.png/missing.png/../outside.png/blue.png/");
  return Info;
}

TEST(LabelImages, MixedShapesShowTheirOwnPictureOrTheSheetColour)
{
  QTemporaryDir Temp;
  QDir(Temp.path()).mkdir(QStringLiteral("pictures"));
  QImage Blue(20, 12, QImage::Format_RGB32);
  Blue.fill(Qt::blue);
  ASSERT_TRUE(Blue.save(Temp.filePath(QStringLiteral("pictures/blue.png"))));
  // This picture lies beside the picture folder, not in it, and is blue as well: if label 3 took
  // it, its centre would be blue instead of the sheet's green.
  ASSERT_TRUE(Blue.save(Temp.filePath(QStringLiteral("outside.png"))));
  TKXSheetInfo Info = PictureShapes();
  Info.ImagePath = Temp.filePath(QStringLiteral("pictures"));
  const auto Page = StockPage(Info, Temp);
  Page->Page().UseStockPicturesIn(Info.ImagePath);
  // One pixel per millimetre, since 210 / 210 and 297 / 297 agree, so a 50 x 30 mm shape gives an
  // image of 50 x 30 pixels.
  Page->LabelImages().SetPreviewLabelSheetSize(210, 297);
  for (int Label = 1; Label <= 4; ++Label)
    Page->Page().MarkLabelContent(Label, true);
  Page->LabelImages().CurrentLabelToLabelImage();
  EXPECT_EQ(CentreOf(Page->LabelImages().LabelImage[1]), QColor(Qt::blue));
  EXPECT_EQ(Page->LabelImages().LabelImage[1].size(), QSize(50, 30));

  Page->Page().SetCurrentLabel(2);
  Page->SetMixLblNo(2);
  Page->LabelImages().CurrentLabelToLabelImage();
  EXPECT_EQ(CentreOf(Page->LabelImages().LabelImage[2]), QColor(Qt::green));
  Page->LabelImages().LabelToLabelImage(3, false);
  EXPECT_EQ(CentreOf(Page->LabelImages().LabelImage[3]), QColor(Qt::green));
  Page->LabelImages().LabelToLabelImage(4, false);
  EXPECT_TRUE(Page->LabelImages().LabelImage[4].isNull());
  // The label pictures never become the outline's own.
  EXPECT_TRUE(Page->Sheet().Picture_P().isNull());

  // The strip shows a shape without content by its picture, a missing one by the label colour.
  for (int LabelNo : {1, 2})
    Page->Page().MarkLabelContent(LabelNo, false);
  TKXPvLabel Strip;
  Strip.resize(213, 300);
  Strip.SetDesigner(Page.get());
  Strip.SyncFromDesigner();
  const QImage Shown = Strip.grab().toImage();
  // The strip shows the sheet at about one pixel per millimetre. Shape 1 runs from 10 to 60 mm
  // across and 10 to 40 down, so its middle is near (35, 25); shape 2 starts at 70, which puts its
  // middle near (95, 25).
  EXPECT_EQ(Shown.pixelColor(35, 25), QColor(Qt::blue));
  EXPECT_EQ(Shown.pixelColor(95, 25), TColorToQColor(Info.LabelColor));
}

TEST(LabelThumbnailStrip, LabelImagesLieOnTheirLabelsWithTheMarks)
{
  TKXDesigner Page;
  ChangeStock(Page.Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo = DefaultPreviewSheet(); });
  Page.Sheet().SetVisible(true);
  QImage Green(99, 34, QImage::Format_RGB32);
  Green.fill(Qt::green);
  Page.LabelImages().LabelImage[3] = Green;
  Page.Page().MarkLabelContent(3, true);
  // Label 4 lost its content: its stale image is never shown.
  Page.LabelImages().LabelImage[4] = Green;
  Page.Page().SetCurrentLabel(0);
  TKXPvLabel Strip;
  Strip.resize(213, 300);
  Strip.SetDesigner(&Page);
  Strip.SyncFromDesigner();
  QImage Mark(6, 6, QImage::Format_RGB32);
  Mark.fill(Qt::magenta);
  Strip.SetContentImage(Mark);

  QImage Shown = Strip.grab().toImage();
  EXPECT_EQ(Shown.pixelColor(50, 65), QColor(Qt::green));
  EXPECT_NE(Shown.pixelColor(150, 65), QColor(Qt::green));
  EXPECT_EQ(Shown.pixelColor(7, 50), QColor(Qt::magenta));
  // The master layer is edited: one red frame around all labels.
  EXPECT_EQ(Shown.pixelColor(5, 150), QColor(Qt::red));

  // Label 3 keeps its image and its flag; the switch alone must take the green away.
  Strip.SetShowLabelImage(false);
  Shown = Strip.grab().toImage();
  EXPECT_NE(Shown.pixelColor(50, 65), QColor(Qt::green));
}

} // namespace
