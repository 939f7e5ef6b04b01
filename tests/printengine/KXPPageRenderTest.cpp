/*
 * Draws recorded pages into images or prints them to PDF, and checks pixels, positions, extracted
 * text and token expansion. The recording helpers fill a preview's canvas in millimetres; the
 * on-screen tests then have the active page drawn at a chosen resolution. The PDF tests share a
 * fixture that ties a preview to a PDF printer in a temporary folder, and the written file is read
 * back through pdftoppm or pdftotext. Drawing has to be recorded before the page is drawn or
 * printed, and expected pixel positions are millimetres / 25.4 * dpi.
 */
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPTextMetrics.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Default clip info, handed to the canvas calls that need clip arguments when a test wants no
// particular clipping.
const TKXPClipInfo none;

// An 8 x 8 bitmap of alternating white and green pixels, starting white at the top left. Stretched
// over 20 x 15 mm, a shift or a wrong scale changes many pixels, which a plain colour would hide.
TKXPPicture Checkerboard()
{
  QImage image(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 128, 0) : qRgb(255, 255, 255));
  return TKXPPicture{gtBitmap, image, nullptr};
}

// The canvas of a page of the size given without header and footer, its text
// in Size points over no background.
TKXPCanvas& PlainPage(TKXPPreview& Preview, long double WidthMM, long double HeightMM, int Size)
{
  Preview.SetPageSize(WidthMM, HeightMM, KXPMillimeters);
  Preview.Header().SetVisible(false);
  Preview.Footer().SetVisible(false);
  TKXPCanvas& canvas = Preview.Canvas();
  canvas.Font().Size = Size;
  canvas.Brush().Style = bsClear;
  return canvas;
}

// One printable of every kind on a 120 x 90 mm page.
void RecordEveryKind(TKXPPreview& Preview)
{
  TKXPCanvas& canvas = PlainPage(Preview, 120, 90, 10);
  canvas.TextOut(5, 3, "Text {PAGE}", KXPMillimeters);
  canvas.TextBox(5, 10, 40, 30, "A text box whose words wrap onto several lines", taCenter, tlTop, true, true, true, 1,
                 0.5L, KXPMillimeters, none, none, kxpfsNone);
  canvas.Font().Color = clNavy;
  canvas.Font().Style = TFontStyles().With(fsBold);
  canvas.WordArt(45, 3, 80, 20, "Turned", wtLine, 20, 0, adCW, true, clSilver, 315, 0.6L, false, clGray, 1,
                 KXPMillimeters, none, none);
  canvas.WordArt(82, 3, 115, 36, "ARCHED TEXT", wtArc, 0, 0, adCW, false, clGray, 0, 0, false, clGray, 1,
                 KXPMillimeters, none, none);
  canvas.Pen().Color = clMaroon;
  canvas.PenWidth = 0.4L;
  const TArrowStyle heads[] = {asNone, asArrow, asSolidArrow, asSolidArrow2, asDiamond, asEllipse};
  // Six arrows 4 mm apart, from y = 35 to y = 55, one for each end style; the start of each stays
  // bare.
  for (int i = 0; i < 6; ++i)
    canvas.Arrow(5, 35 + 4 * i, 35, 35 + 4 * i, KXPMillimeters, asNone, 0, heads[i], 2.5L, ldLTRB, none, none);
  canvas.Pen().Color = clBlack;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = clYellow;
  canvas.Ellipse(40, 35, 55, 50, KXPMillimeters, 0);
  canvas.Rectangle(58, 35, 73, 50, KXPMillimeters);
  canvas.RoundRect(76, 35, 91, 50, 4, 4, KXPMillimeters, 0);
  canvas.GradRect(94, 38, 115, 50, KXPMillimeters, clRed, clBlue, gdLeftToRight, 16, true, none, none);
  canvas.Brush().Color = clAqua;
  canvas.Polygon({{40, 55}, {55, 55}, {47.5L, 68}}, KXPMillimeters);
  TKXPTableList table;
  table.SetRowCount(3);
  table.SetColCount(3);
  table.GetRowItem(0)->BgTransparent = false;
  table.GetRowItem(0)->BgColor = clSilver;
  canvas.Brush().Style = bsClear;
  canvas.Table(58, 55, 88, 70, table, KXPMillimeters, none, none);
  canvas.StretchDraw(92, 55, 112, 70, Checkerboard(), KXPMillimeters, 0);
  canvas.ZipBarCode(5, 75, 75, 80, "1234567", clBlack, clWhite, false, none, none);
  // The sheet background: shown on screen, printed only when asked.
  canvas.Pen().Color = clGreen;
  // The last argument, 1, is what puts this outline in the sheet background; the rounded rectangle
  // above passes 0 and is ordinary content.
  canvas.RoundRect(1, 1, 119, 89, 3, 3, KXPMillimeters, 1);
}

