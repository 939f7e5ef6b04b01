/*
 * Paints label pages of several shapes, holes, zooms and scroll positions into images and compares
 * them with stored reference pictures. Each case builds a fresh designer that is never shown,
 * gives it a sheet and one coloured box, and paints the client area straight into an image. When
 * VM_WRITE_REFERENCES is set, the new image is written over the reference before the comparison
 * reads it back, so such a run renews the references instead of testing against them.
 */
#include "BoxObject.h"
#include "PageSupport.h"
#include "ReferenceImages.h"
#include "designer/view/KXDesigner.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TRenderCase {
  // Also names the reference picture, designer/<Name>.png in the test data, so renaming a case
  // means renaming its file.
  const char* Name;
  TKXSheetStyle Style;
  TKXHoleStyle Hole;
  long double RoundMM;
  int Zoom;
  QPoint Scroll;
};

// A picture stock's picture: a blue frame around a yellow field.
QString MakeStockPicture(const QTemporaryDir& Folder)
{
  QImage Picture(120, 80, QImage::Format_RGB32);
  Picture.fill(QColor(250, 220, 60));
  QPainter Painter(&Picture);
  Painter.setPen(QPen(QColor(30, 60, 200), 8));
  Painter.drawRect(4, 4, 112, 72);
  Painter.end();
  Picture.save(Folder.filePath("stock.png"));
  // Only the bare file name is returned, because the page is told the folder separately through
  // UseStockPicturesIn.
  return "stock.png";
}

QImage Render(const TRenderCase& Case, const QTemporaryDir& Folder)
{
  TKXDesigner Designer;
  Designer.SetPixelsPerInch(96);
  Designer.resize(400, 300);
  Designer.Page().FollowStoredOrientation();
  Designer.Page().UseStockPicturesIn(Folder.path());
  TKXSheetInfo Info;
  Info.LabelName = Case.Name;
  Info.SheetWidth = 70;
  Info.SheetHeight = 45;
  Info.LabelRows = 1;
  Info.LabelCols = 1;
  Info.LabelStyle = Case.Style;
  Info.RoundWidth = Info.RoundHeight = Case.RoundMM;
  Info.HoleStyle = Case.Hole;
  Info.HoleLeft = 50;
  Info.HoleTop = 15;
  Info.HoleWidth = 12;
  Info.HoleHeight = 12;
  Info.HoleRoundWidth = Info.HoleRoundHeight = 2;
  if (Case.Style == TKXSheetStyle::stImage)
    Info.ImagePath = MakeStockPicture(Folder);
  EXPECT_EQ(TakeSheet(Designer.Page(), Info), QString());
  Designer.Sheet().SetBrush({0xF0FFF0, bsSolid});

  auto* Box = static_cast<TBoxObject*>(Designer.AdoptObject(std::make_unique<TBoxObject>(Designer.Page())));
  Box->SetObjectBounds(8, 8, 30, 12);
  Box->SetBrush({0x4080FF, bsSolid});
  Box->SetPen({clNavy, psSolid, TPenMode::pmCopy, 1});
  Box->SetPenWidth(0.5L);

  // The zoom comes before the scrolling because a scroll bar clamps its value to the current
  // range. At 100 % the 70 mm sheet is about 265 pixels wide and fits the 400 pixel window; at 250
  // % it is about 661.
  Designer.SetZoom(Case.Zoom);
  Designer.horizontalScrollBar()->setValue(Case.Scroll.x());
  Designer.verticalScrollBar()->setValue(Case.Scroll.y());
  // A new QImage holds undefined pixels, so a repeatable result relies on PaintClientArea covering
  // the whole rectangle.
  QImage Page(Designer.viewport()->size(), QImage::Format_RGB32);
  QPainter Painter(&Page);
  Designer.PaintClientArea(Painter, Page.rect());
  return Page;
}

TEST(DesignerRender, PagesMatchTheirReferenceImages)
{
  const TRenderCase Cases[] = {
      {"rectangle_hole_100", TKXSheetStyle::stRectangle, TKXHoleStyle::hsEllipse, 0, 100, {0, 0}},
      {"rounded_hole_250_scrolled", TKXSheetStyle::stRectangle, TKXHoleStyle::hsRectangle, 4, 250, {120, 60}},
      {"ellipse_100", TKXSheetStyle::stEllipse, TKXHoleStyle::hsNone, 0, 100, {0, 0}},
      {"ellipse_hole_250_scrolled", TKXSheetStyle::stEllipse, TKXHoleStyle::hsEllipse, 0, 250, {200, 100}},
      {"picture_hole_100", TKXSheetStyle::stImage, TKXHoleStyle::hsEllipse, 0, 100, {0, 0}},
      {"picture_250_scrolled", TKXSheetStyle::stImage, TKXHoleStyle::hsNone, 0, 250, {150, 80}},
  };
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const bool WriteReferences = qEnvironmentVariableIsSet("VM_WRITE_REFERENCES");
  for (const TRenderCase& Case : Cases) {
    const QImage Page = Render(Case, Folder);
    const QString Reference = TestDataPath(QStringLiteral("designer/%1.png").arg(Case.Name));
    if (WriteReferences)
      Page.save(Reference);
    const QImage Expected(Reference);
    ASSERT_FALSE(Expected.isNull()) << Reference.toStdString();
    // The limit is a share of the image: at 400 by 300 pixels, 0.002 would be 240 pixels.
    EXPECT_LT(DifferingShare(Page, Expected.convertToFormat(QImage::Format_RGB32)), 0.002) << Case.Name;
  }
}

} // namespace
