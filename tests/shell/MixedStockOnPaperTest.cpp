#include "MainWindowPage.h"

#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDSheet.h"
#include "platform/Units.h"
#include "shell/uPrnPreview.h"
#include "support/Oracles.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>

#include <cmath>
#include <vector>

namespace {

// One view of the page: which shape of the stock is current, the zoom the
// slider is set to and the scroll position asked of the scroll bars.
struct TView {
  const char* Name;
  int Shape;
  int Zoom;
  QPoint Scroll;
};

// Inked pixels of a picture: on screen everything but the desk and the
// label's shadow, on paper everything printed.
QImage InkMask(const QImage& Image, const QColor& Desk, const QColor& Shadow)
{
  QImage Mask(Image.size(), QImage::Format_Grayscale8);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QColor C = Image.pixelColor(X, Y);
      const bool Empty = C == Desk || C == Shadow || C.lightness() > 250;
      Mask.setPixelColor(X, Y, Empty ? Qt::white : Qt::black);
    }
  return Mask;
}

QImage PaperMask(const QImage& Image)
{
  QImage Mask(Image.size(), QImage::Format_Grayscale8);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      Mask.setPixelColor(X, Y, qGray(Image.pixel(X, Y)) < 128 ? Qt::black : Qt::white);
  return Mask;
}

// The box of the black pixels of a mask.
QRect InkedBox(const QImage& Mask)
{
  QRect Box;
  for (int Y = 0; Y < Mask.height(); ++Y)
    for (int X = 0; X < Mask.width(); ++X)
      if (qGray(Mask.pixel(X, Y)) < 128)
        Box |= QRect(X, Y, 1, 1);
  return Box;
}

// Pixels where one mask is inked and the other is not, as a share of the inked area.
double DifferingShareOfInk(const QImage& A, const QImage& B)
{
  int Inked = 0;
  int Differing = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) {
      const bool InA = qGray(A.pixel(X, Y)) < 128;
      const bool InB = qGray(B.pixel(X, Y)) < 128;
      Inked += InA || InB ? 1 : 0;
      Differing += InA != InB ? 1 : 0;
    }
  return Inked == 0 ? 1.0 : static_cast<double>(Differing) / Inked;
}

// The main window on the mixed stock of the catalogue: what its page shows of each shape, at each zoom and scroll, is
// what paper gets.
class MixedStockOnPaper : public TMainWindowPage {
protected:
  void StartOnTheMixedStock() { StartOnChosenStock("Quorvel", "Mixed sheets", "QV-MIX3"); }

  // A black rectangle from the ribbon, made larger than the label, so that
  // what shows of it is the label's own outline and hole.
  void CoverShapeWithBlack()
  {
    Window->Action("btnRect")->trigger();
    ASSERT_GE(Page()->ObjectCount(), 1);
    TKXGraphic* Box = Page()->Objects().back().get();
    const TKXSheet& Label = Page()->Sheet();
    Box->SetObjectBounds(-5, -5, Label.WidthMM() + 10, Label.HeightMM() + 10);
    Box->SetBrush({clBlack, bsSolid});
    // The grab handles are no ink.
    Page()->UnselectAll();
    Page()->viewport()->update();
  }