// The share of pixels that differ clearly; font rasterisation may move a few.
double DifferingShare(const QImage& A, const QImage& B)
{
  // Images of different size count as wholly different, which fails any threshold below 1 and
  // keeps the loop from reading outside B.
  if (A.size() != B.size())
    return 1;
  int differing = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb a = A.pixel(x, y);
      const QRgb b = B.pixel(x, y);
      // The three channel differences are summed: 32 on each channel gives 96 and is still
      // accepted, while black against white gives 765.
      if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96)
        ++differing;
    }
  return static_cast<double>(differing) / (A.width() * A.height());
}

// Compares one page holding the whole set of printables with a stored image, so a change in how
// any of them is drawn shows up here if it touches enough pixels.
TEST(KXPPageRenderTest, EveryKindMatchesTheReferenceAt96Dpi)
{
  TKXPPreview preview;
  RecordEveryKind(preview);
  const QImage rendered = preview.ActivePage().Draw(96).convertToFormat(QImage::Format_RGB32);
  // 120 mm at 96 dpi is 453.5 pixels and 90 mm is 340.2, rounded to 454 and 340.
  ASSERT_EQ(rendered.size(), QSize(454, 340));
  const QString referencePath = TestDataPath("printengine/every_kind_96dpi.png");
  // With this variable set, to whatever value, the reference is overwritten by the present
  // rendering and the comparison below then runs against that new file. Look at the new image
  // before keeping it.
  if (qEnvironmentVariableIsSet("VM_WRITE_REFERENCES"))
    rendered.save(referencePath);
  const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull()) << referencePath.toStdString();
  // Of the 154360 pixels, at most 771 may differ clearly.
  EXPECT_LT(DifferingShare(rendered, reference), 0.005);
}

// No page size is set, so this pins the default: 210 x 297 mm at 96 dpi is 793.7 x 1122.5 pixels,
// rounded to 794 x 1123.
TEST(KXPPageRenderTest, EmptyA4PageHasThePageSizeAtTheResolution)
{
  TKXPPreview preview;
  preview.Header().SetVisible(false);
  preview.Footer().SetVisible(false);
  EXPECT_EQ(preview.ActivePage().Draw(96).size(), QSize(794, 1123));
}

