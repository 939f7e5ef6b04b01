/*
 * Draws one label full of pictures on screen and on paper and compares the two, pixel by pixel, at
 * several zooms and against a stored reference. The page class places the pictures once, and each
 * test builds its own page from it. The damaged picture is the one planned difference: the screen
 * marks it and paper leaves it blank, so it is painted over before the comparison and has a test
 * of its own.
 */
#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDRectangle.h"
#include "platform/PictureLoader.h"
#include "platform/Units.h"
#include "support/PictureFiles.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

// A label holding a picture of every stored kind, the translucent PNG over
// a grey band, a JPEG decoded at half size in grey, one stretched picture,
// and a picture whose bytes are damaged.
class TPicturesPage : public TScreenAndPaperPage {
public:
  TPicturesPage() : TScreenAndPaperPage("Pictures", 170, 115)
  {
    // Adopted first so that it lies under the pictures of the top row, where it can show through
    // the translucent one.
    auto* Band = static_cast<TKXRect*>(Designer.AdoptObject(std::make_unique<TKXRect>(Designer.Page())));
    Band->SetObjectBounds(5, 10, 160, 8);
    Band->SetBrush({0x808080, bsSolid});

    Add(PngWithAlpha(80, 40), 5, 5, 40, 20);
    Add(Jpeg(80, 40), 50, 5, 40, 20);
    Add(Jpeg(80, 40, true), 95, 5, 40, 20);
    Add(Bitmap(40, 40, 1), 140, 5, 20, 20);
    Add(Bitmap(80, 40, 8), 5, 30, 40, 20);
    Add(Bitmap(80, 40, 24), 50, 30, 40, 20);
    Add(Bitmap(80, 40, 32), 95, 30, 40, 20);
    Add(Gif(40, 40), 140, 30, 20, 20);
    Add(Icon(32, 32), 5, 55, 16, 16);
    TJPEGOptions HalfGrey;
    HalfGrey.Scale = 1;
    HalfGrey.Grayscale = true;
    // Add decodes the picture in full first; the half-size grey decoding then takes its place.
    Add(Jpeg(160, 80), 30, 55, 40, 20)->SetPicture(DecodePicture(Jpeg(160, 80), HalfGrey));
    // A picture of 30 x 10 in a box of 80 x 25 is scaled by about 2.67 across and 2.5 down.
    Add(Gif(30, 10), 80, 55, 80, 25)->SetImageAlign(3);
    const QByteArray Photo = Jpeg(80, 40);
    Damaged = Add(Photo, 5, 85, 60, 25);
    // Only the first half of the JPEG's bytes is kept.
    Damaged->SetPicture(StoredPicture(TPictureFormat::pfJPEG, Photo.left(Photo.size() / 2)));
    HideOutline();
  }

  TKXImage* Add(const QByteArray& Bytes, long double L, long double T, long double W, long double H)
  {
    auto* Image = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
    Image->SetPicture(DecodePicture(Bytes));
    Image->SetObjectBounds(L, T, W, H);
    return Image;
  }

  TKXImage* Damaged = nullptr;
};

// How many pixels of Area are pure red, the colour of the placeholder's cross.
int RedPixels(const QImage& Image, const QRect& Area)
{
  // Clipping to the image keeps pixelColor inside its bounds; an area wholly outside gives 0.
  int Red = 0;
  const QRect Inside = Area.intersected(Image.rect());
  for (int y = Inside.top(); y <= Inside.bottom(); ++y)
    for (int x = Inside.left(); x <= Inside.right(); ++x)
      Red += Image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
  return Red;
}

TEST(PictureRender, ThePageShowsWhatPaperGetsAtEveryZoom)
{
  TPicturesPage Page;
  struct TCase {
    int Zoom;
    QPoint Scroll;
  } const Cases[] = {{100, {0, 0}}, {400, {300, 200}}, {137, {40, 20}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Zoom);
    auto Views = Page.ScreenAndPaperAt(Case.Zoom, Case.Scroll, QStringLiteral("pictures"));
    // The damaged picture's mark is the screen's own; paper gets nothing there.
    const double Ppi = static_cast<double>(ZoomedPpi(96, Case.Zoom));
    const QRect Visible =
        Page.LabelArea(Ppi, Page.ScrollPosition()).intersected(QRect(QPoint(0, 0), Page.Designer.viewport()->size()));
    QPainter Painter(&Views.Shown);
    // The box is in viewport pixels and the image starts at the visible part of the label, hence
    // the shift.
    Painter.fillRect(Page.Damaged->BoundsRect().ToQRect().translated(-Visible.topLeft()), Qt::white);
    Painter.end();
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }
}

TEST(PictureRender, PicturesMatchTheirReferenceAtZoom100)
{
  TPicturesPage Page;
  // Drawn first, because the label is then cut out at the scroll position this leaves.
  const QImage Screen = Page.Screen(100, {0, 0});
  const QImage Label = Screen.copy(Page.LabelArea(96, Page.ScrollPosition()));
  EXPECT_LT(DifferingFromReference(Label, QStringLiteral("pictures_100")), 0.002);
}

TEST(PictureRender, ADamagedPictureIsMarkedOnScreenAndLeftOffPaper)
{
  TPicturesPage Page;
  const QImage Screen = Page.Screen(100, {0, 0});
  const QRect Box = Page.Damaged->BoundsRect().ToQRect();
  // The box of 60 x 25 mm is about 227 x 94 pixels at 96 ppi, so some 321 red pixels are needed.
  // One thin diagonal has about 227 and is too few; a cross of two has enough.
  EXPECT_GT(RedPixels(Screen, Box), Box.width() + Box.height());
  const QImage Paper = Page.Paper(96, Box.translated(Page.ScrollPosition()));
  int Inked = 0;
  for (int y = 0; y < Paper.height(); ++y)
    for (int x = 0; x < Paper.width(); ++x)
      Inked += Paper.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
  EXPECT_EQ(Inked, 0);
}

} // namespace
