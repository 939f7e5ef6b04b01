#pragma once

#include "PageSupport.h"
#include "designer/view/KXDesigner.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline void SaveForALook(const QImage& Image, const QString& Name)
{
  const QString Folder = QStringLiteral(VM_TEST_OUTPUT_DIR "/screen-and-paper");
  QDir().mkpath(Folder);
  Image.save(Folder + QLatin1Char('/') + Name + QStringLiteral(".png"));
}

// A page of one label shown on the design surface at 96 pixels per inch,
// whose objects can be drawn on screen, in thumbnails and on paper and the
// three compared.
class TScreenAndPaperPage {
public:
  TScreenAndPaperPage(const QString& Name, long double WidthMM, long double HeightMM)
      : WidthMM(WidthMM), HeightMM(HeightMM)
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(760, 500);
    Designer.show();
    ShowSingleLabel(Designer, Name, WidthMM, HeightMM);
    Left = Designer.Sheet().LeftMM();
    Top = Designer.Sheet().TopMM();
  }

  // Only the objects' ink on white: the outline, its guides and the text
  // border marks are the screen's own.
  void HideOutline()
  {
    Designer.Sheet().SetVisible(false);
    Designer.SetTextBorder(false, 4, 0x808080);
    Designer.SetColor(clWhite);
  }

  template <typename T> T* Add(long double L, long double T_, long double W, long double H)
  {
    auto* Object = static_cast<T*>(Designer.AdoptObject(std::make_unique<T>(Designer.Page())));
    Object->SetObjectBounds(L, T_, W, H);
    return Object;
  }

  // The visible page at a zoom, scrolled to Scroll.
  QImage Screen(int Zoom, QPoint Scroll)
  {
    Designer.SetZoom(Zoom);
    Left = Designer.Sheet().LeftMM();
    Top = Designer.Sheet().TopMM();
    Designer.horizontalScrollBar()->setValue(Scroll.x());
    Designer.verticalScrollBar()->setValue(Scroll.y());
    const auto Painted = [this] {
      QImage Page(Designer.viewport()->size(), QImage::Format_RGB32);
      QPainter Painter(&Page);
      Designer.PaintClientArea(Painter, Page.rect());
      return Page;
    };
    const QImage Page = Painted();
    // A costly picture shows once it is drawn away from the window's thread.
    if (!Designer.DrawingPictures())
      return Page;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Designer.DrawingPictures(); }, 60000));
    return Painted();
  }

  // Where the visible part of the screen shows the label.
  QPoint ScrollPosition() const
  {
    return {Designer.horizontalScrollBar()->value(), Designer.verticalScrollBar()->value()};
  }

  // The label's thumbnail at Factor pixels per millimetre, object by object.
  QImage Thumbnail(long double Factor)
  {
    QImage Image(MMToPixels(WidthMM, PpiOfPixelsPerMM(Factor)), MMToPixels(HeightMM, PpiOfPixelsPerMM(Factor)),
                 QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    for (const auto& Object : Designer.Objects())
      Object->Draw(Painter, Factor);
    return Image;
  }

  // The page recorded for paper with the label where the page has it, so that
  // paper and screen share one pixel grid.
  void PrintOn(TKXPPreview& Preview)
  {
    Preview.Header().SetVisible(false);
    Preview.Footer().SetVisible(false);
    Preview.SetPageSize(Left + WidthMM + 30, Top + HeightMM + 35, KXPMillimeters);
    for (const auto& Object : Designer.Objects())
      Object->StartPrint();
    Designer.Page().PrintLabel(Preview, Left, Top);
  }

  // The printed page at Ppi, drawn from Area's corner.
  QImage Paper(double Ppi, QRect Area)
  {
    TKXPPreview Preview;
    PrintOn(Preview);
    QImage Image(Area.size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Preview.ActivePage().Render(Painter, Ppi, Area.topLeft(), true);
    return Image;
  }

  // The label's area in an image whose origin lies at Origin on the page's pixel grid.
  QRect LabelArea(double Ppi, QPoint Origin) const
  {
    return QRect(MMToPixels(Left, Ppi) - Origin.x(), MMToPixels(Top, Ppi) - Origin.y(), MMToPixels(WidthMM, Ppi),
                 MMToPixels(HeightMM, Ppi));
  }

  // The visible label at Zoom, scrolled to Scroll, and the same area of paper
  // at the zoomed resolution; both are kept for a person to look at.
  struct TViews {
    QImage Shown;
    QImage Paper;
  };
  TViews ScreenAndPaperAt(int Zoom, QPoint Scroll, const QString& Name)
  {
    const double Ppi = static_cast<double>(ZoomedPpi(96, Zoom));
    const QImage Page = Screen(Zoom, Scroll);
    const QPoint At = ScrollPosition();
    const QRect Visible = LabelArea(Ppi, At).intersected(Page.rect());
    TViews Views{Page.copy(Visible), Paper(Ppi, Visible.translated(At))};
    SaveForALook(Views.Shown, QStringLiteral("%1_screen_%2").arg(Name).arg(Zoom));
    SaveForALook(Views.Paper, QStringLiteral("%1_paper_%2").arg(Name).arg(Zoom));
    return Views;
  }

  // The label's thumbnail at Factor pixels per millimetre and the same area
  // of paper at that resolution; the thumbnail is kept for a person to look at.
  TViews ThumbnailAndPaper(long double Factor, const QString& Name)
  {
    const double Ppi = static_cast<double>(PpiOfPixelsPerMM(Factor));
    const QImage Shown = Thumbnail(Factor);
    SaveForALook(Shown, QStringLiteral("%1_thumbnail_%2").arg(Name).arg(static_cast<double>(Factor)));
    return {Shown, Paper(Ppi, QRect(QPoint(MMToPixels(Left, Ppi), MMToPixels(Top, Ppi)), Shown.size()))};
  }

  // The page printed into a 600 dpi PDF File whose paper starts at the page's corner.
  void PrintPdf(const QString& File)
  {
    auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Device->setOutputFormat(QPrinter::PdfFormat);
    Device->setOutputFileName(File);
    Device->setResolution(600);
    Device->setPageSize(
        QPageSize(QSizeF(static_cast<double>(Left + WidthMM + 30), static_cast<double>(Top + HeightMM + 35)),
                  QPageSize::Millimeter));
    Device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    TKXPPrinter Printer(std::move(Device));
    TKXPPreview Preview(&Printer);
    PrintOn(Preview);
    Preview.DirectPrint();
  }

  // The page printed into a 600 dpi PDF as pdftoppm draws it at Ppi, kept
  // for a person to look at under Name; null when it cannot be drawn.
  QImage PdfImage(double Ppi, const QString& Name)
  {
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("page.pdf"));
    PrintPdf(File);
    const QImage Image = PdfPageImage(File, Ppi);
    SaveForALook(Image, Name);
    return Image;
  }

  // The page printed into a 600 dpi PDF as pdftotext reads it back, blanks
  // simplified; empty when the PDF could not be read.
  QString PdfText()
  {
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("page.pdf"));
    PrintPdf(File);
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
    if (!Text.waitForFinished())
      return {};
    return QString::fromUtf8(Text.readAllStandardOutput()).simplified();
  }

  TKXDesigner Designer;
  long double WidthMM = 0;
  long double HeightMM = 0;
  long double Left = 0;
  long double Top = 0;
};