// A picture is kept inside its label's outline whatever the print's clipping
// options, so one running past its label never covers the next label.
TEST(KXPPageRenderTest, APictureStaysInsideItsLabel)
{
  for (const bool ClippingOptions : {false, true}) {
    SCOPED_TRACE(ClippingOptions);
    TKXPPreview preview;
    TKXPCanvas& canvas = PlainPage(preview, 100, 50, 10);
    preview.ClippingEnabled = ClippingOptions;
    preview.ClippingOuter = false;
    // The label spans 10 to 40 mm both ways, while the picture below runs from 20 to 60 mm across
    // and 20 to 45 mm down. Unclipped it would cover all three points probed, so the two outside
    // the label prove the cut.
    const TKXPClipInfo Label{ctRectangle, 10, 10, 40, 40, 0, 0};
    QImage Red(40, 40, QImage::Format_RGB32);
    Red.fill(Qt::red);
    canvas.StretchDraw(20, 20, 60, 45, TKXPPicture{gtBitmap, Red, nullptr}, KXPMillimeters, Label, none, 0);
    const QImage Page = preview.ActivePage().Draw(96);
    // Converts millimetres to pixels at 96 dpi in whole numbers, 10 / 254 standing for 1 / 25.4:
    // 30 mm gives 28800 / 254 = 113. The colour must be pure red, so the points lie well away from
    // edges.
    const auto RedAt = [&Page](int XMM, int YMM) {
      return Page.pixel(XMM * 96 * 10 / 254, YMM * 96 * 10 / 254) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(RedAt(30, 30));
    EXPECT_FALSE(RedAt(50, 30)) << "past the label's right edge";
    EXPECT_FALSE(RedAt(30, 43)) << "below the label";
  }
}

// Bounds of the dark pixels found in an area; Box means something only when Found is true.
struct TDarkBox {
  QRect Box;
  bool Found = false;
};

// Scans Within, edges included, and grows the box around each pixel whose grey value is below 100.
// Within must lie inside the image, since pixels are read without a bounds check.
TDarkBox DarkBox(const QImage& Image, const QRect& Within)
{
  TDarkBox result;
  for (int y = Within.top(); y <= Within.bottom(); ++y)
    for (int x = Within.left(); x <= Within.right(); ++x)
      if (qGray(Image.pixel(x, y)) < 100) {
        result.Box = result.Found ? result.Box.united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        result.Found = true;
      }
  return result;
}

// A text box cuts each line at its own box: a box lower than its line shows
// only the line's top, one high enough shows the descenders as well.
TEST(KXPPageRenderTest, TextBoxCutsALineAtTheBoxBottom)
{
  constexpr double ppi = 300;
  // Draws the same 24 point line in a fresh preview, in a box from 5 mm down to BottomMM, and
  // returns the lowest dark row. The check inside is an EXPECT because gtest's ASSERT macros
  // cannot be used in a function that returns a value.
  const auto inkBottom = [](long double BottomMM) {
    TKXPPreview preview;
    PlainPage(preview, 60, 30, 24)
        .TextBox(5, 5, 55, BottomMM, "Jgpqy", taLeftJustify, tlTop, true, true, true, 1, 0, KXPMillimeters, none, none,
                 kxpfsNone);
    const QImage page = preview.ActivePage().Draw(ppi);
    const TDarkBox ink = DarkBox(page, page.rect());
    EXPECT_TRUE(ink.Found) << static_cast<double>(BottomMM);
    return ink.Box.bottom();
  };
  // 8 mm at 300 dpi is row 94. The 3 mm box is lower than the 24 point (8.5 mm) line, so its ink
  // must end above that row; in the 20 mm box the ink must reach past row 104.
  const int boxBottomPx = static_cast<int>(8 * ppi / 25.4);
  EXPECT_LT(inkBottom(8), boxBottomPx);
  EXPECT_GT(inkBottom(25), boxBottomPx + 10);
}

// Holds the folder, printer and preview of one PDF test, so the reference PdfPreview returns stays
// valid until the test ends.
class KXPPdfTest : public testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    REQUIRE_PROGRAM("pdftotext", "poppler-utils");
    ASSERT_TRUE(FFolder.isValid());
  }

  // A PDF printer at 600 dpi on a page of the preview's size with 5 mm
  // unprintable margins, so that positions must come from the paper's edge.
  TKXPPreview& PdfPreview(const QString& FileName, QSizeF PageMM)
  {
    FPrinter = PdfPrinter(FileName, PageMM);
    FPreview = std::make_unique<TKXPPreview>(FPrinter.get());
    FPreview->SetPageSize(PageMM.width(), PageMM.height(), KXPMillimeters);
    FPreview->Header().SetVisible(false);
    FPreview->Footer().SetVisible(false);
    return *FPreview;
  }

  // Sets up a Qt PDF printer writing FileName in the test's folder and hands it over to the
  // printer object returned, which the caller owns.
  std::unique_ptr<TKXPPrinter> PdfPrinter(const QString& FileName, QSizeF PageMM)
  {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(FFolder.filePath(FileName));
    device->setResolution(600);
    device->setPageSize(QPageSize(PageMM, QPageSize::Millimeter));
    device->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    return std::make_unique<TKXPPrinter>(std::move(device));
  }

  // Turns one page of a PDF, counted from 1, into an image. With -singlefile pdftoppm adds no page
  // number to the name, so the result is always raster.png and a later call overwrites it.
  QImage Rasterise(const QString& FileName, int Dpi, int Page = 1)
  {
    const QString prefix = FFolder.filePath("raster");
    QProcess::execute("pdftoppm", {"-r", QString::number(Dpi), "-f", QString::number(Page), "-l", QString::number(Page),
                                   "-singlefile", "-png", FFolder.filePath(FileName), prefix});
    return QImage(prefix + ".png");
  }

  // Members are destroyed in reverse order: the preview goes before the printer it was given a
  // plain pointer to, and the folder with its files goes last. Keep this order.
  QTemporaryDir FFolder;
  std::unique_ptr<TKXPPrinter> FPrinter;
  std::unique_ptr<TKXPPreview> FPreview;
};

