#include "platform/PictureLoader.h"
#include "support/FarMappedMetafiles.h"
#include "support/MetafilePixels.h"
#include "support/WmfFiles.h"

#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace FarMappedMetafiles;

// Pixels of two pictures that differ by more than rounding in a channel.
int DifferingPixels(const QImage& a, const QImage& b)
{
  int Differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      Differing += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                           std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2
                       ? 1
                       : 0;
    }
  return Differing;
}

// Each shape reaching far past the picture draws there what the same shape
// stopping just outside it draws, on screen and on paper, dashes in step.
TEST(FarMappedMetafile, DrawsWhatItsShapeStoppingJustOutsideThePictureDraws)
{
  for (const TCase& Case : Cases()) {
    SCOPED_TRACE(Case.Name.toStdString());
    const TPicture Far = DecodePicture(Case.Far);
    MetafilePixels::ExpectPixels(Far.Image(), Case.Pixels);
    if (Case.Inside.isEmpty())
      continue;
    const TPicture Inside = DecodePicture(Case.Inside);
    EXPECT_EQ(DifferingPixels(Far.Image(), Inside.Image()), 0);
    ASSERT_TRUE(Far.Vector() && Inside.Vector());
    EXPECT_EQ(DifferingPixels(MetafilePixels::OnPaperAtFourTimes(*Far.Vector()),
                              MetafilePixels::OnPaperAtFourTimes(*Inside.Vector())),
              0);
  }
}

// A file repeating one record that fills the picture stops drawing once its
// work passes what its size and the picture's pixels allow: the picture is
// still shown as the records before drew it.
TEST(FarMappedMetafile, AFileRepeatingOneRecordStopsPastItsBudgetAndIsStillShown)
{
  using namespace WmfFiles;
  TWmfBuilder Builder;
  Builder.SetWindowExt(1, 1).CreateBrush(0, ColorRef(0, 160, 0)).Select(0);
  for (int i = 0; i < 64 * 1024 / 14; ++i)
    Builder.Rectangle(-30000, -30000, 30000, 30000);
  Builder.CreateBrush(0, ColorRef(255, 0, 0)).Select(1).Rectangle(-30000, -30000, 30000, 30000);
  const TPicture Picture = DecodePicture(Builder.Placeable(QRect(0, 0, 100, 100), 96));
  MetafilePixels::ExpectPixels(Picture.Image(), {{{50, 50}, qRgb(0, 160, 0)}});
}

} // namespace
