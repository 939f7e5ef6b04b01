#pragma once

#include "PageSupport.h"
#include "ReferenceImages.h"
#include "designer/KXDesigner.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

// A page of one label, shown on screen and printed to paper on one pixel
// grid, so that the two can be compared pixel for pixel.
class TScreenAndPaper {
public:
  TScreenAndPaper(const QString& Name, long double WidthMM, long double HeightMM)
      : LabelWidthMM(WidthMM), LabelHeightMM(HeightMM)
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(760, 500);
    Designer.show();
    Shown = ShowSingleLabel(Designer, Name, WidthMM, HeightMM);
    Left = Designer.Sheet().LeftMM();
    Top = Designer.Sheet().TopMM();
  }

  // Only the objects' ink on white: the outline and its guides are the screen's own.
  void HideOutline()
  {
    Designer.Sheet().SetVisible(false);
    Designer.SetColor(clWhite);
  }

  // The visible page at a zoom, scrolled to Scroll.
  QImage Screen(int Zoom, QPoint Scroll)
  {
    Designer.SetZoom(Zoom);
    Designer.horizontalScrollBar()->setValue(Scroll.x());
    Designer.verticalScrollBar()->setValue(Scroll.y());
    QImage Page(Designer.viewport()->size(), QImage::Format_RGB32);
    QPainter Painter(&Page);
    Designer.PaintClientArea(Painter, Page.rect());
    return Page;
  }

  QPoint Scroll() const { return {Designer.horizontalScrollBar()->value(), Designer.verticalScrollBar()->value()}; }

  // The page printed at Ppi: the label recorded where the page has it, so that
  // paper and screen share one pixel grid, and drawn from Area's corner.
  QImage Paper(double Ppi, QRect Area)
  {
    TKXPPreview Preview;
    Preview.Header().SetVisible(false);
    Preview.Footer().SetVisible(false);
    Preview.SetPageSize(Left + LabelWidthMM + 30, Top + LabelHeightMM + 35, KXPMillimeters);
    Designer.Page().PrintLabel(Preview, Left, Top);
    QImage Image(Area.size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Preview.ActivePage().Render(Painter, Ppi, Area.topLeft(), true);
    return Image;
  }

  // The label's area in an image whose origin lies at Origin on the page's pixel grid.
  QRect LabelArea(double Ppi, QPoint Origin) const
  {
    return QRect(MMToPixels(Left, Ppi) - Origin.x(), MMToPixels(Top, Ppi) - Origin.y(), MMToPixels(LabelWidthMM, Ppi),
                 MMToPixels(LabelHeightMM, Ppi));
  }

  TKXDesigner Designer;
  long double LabelWidthMM;
  long double LabelHeightMM;
  long double Left = 0;
  long double Top = 0;
  bool Shown = false;
};

// Leaves an image in the tests' output folder for a person to look at.
inline void SaveForALook(const QImage& Image, const QString& Name)
{
  const QString Folder = QStringLiteral(VM_TEST_OUTPUT_DIR "/screen-and-paper");
  QDir().mkpath(Folder);
  Image.save(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
}

// The label seen at zoom 100, 400 (scrolled) and 137 (scrolled a little)
// against paper at the same resolution, leaving both for a look under Name.
// ScreenOnly paints over what only the screen shows, the label's corner
// lying at Origin in the image.
inline void ExpectScreenMatchesPaper(TScreenAndPaper& Page, const QString& Name,
                                     const std::function<void(QImage& Shown, QPoint Origin)>& ScreenOnly = {})
{
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {300, 200}}, {137, {40, 20}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    const double Ppi = static_cast<double>(ZoomedPpi(96, Case.Zoom));
    const QImage Screen = Page.Screen(Case.Zoom, Case.Scroll);
    const QRect Visible = Page.LabelArea(Ppi, Page.Scroll()).intersected(Screen.rect());
    ASSERT_FALSE(Visible.isEmpty());
    QImage Shown = Screen.copy(Visible);
    if (ScreenOnly)
      ScreenOnly(Shown, -Visible.topLeft());
    const QImage Paper = Page.Paper(Ppi, Visible.translated(Page.Scroll()));
    SaveForALook(Shown, QStringLiteral("%1_screen_%2").arg(Name).arg(Case.Zoom));
    SaveForALook(Paper, QStringLiteral("%1_paper_%2").arg(Name).arg(Case.Zoom));
    EXPECT_LT(DifferingShare(Shown, Paper), 0.002);
  }
}