TEST_F(KXPPdfTest, EveryKindPrintsAt600DpiWithPositionsFromThePaperEdge)
{
  TKXPPreview& preview = PdfPreview("every.pdf", QSizeF(120, 90));
  RecordEveryKind(preview);
  // RecordEveryKind ends with a clear brush and a green pen, so both are set again to make a solid
  // black probe at a known place.
  preview.Canvas().Brush().Color = clBlack;
  preview.Canvas().Brush().Style = bsSolid;
  preview.Canvas().Pen().Color = clBlack;
  preview.Canvas().Rectangle(100, 72, 110, 82, KXPMillimeters);
  preview.DirectPrint();

  const QImage page = Rasterise("every.pdf", 150);
  ASSERT_NEAR(page.width(), 120 / 25.4 * 150, 1);
  ASSERT_NEAR(page.height(), 90 / 25.4 * 150, 1);
  // The probe should span about 591 to 650 across and 425 to 484 down at 150 dpi. Measuring from
  // the 5 mm margin instead of the paper's edge would move it by some 30 pixels, far beyond the
  // tolerance of 2.
  const TDarkBox probe = DarkBox(page, QRect(585, 420, 80, 80));
  ASSERT_TRUE(probe.Found);
  EXPECT_NEAR(probe.Box.left(), 100 / 25.4 * 150, 2);
  EXPECT_NEAR(probe.Box.top(), 72 / 25.4 * 150, 2);
  EXPECT_NEAR(probe.Box.right(), 110 / 25.4 * 150, 2);
  EXPECT_NEAR(probe.Box.bottom(), 82 / 25.4 * 150, 2);
  // The green sheet outline stays off the paper.
  EXPECT_GT(qGray(page.pixel(6, 200)), 200);
}

// The counterpart of the check that the outline stays off the paper: with BackgroundPrint set, a
// filled background shape must be printed.
TEST_F(KXPPdfTest, BackgroundPrintPutsTheSheetOutlineOnPaper)
{
  TKXPPreview& preview = PdfPreview("background.pdf", QSizeF(60, 40));
  preview.BackgroundPrint = true;
  preview.Canvas().Brush().Color = clBlack;
  preview.Canvas().RoundRect(10, 10, 50, 30, 0, 0, KXPMillimeters, 1);
  preview.Print();
  const QImage page = Rasterise("background.pdf", 100);
  // Pixel (118, 78) at 100 dpi is about 30 mm across and 20 mm down, the middle of the shape.
  EXPECT_LT(qGray(page.pixel(118, 78)), 50);
}

