#include "platform/PictureLoader.h"
#include "platform/metafile/MetafilePlayer.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Two pixels match when no channel differs by more than this.
constexpr int ChannelTolerance = 48;
// Edges fall a pixel or two apart between renderers: a pixel matches when
// one this near it in the other picture does.
constexpr int NeighbourhoodRadius = 2;
// Text is hinted differently, hatches are spaced in each renderer's own
// pixels and rounded corners and thin outlines differ a little: a few
// pixels in a hundred may differ, where a missing shape, bitmap or
// background costs tens.
constexpr double AllowedMismatch = 0.06;

// The metafiles drawn by real producers (LibreOffice, Inkscape and the
// libUEMF record writer), each with the picture a second renderer made of it.
// The reference PNG and its renderer are written by
// tools/make-metafile-references.sh.
const char* const Fixtures[] = {
    "libreoffice_clipart.emf", "libreoffice_clipart.wmf", "inkscape_clipart.emf",     "inkscape_clipart.wmf",
    "uemf_anisotropic.emf",    "uemf_fixed_modes.emf",    "uemf_world_transform.emf", "uemf_clipping.emf",
    "uemf_bitmaps.emf",        "uemf_paths.emf",          "uemf_clipart.emf",         "uwmf_shapes.wmf",
    "uwmf_bitmaps_clip.wmf",   "uemf_window_only.emf",    "uemf_extents_first.emf",   "uemf_many_point_clip.emf",
};

QString FixturePath(const QString& Name)
{
  return TestDataPath(QStringLiteral("platform/metafiles/") + Name);
}

QImage OnWhite(const QImage& Image)
{
  QImage Paper(Image.size(), QImage::Format_RGB32);
  Paper.fill(Qt::white);
  QPainter Painter(&Paper);
  Painter.drawImage(0, 0, Image);
  return Paper;
}

bool Near(QRgb a, QRgb b)
{
  return std::abs(qRed(a) - qRed(b)) <= ChannelTolerance && std::abs(qGreen(a) - qGreen(b)) <= ChannelTolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= ChannelTolerance;
}

bool HasNear(const QImage& Image, int x, int y, QRgb Want)
{
  for (int dy = -NeighbourhoodRadius; dy <= NeighbourhoodRadius; ++dy)
    for (int dx = -NeighbourhoodRadius; dx <= NeighbourhoodRadius; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < Image.width() && ny < Image.height() && Near(Image.pixel(nx, ny), Want))
        return true;
    }
  return false;
}

// The share of pixels of either picture with no match near them in the
// other; Marked shows them in red over a faded copy of Ours. Renderers
// disagree on whether the frame's last row and column are inside it, so
// the pixels along the edge are not compared.
double Mismatch(const QImage& Ours, const QImage& Theirs, QImage& Marked)
{
  Marked = Ours.convertToFormat(QImage::Format_RGB32);
  qint64 Misses = 0;
  const QRect Compared =
      Ours.rect().adjusted(NeighbourhoodRadius, NeighbourhoodRadius, -NeighbourhoodRadius, -NeighbourhoodRadius);
  for (int y = 0; y < Ours.height(); ++y)
    for (int x = 0; x < Ours.width(); ++x) {
      const bool Miss = Compared.contains(x, y) &&
                        (!HasNear(Theirs, x, y, Ours.pixel(x, y)) || !HasNear(Ours, x, y, Theirs.pixel(x, y)));
      const QRgb c = Marked.pixel(x, y);
      Marked.setPixel(x, y, Miss ? qRgb(255, 0, 0) : qRgb(128 + qRed(c) / 2, 128 + qGreen(c) / 2, 128 + qBlue(c) / 2));
      Misses += Miss ? 1 : 0;
    }
  return double(Misses) / (qint64(Ours.width()) * Ours.height());
}

qint64 InkedPixels(const QImage& Image)
{
  qint64 Inked = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      Inked += Near(Image.pixel(x, y), qRgb(255, 255, 255)) ? 0 : 1;
  return Inked;
}

class MetafileReference : public testing::TestWithParam<const char*> {};

// Each metafile, loaded as a picture is loaded for a design, draws at the
// reference's size what the second renderer drew.
TEST_P(MetafileReference, DrawsWhatASecondRendererDraws)
{
  const QString Name = QString::fromLatin1(GetParam());
  const QByteArray Bytes = ReadTestFile(FixturePath(Name));
  const QImage Reference(FixturePath(Name + QStringLiteral(".png")));
  ASSERT_FALSE(Reference.isNull());
  const TPicture Picture = DecodePicture(Bytes);
  ASSERT_EQ(Picture.Format(), TPictureFormat::pfMetafile);
  ASSERT_TRUE(Picture.Vector());

  // The picture's own aspect is the reference's, to the rounding of a pixel.
  const double Aspect = double(Picture.Width()) / Picture.Height();
  EXPECT_NEAR(Aspect, double(Reference.width()) / Reference.height(), 2.0 / Reference.height());

  QImage Ours(Reference.size(), QImage::Format_ARGB32_Premultiplied);
  Ours.fill(Qt::white);
  {
    QPainter Painter(&Ours);
    Painter.setRenderHint(QPainter::Antialiasing);
    TMetafile(Bytes).Play(Painter, QRectF(QPointF(0, 0), Reference.size()));
  }
  Ours = Ours.convertToFormat(QImage::Format_RGB32);
  const QImage Theirs = OnWhite(Reference);
  QImage Marked;
  const double Share = Mismatch(Ours, Theirs, Marked);

  const QString Output = QStringLiteral(VM_TEST_OUTPUT_DIR "/metafiles/");
  QDir().mkpath(Output);
  Ours.save(Output + Name + QStringLiteral(".ours.png"));
  Marked.save(Output + Name + QStringLiteral(".differences.png"));

  EXPECT_GT(InkedPixels(Ours), InkedPixels(Theirs) / 2) << "the picture is (nearly) blank";
  EXPECT_LT(Share, AllowedMismatch) << "see " << Output.toStdString() << Name.toStdString() << ".differences.png";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MetafileReference, testing::ValuesIn(Fixtures), [](const testing::TestParamInfo<const char*>& Info) {
      return QString::fromLatin1(Info.param).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

} // namespace