  // Each test writes into its own folder: the tests run side by side and would
  // otherwise print over each other's sheet.
  static QString OutputFolder()
  {
    return QStringLiteral(VM_TEST_OUTPUT_DIR "/mixed-stock-paper/") +
           QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // Prints the sheet to a PDF through the print window, clipped to the labels'
  // outlines and holes as the page shows them, without the label layout lines.
  QString PrintSheet()
  {
    const QString File = OutputFolder() + QStringLiteral("/mixed.pdf");
    EXPECT_TRUE(PrintToPdf(File, [](TfrmPrnPreview& Print) {
      Print.cbPrnLine->setChecked(false);
      Print.cbClipping->setChecked(true);
      Print.cbClipInner->setChecked(true);
      Print.cbClipOuter->setChecked(true);
    }));
    return File;
  }

  // A point of the current label, in millimetres from its corner, in the page's pixels.
  QPoint Spot(QPointF OnLabelMM, int Zoom) const
  {
    const TKXSheet& Label = Page()->Sheet();
    return {Page()->MM2PixelAtZoom(Zoom, Label.LeftMM() + static_cast<long double>(OnLabelMM.x())) -
                Page()->horizontalScrollBar()->value(),
            Page()->MM2PixelAtZoom(Zoom, Label.TopMM() + static_cast<long double>(OnLabelMM.y())) -
                Page()->verticalScrollBar()->value()};
  }

  // The printed sheet at a resolution, placed so that the label's corner falls
  // where the page should show it: its millimetres at the zoom, less the scroll.
  QImage PaperAsShown(const QString& Pdf, int Zoom, QSize Size, QPointF LabelOnSheetMM) const
  {
    const double Ppi = static_cast<double>(ZoomedPpi(Page()->PixelsPerInch(), Zoom));
    const QImage Sheet = PdfPageImage(Pdf, Ppi);
    EXPECT_FALSE(Sheet.isNull());
    const TKXSheet& Label = Page()->Sheet();
    const QPoint ShownCorner(Page()->MM2PixelAtZoom(Zoom, Label.LeftMM()) - Page()->horizontalScrollBar()->value(),
                             Page()->MM2PixelAtZoom(Zoom, Label.TopMM()) - Page()->verticalScrollBar()->value());
    const QPointF PrintedCorner = LabelOnSheetMM * (Ppi / 25.4);
    QImage Paper(Size, QImage::Format_RGB32);
    Paper.fill(Qt::white);
    QPainter Painter(&Paper);
    Painter.drawImage(QPointF(ShownCorner) - PrintedCorner, Sheet);
    return Paper;
  }

  // Covers shapes 1 and 3 with black, prints the sheet, and compares each view
  // of the page with the printed sheet placed where the view shows the label.
  void ExpectViewsAsPrinted(const std::vector<TView>& Views)
  {
    StartOnTheMixedStock();
    const QString Folder = OutputFolder();
    QDir().mkpath(Folder);
    for (int Shape : {1, 3}) {
      ShowMixedShape(Shape);
      CoverShapeWithBlack();
    }
    const QString Pdf = PrintSheet();
    const TKXMixLBLInfo& Shapes = Page()->Page().Stock().SheetInfo.MixLBLInfo;
    for (const TView& View : Views) {
      SCOPED_TRACE(View.Name);
      ShowMixedShape(View.Shape);
      Window->findChild<QSlider*>("ZoomBar")->setValue(View.Zoom);
      ASSERT_EQ(Page()->Zoom(), View.Zoom);
      Page()->horizontalScrollBar()->setValue(View.Scroll.x());
      Page()->verticalScrollBar()->setValue(View.Scroll.y());
      // Scrolled views are only worth their name when the page did scroll.
      if (!View.Scroll.isNull()) {
        EXPECT_GT(Page()->horizontalScrollBar()->value() + Page()->verticalScrollBar()->value(), 0);
      }
      QCoreApplication::processEvents();
      const QImage Screen = Page()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QPointF Corner(static_cast<double>(MixLength(MixListItem(Shapes.Left, View.Shape))),
                           static_cast<double>(MixLength(MixListItem(Shapes.Top, View.Shape))));
      const QImage Paper = PaperAsShown(Pdf, View.Zoom, Screen.size(), Corner);

      // The page shows the current shape alone; paper has its neighbours too.
      const TKXSheet& Label = Page()->Sheet();
      const QPointF FarCorner(static_cast<double>(Label.WidthMM()) + 4, static_cast<double>(Label.HeightMM()) + 4);
      const QRect Around = QRect(Spot({-4, -4}, View.Zoom), Spot(FarCorner, View.Zoom)) & Screen.rect();
      const QImage Shown =
          InkMask(Screen.copy(Around), TColorToQColor(Page()->Color()), TColorToQColor(Page()->Sheet().ShadowColor()));
      const QImage Printed = PaperMask(Paper.copy(Around));
      Screen.save(Folder + QStringLiteral("/%1_screen.png").arg(View.Name));
      Paper.save(Folder + QStringLiteral("/%1_paper.png").arg(View.Name));
      const QRect ShownBox = InkedBox(Shown);
      const QRect PrintedBox = InkedBox(Printed);
      ASSERT_FALSE(PrintedBox.isEmpty());
      EXPECT_NEAR(ShownBox.left(), PrintedBox.left(), 1);
      EXPECT_NEAR(ShownBox.top(), PrintedBox.top(), 1);
      EXPECT_NEAR(ShownBox.right(), PrintedBox.right(), 1);
      EXPECT_NEAR(ShownBox.bottom(), PrintedBox.bottom(), 1);
      EXPECT_LT(DifferingShareOfInk(Shown, Printed), 0.01);
      if (View.Shape == 3) {
        // The round shape is a disc with a round hole: empty near its box's
        // corner and in its middle, inked between.
        const struct {
          QPointF OnShapeMM;
          bool Inked;
        } Points[] = {{{6, 6}, false}, {{50, 10}, true}, {{50, 50}, false}, {{30, 50}, true}};
        for (const auto& Point : Points) {
          const QPoint At = Spot(Point.OnShapeMM, View.Zoom) - Around.topLeft();
          if (!Shown.rect().contains(At))
            continue;
          EXPECT_EQ(qGray(Shown.pixel(At)) < 128, Point.Inked) << Point.OnShapeMM.x() << "," << Point.OnShapeMM.y();
          EXPECT_EQ(qGray(Printed.pixel(At)) < 128, Point.Inked) << Point.OnShapeMM.x() << "," << Point.OnShapeMM.y();
        }
      }
    }
    Page()->SetModified(false);
  }
};

TEST_F(MixedStockOnPaper, TheAddressShapesShowAsPrintedAtEveryZoomAndScroll)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  ExpectViewsAsPrinted(
      {{"address_100", 1, 100, {0, 0}}, {"address_137", 1, 137, {0, 0}}, {"address_250_scrolled", 1, 250, {150, 120}}});
}

// Reached from an address shape, so the round shape's taller outline is
// centred anew while its own objects come in: they stay on it when the
// page later resizes for its scroll bars.
TEST_F(MixedStockOnPaper, TheRoundShapeShowsAsPrintedAtEveryZoomAndScroll)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  ExpectViewsAsPrinted({{"round_100", 3, 100, {0, 0}},
                        {"round_137_scrolled", 3, 137, {40, 60}},
                        {"round_250_scrolled", 3, 250, {150, 120}}});
}

} // namespace