TEST_F(KXPPdfTest, PagesAreWrittenInOrderForEveryCopy)
{
  TKXPPreview& preview = PdfPreview("copies.pdf", QSizeF(50, 30));
  preview.Canvas().Font().Size = 20;
  for (int page = 1; page <= 3; ++page) {
    // A new preview already has its first page, so a page is added only from the second one on.
    if (page > 1)
      preview.NewPage();
    preview.Canvas().TextOut(10, 10, "Page {PAGE} of {NUMPAGES}", KXPMillimeters);
  }
  preview.PrintCopies = 2;
  std::vector<int> progress;
  preview.OnPrintProgress = [&](int Printed, int Total) {
    progress.push_back(Printed);
    EXPECT_EQ(Total, 3);
  };
  preview.DirectPrint();
  // Six calls for two copies of three pages: the number reported starts at 2 and runs on through
  // the second copy, while the total stays at the 3 pages of one copy.
  EXPECT_EQ(progress, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  QProcess text;
  text.start("pdftotext", {"-layout", FFolder.filePath("copies.pdf"), "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString output = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  // simplified() turns line ends and page breaks into single spaces, so this one string shows that
  // the whole set is written before it starts again.
  EXPECT_EQ(output, "Page 1 of 3 Page 2 of 3 Page 3 of 3 Page 1 of 3 Page 2 of 3 Page 3 of 3");
}

// Repeated tokens are each replaced, while a lower-case name, an unknown name and a lone brace
// stay as typed. The time is checked by its form alone, as the clock moves on.
TEST(KXPTokenizeTest, TokensExpandAsOftenAsTheyOccur)
{
  TKXPPreview preview;
  preview.NewPage();
  preview.NewPage();
  const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
  const QString text = preview.Tokenize("{DATE}|{DATE} {PAGE}/{NUMPAGES} {page} {FOO} {", preview.GetPage(2));
  EXPECT_EQ(text, date + "|" + date + " 2/3 {page} {FOO} {");
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(preview.Tokenize("{TIME}", 1)).hasMatch());
}

TEST(KXPHeaderFooterTest, HeaderLineUnderTextFooterLineAboveAtDeviceWidth)
{
  TKXPPreview preview;
  preview.SetPageSize(60, 80, KXPMillimeters);
  preview.Header().SetCaption("Head {PAGE}");
  preview.Header().SetPen(TKXPPen{clBlack, psSolid, 2});
  preview.Footer().SetCaption("Foot");
  preview.Footer().SetAlignment(taRightJustify);
  for (int ppi : {96, 600}) {
    const QImage page = preview.ActivePage().Draw(ppi);
    const double scale = ppi / 25.4;
    // The column at half the page's width should miss the header text at the left and begin before
    // the footer text at the right, so dark pixels found there belong to the lines.
    const int middle = static_cast<int>(30 * scale);
    const int headerText = TKXPTextMetrics(preview.Header().Font(), ppi).TextHeight();
    const int headerLine = static_cast<int>(std::lround(20 * scale)) + headerText;
    const TDarkBox line = DarkBox(page, QRect(middle, headerLine - 20, 1, 40));
    ASSERT_TRUE(line.Found) << ppi;
    // The pen's width of 2 holds for 96 dpi and grows with the resolution: 2 * 600 / 96 = 12.5,
    // drawn as 12 rows.
    EXPECT_EQ(line.Box.height(), ppi == 600 ? 12 : 2) << ppi;
    // The footer's line lies one text height above 55 mm. The header's text height serves here
    // too, so both fonts must stay equally high.
    const int footerTop = static_cast<int>(std::lround(55 * scale)) - headerText;
    EXPECT_TRUE(DarkBox(page, QRect(middle, footerTop - 1, 1, 3)).Found) << ppi;
    // The footer's glyphs have the same size in millimetres at every resolution.
    const TDarkBox footer =
        DarkBox(page, QRect(middle, footerTop + static_cast<int>(scale / 2), static_cast<int>(15 * scale), headerText));
    ASSERT_TRUE(footer.Found);
    EXPECT_NEAR(footer.Box.height() / scale, 3.0, 0.6) << ppi;
  }
  // The height is in hundredths of a millimetre: 12 points are 12 * 2540 / 72 = 423, times 1.15
  // about 487, give or take 60.
  EXPECT_NEAR(preview.Header().Height().AsUnits(), 12 * 2540 / 72 * 1.15, 60);
}

} // namespace
