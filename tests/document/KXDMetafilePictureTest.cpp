#include "FakeSurface.h"

#include "document/KXDImage.h"
#include "platform/PictureLoader.h"
#include "printengine/KXPPreview.h"
#include "support/EmfFiles.h"
#include "support/NoTokens.h"
#include "support/Oracles.h"
#include "support/WmfFiles.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace WmfFiles;

// A placeable metafile of 100 × 50 pixels: its left half green, its right
// half blue, drawn without an outline.
QByteArray GreenAndBlue()
{
  TWmfBuilder Builder;
  Builder.CreatePen(5, 0, 0)
      .CreateBrush(0, ColorRef(0, 160, 0))
      .CreateBrush(0, ColorRef(0, 0, 255))
      .Select(0)
      .Select(1)
      .Rectangle(0, 0, 50, 50)
      .Select(2)
      .Rectangle(50, 0, 100, 50);
  return Builder.Placeable(QRect(0, 0, 100, 50), 96);
}

// The same drawing as an enhanced metafile.
QByteArray EnhancedGreenAndBlue()
{
  EmfFiles::TEmfBuilder Builder;
  Builder.Select(0x80000008)
      .CreateBrush(1, 0, ColorRef(0, 160, 0))
      .CreateBrush(2, 0, ColorRef(0, 0, 255))
      .Select(1)
      .Rectangle(0, 0, 50, 50)
      .Select(2)
      .Rectangle(50, 0, 100, 50);
  return Builder.File(QRect(0, 0, EmfFiles::FrameOf100Pixels, EmfFiles::FrameOf100Pixels / 2));
}

// A page of Size pixels that says it has Ppi dots per inch, as a printer does.
QImage Drawn(const TKXPBaseObject& Printed, double Ppi, QSize Size)
{
  QImage Page(Size, QImage::Format_ARGB32_Premultiplied);
  Page.setDotsPerMeterX(qRound(Ppi / 0.0254));
  Page.setDotsPerMeterY(qRound(Ppi / 0.0254));
  Page.fill(Qt::white);
  QPainter Painter(&Page);
  Printed.Draw(Painter, Ppi, QPoint(0, 0), TNoTokens());
  return Page;
}

// The picture of Bytes in a box of 20 × 10 mm, recorded into Preview.
const TKXPBaseObject* PrintedPicture(TKXPPreview& Preview, const QByteArray& Bytes)
{
  TFakeSurface Surface;
  TKXImage Image(Surface);
  Image.SetPicture(DecodePicture(Bytes));
  Image.SetObjectBounds(35, 42.5L, 20, 10);
  EXPECT_FALSE(Image.ShowsPlaceholder());
  Image.Print(Preview, 10, 15, 0, 0);
  return Preview.Canvas().LastObject();
}

// A metafile picture is recorded as vectors and drawn from them, on the page
// at screen resolution as on paper at 600 dpi.
TEST(MetafilePicture, ShowsOnThePageAndOnPaperFromItsVectors)
{
  for (const QByteArray& Bytes : {GreenAndBlue(), EnhancedGreenAndBlue()}) {
    SCOPED_TRACE(Bytes.left(4).toHex().toStdString());
    TKXPPreview Preview;
    const auto* Printed = dynamic_cast<const TKXPGraphicObject*>(PrintedPicture(Preview, Bytes));
    ASSERT_NE(Printed, nullptr);
    EXPECT_EQ(Printed->AType, gtMetafile);
    ASSERT_TRUE(Printed->Metafile);
    // The box is 20 × 10 mm; points are taken from its top-left corner.
    const double LeftMM = Printed->X() / 100.0;
    const double TopMM = Printed->Y() / 100.0;
    EXPECT_EQ(Printed->X2 - Printed->X(), 2000);
    EXPECT_EQ(Printed->Y2 - Printed->Y(), 1000);
    struct TCase {
      double Ppi;
      QSize PageSize;
    } const Cases[] = {{96, {320, 320}}, {600, {2000, 2000}}, {1200, {4000, 4000}}};
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(Case.Ppi);
      const QImage Page = Drawn(*Printed, Case.Ppi, Case.PageSize);
      const auto At = [&](double XMM, double YMM) {
        return Page.pixel(int((LeftMM + XMM) * Case.Ppi / 25.4), int((TopMM + YMM) * Case.Ppi / 25.4));
      };
      EXPECT_EQ(At(5, 5), qRgb(0, 160, 0));
      EXPECT_EQ(At(15, 5), qRgb(0, 0, 255));
      EXPECT_EQ(At(-5, 5), qRgb(255, 255, 255));
      EXPECT_EQ(At(10, 15), qRgb(255, 255, 255));
    }
  }
}

// On a 600 dpi PDF page both kinds stay vectors: the file holds no image.
TEST(MetafilePicture, APdfPageHoldsItsVectorsAndNoImage)
{
  REQUIRE_PROGRAM("pdfimages", "poppler-utils");
  QTemporaryDir Folder;
  for (const QByteArray& Bytes : {GreenAndBlue(), EnhancedGreenAndBlue()}) {
    SCOPED_TRACE(Bytes.left(4).toHex().toStdString());
    TKXPPreview Preview;
    const TKXPBaseObject* Printed = PrintedPicture(Preview, Bytes);
    ASSERT_NE(Printed, nullptr);
    const QString Pdf = Folder.filePath(QStringLiteral("metafile.pdf"));
    {
      QPdfWriter Writer(Pdf);
      Writer.setResolution(600);
      QPainter Painter(&Writer);
      Printed->Draw(Painter, 600, QPoint(0, 0), TNoTokens());
    }
    QProcess List;
    List.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    ASSERT_TRUE(List.waitForFinished(30000));
    const QStringList Lines = QString::fromUtf8(List.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(Lines.size(), 2) << Lines.join('\n').toStdString(); // the heading and its rule only
  }
}

} // namespace
