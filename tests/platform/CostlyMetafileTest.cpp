#include "platform/PictureLoader.h"
#include "platform/metafile/PlaybackBudget.h"
#include "platform/metafile/VisibleArea.h"
#include "support/CostlyMetafiles.h"
#include "support/EmfFiles.h"
#include "support/MetafilePixels.h"
#include "support/PeakMemory.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using MetafilePixels::Clear;
using MetafilePixels::Rgb;

// Every file whose records cost far more than their bytes still loads as a
// picture, and shows what its records drew before the costly ones.
TEST(CostlyMetafile, LoadsAndShowsWhatCameBeforeItsCostlyRecords)
{
  for (const CostlyMetafiles::TCase& Case : CostlyMetafiles::Cases(64 * 1024)) {
    SCOPED_TRACE(Case.Name.toStdString());
    MetafilePixels::ExpectPixels(DecodePicture(Case.File).Image(), Case.Pixels);
  }
}

// A dashed stroke whose dashes cost more than the budget has left draws
// solid, where drawing it whole would cost what is left: a line of a 3-pixel
// pen walked forth and back over one row of the picture, once and 40 times.
TEST(CostlyMetafile, ADashedStrokeTheBudgetCannotPayForDrawsSolid)
{
  const auto InkedAlongTheLine = [](int Passes) {
    QImage Image(100, 100, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainterPath Line(QPointF(0, 50));
    for (int i = 0; i < Passes; ++i)
      Line.lineTo((i + 1) % 2 * 100, 50);
    QPainter Painter(&Image);
    QPen Pen(Qt::blue, 3, Qt::DashLine, Qt::FlatCap);
    Painter.setPen(Pen);
    TPlaybackBudget Budget(0, Image.size());
    TVisibleArea Visible(QRectF(0, 0, 100, 100), Budget);
    if (!Visible.DrawCut(Painter, QTransform(), Line, false))
      Painter.drawPath(Line);
    Painter.end();
    int Inked = 0;
    for (int x = 20; x < 40; ++x)
      Inked += qRed(Image.pixel(x, 50)) < 100 ? 1 : 0;
    return Inked;
  };
  EXPECT_LT(InkedAlongTheLine(1), 20);
  EXPECT_EQ(InkedAlongTheLine(40), 20);
}

// A clip region of more rectangles than can be combined as outlines is
// combined on scanlines, exactly: a fill after it leaves each cluster of
// rectangles clear and paints the gap between the two and the rest.
TEST(CostlyMetafile, AClipRegionOfManyPiecesIsCombinedExactly)
{
  using namespace EmfFiles;
  QList<QRect> Rects;
  for (int i = 0; i < 200; ++i)
    Rects << QRect(50 + i % 5, 10 + i % 7, 10, 10) << QRect(80 + i % 7, 70 + i % 5, 10, 10);
  TEmfBuilder b;
  b.CreateBrush(2, 0, WmfFiles::ColorRef(0, 160, 0)).Select(2).SelectClipRegion(Rects, 4).Rectangle(0, 0, 100, 100);
  const QRgb Green = Rgb(WmfFiles::ColorRef(0, 160, 0));
  MetafilePixels::ExpectPixels(
      DecodePicture(b.File()).Image(),
      {{{20, 50}, Green}, {{50, 92}, Green}, {{55, 15}, Clear}, {{85, 75}, Clear}, {{70, 50}, Green}});
}

// Hundreds of clip exclusions, each a small square of a grid, stay exact:
// a fill after them leaves every square clear and paints the lanes between
// them, where a clip of that many pieces once became their bounding box.
TEST(CostlyMetafile, HundredsOfClipExclusionsEachLeaveTheirSquareClear)
{
  using namespace EmfFiles;
  TEmfBuilder b;
  b.CreateBrush(2, 0, WmfFiles::ColorRef(0, 160, 0)).Select(2);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      b.ExcludeClipRect(x * 5, y * 5, x * 5 + 3, y * 5 + 3);
  b.Rectangle(0, 0, 100, 100);
  const QImage Image = DecodePicture(b.File()).Image();
  const QRgb Green = Rgb(WmfFiles::ColorRef(0, 160, 0));
  for (const int At : {1, 51, 86})
    MetafilePixels::ExpectPixels(
        Image, {{{At, At}, Clear}, {{At + 1, At + 1}, Clear}, {{At + 3, At}, Green}, {{At, At + 3}, Green}});
}

// A clip outline of hundreds of points stays exact however it is combined:
// a star of 400 points, set as the clip, intersected with the upper half,
// joined to a corner square or cut out of the whole picture, and then a fill
// of the whole picture, inks each of its 200 spikes where the clip holds it
// and none of the gaps between them, where a clip of that many pieces once
// became its bounding box.
TEST(CostlyMetafile, AClipOfAManyPointStarStaysExactInEveryCombination)
{
  using namespace EmfFiles;
  constexpr int Spikes = 200;
  constexpr double Centre = 500;
  const auto StarPoint = [&](int i, double Radius) {
    const double Angle = i * std::numbers::pi / Spikes;
    return QPointF(Centre + Radius * std::cos(Angle), Centre + Radius * std::sin(Angle));
  };
  QList<QPoint> Star;
  for (int i = 0; i < 2 * Spikes; ++i)
    Star << StarPoint(i, i % 2 == 0 ? 450 : 200).toPoint();
  struct TCombination {
    const char* Name;
    int Mode;
    QRect Before;
    bool Cut;
  };
  const TCombination Combinations[] = {
      {"set", 5, QRect(), false},
      {"intersected with the upper half", 1, QRect(0, 0, 1000, 500), false},
      {"joined to a corner square", 2, QRect(0, 0, 100, 100), false},
      {"cut out of the whole picture", 4, QRect(), true},
  };
  for (const TCombination& Case : Combinations) {
    SCOPED_TRACE(Case.Name);
    TEmfBuilder b;
    b.CreateBrush(2, 0, WmfFiles::ColorRef(0, 160, 0)).Select(2).Select(0x80000008);
    if (!Case.Before.isNull())
      b.IntersectClipRect(Case.Before.left(), Case.Before.top(), Case.Before.right() + 1, Case.Before.bottom() + 1);
    b.BeginPath().Poly(3, Star).EndPath().SelectClipPath(Case.Mode).Rectangle(0, 0, 1000, 1000);
    const QImage Image = DecodePicture(b.File(QRect(0, 0, 10 * FrameOf100Pixels, 10 * FrameOf100Pixels))).Image();
    ASSERT_EQ(Image.size(), QSize(1000, 1000));
    // Spikes and gaps are a few pixels wide where they are looked at: one
    // is inked where any of it shows, the other clear where some of it does.
    const auto Shows = [&](QPointF At, bool Inked) {
      const int Alpha = qAlpha(Image.pixel(At.toPoint()));
      return Inked ? Alpha > 0 : Alpha < 255;
    };
    int WrongTips = 0;
    int WrongGaps = 0;
    for (int i = 0; i < 2 * Spikes; ++i) {
      const QPointF At = StarPoint(i, 330);
      const bool InStar = i % 2 == 0;
      const bool Kept = Case.Mode != 1 || At.y() < 495;
      const bool Want = Case.Cut ? !InStar : InStar && Kept;
      (InStar ? WrongTips : WrongGaps) += Shows(At, Want) ? 0 : 1;
    }
    EXPECT_EQ(WrongTips, 0);
    EXPECT_EQ(WrongGaps, 0);
    if (Case.Mode == 2) {
      EXPECT_TRUE(Shows(QPointF(50, 50), true));
    }
  }
}

// Smoothing a clip of many points costs Qt about a second at a page's size,
// again whenever a recording of it is played that large: one such clip of a
// picture's own pixels is smoothed as always, the many clips of a costly
// file are not, in the picture and in its recording played on a smoothing
// painter. A recording smooths what a page's size can afford: the star a
// quarter as large, not the whole one.
TEST(CostlyMetafile, OneManyPointClipIsSmoothedAndTheManyOfACostlyFileAreNot)
{
  QPainterPath Star;
  for (int i = 0; i < 400; ++i) {
    const double Angle = i * std::numbers::pi / 200;
    const double Radius = i % 2 == 0 ? 450 : 200;
    const QPointF At(500 + Radius * std::cos(Angle), 500 + Radius * std::sin(Angle));
    if (i == 0)
      Star.moveTo(At);
    else
      Star.lineTo(At);
  }
  Star.closeSubpath();
  TPlaybackBudget Budget(64 * 1024, QSize(1000, 1000));
  TVisibleArea Visible(QRectF(0, 0, 1000, 1000), Budget);
  int Smoothed = 0;
  for (int i = 0; i < 20; ++i)
    Smoothed += Visible.PayClipSmoothing(QTransform(), {Star}) ? 1 : 0;
  EXPECT_GE(Smoothed, 1);
  EXPECT_LE(Smoothed, 2);
  TPlaybackBudget RecordingBudget(64 * 1024, QSize(1000, 1000));
  TVisibleArea Recorded(QRectF(0, 0, 1000, 1000), RecordingBudget, true);
  EXPECT_FALSE(Recorded.PayClipSmoothing(QTransform(), {Star}));
  EXPECT_TRUE(Recorded.PayClipSmoothing(QTransform::fromScale(0.25, 0.25), {Star}));

  const CostlyMetafiles::TCase Clips = CostlyMetafiles::Cases(64 * 1024)[16];
  ASSERT_EQ(Clips.Name, QStringLiteral("many-point clips"));
  const TPicture Picture = DecodePicture(Clips.File);
  QImage Played(2000, 2000, QImage::Format_ARGB32_Premultiplied);
  Played.fill(Qt::transparent);
  {
    QPainter Painter(&Played);
    Painter.setRenderHint(QPainter::Antialiasing);
    DrawVectorsInto(Painter, QRectF(0, 0, 2000, 2000), *Picture.Vector());
  }
  // The star's last rectangles are drawn unsmoothed over the first: what
  // stays partly inked is the first one's fringe outside them, a pixel at a
  // point or so, where each smoothed edge would leave hundreds of thousands.
  for (const QImage& Image : {Picture.Image(), Played}) {
    qint64 Partly = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) {
        const QRgb Pixel = Image.pixel(x, y);
        Partly += qAlpha(Pixel) > 0 && qAlpha(Pixel) < 255 ? 1 : 0;
      }
    EXPECT_LT(Partly, 2000);
  }
}

// A recording is drawn again at a page's size, where a small picture's
// pixels each cost thousands: the bytes of a file pay for the elements it
// walks, never for covering the picture again and again. Glyphs of a quarter
// of the picture are afforded as many times for a small picture of many
// bytes as for a large one of few, a few dozen coverings of the picture.
TEST(CostlyMetafile, TheBytesOfAFilePayForNoMoreCoveringOfThePicture)
{
  const auto GlyphsAfforded = [](qint64 Bytes, int Side) {
    TPlaybackBudget Budget(Bytes, QSize(Side, Side));
    TVisibleArea Visible(QRectF(0, 0, Side, Side), Budget);
    return Visible.AffordGlyphs(1'000'000, QSizeF(Side / 2.0, Side / 2.0));
  };
  const qsizetype Afforded = GlyphsAfforded(300, 1000);
  EXPECT_GT(Afforded, 4 * 8) << "a picture covered eight times over draws whole";
  EXPECT_LT(Afforded, 4 * 40);
  for (const auto& [Bytes, Side] : {std::pair{64 * 1024, 1000}, std::pair{64 * 1024, 100}, std::pair{300, 100}})
    EXPECT_NEAR(double(GlyphsAfforded(Bytes, Side)), double(Afforded), 1) << Bytes << " bytes, " << Side << " pixels";
}

// A PNG of 4000 pixels square in a metafile, drawn over a few hundred, is
// decoded at the size it is drawn at as its rows are read: the picture shows
// it without its 64 MB of pixels ever being held.
TEST(CostlyMetafile, ALargeEmbeddedPngIsDecodedAtTheSizeItIsDrawnAt)
{
  const CostlyMetafiles::TCase Large = CostlyMetafiles::Cases(64 * 1024)[17];
  ASSERT_EQ(Large.Name, QStringLiteral("large embedded bitmap"));
  ForgetPeakResidentMemory();
  const long Before = PeakResidentKB();
  const TPicture Picture = DecodePicture(Large.File);
  EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(32 * 1024));
  MetafilePixels::ExpectPixels(Picture.Image(), Large.Pixels);
  // The bitmap fills the units from a fifth to seven tenths of the picture.
  const QRgb Middle = Picture.Image().pixel(450, 450);
  EXPECT_EQ(qRed(Middle), 90);
  EXPECT_EQ(qGreen(Middle), 40);
  EXPECT_EQ(qBlue(Middle), 200);
}

// An outline whose smoothing the budget cannot pay for is drawn unsmoothed
// rather than left out, every pixel of it whole, and the painter smooths the
// next drawing again: a polygon of thirty edges crossing every row.
TEST(CostlyMetafile, AnOutlineTooCostlyToSmoothIsDrawnUnsmoothed)
{
  QImage Image(200, 200, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::white);
  QPainterPath Fence(QPointF(0, 0));
  for (int i = 1; i <= 30; ++i)
    Fence.lineTo(i * 6.6, i % 2 * 200);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Qt::black);
  TPlaybackBudget Budget(0, Image.size());
  TVisibleArea Visible(QRectF(0, 0, 200, 200), Budget);
  {
    const TSmoothingKept Smoothing(Painter);
    if (!Visible.DrawCut(Painter, QTransform(), Fence, true))
      Painter.drawPath(Fence);
    EXPECT_FALSE(Painter.testRenderHint(QPainter::Antialiasing));
  }
  EXPECT_TRUE(Painter.testRenderHint(QPainter::Antialiasing));
  Painter.end();
  qint64 Inked = 0;
  qint64 Partly = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const int Grey = qRed(Image.pixel(x, y));
      Inked += Grey == 0 ? 1 : 0;
      Partly += Grey > 0 && Grey < 255 ? 1 : 0;
    }
  EXPECT_GT(Inked, 1000);
  EXPECT_EQ(Partly, 0);
}

// A dashed pen that the mapping makes wide across its line but short along
// it makes its dashes in the picture's own units: millions along a line
// that shows a few hundred pixels long, which the budget pays for solid.
TEST(CostlyMetafile, ADashedPenStretchedAcrossItsLineCountsTheDashesAlongIt)
{
  QImage Image(400, 400, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  Painter.setPen(QPen(Qt::blue, 1, Qt::DashLine, Qt::FlatCap));
  const QTransform Map = QTransform::fromScale(0.0001, 20);
  Painter.setTransform(Map);
  TPlaybackBudget Budget(1024, Image.size());
  TVisibleArea Visible(QRectF(0, 0, 400, 400), Budget);
  QPainterPath Long(QPointF(0, 10));
  Long.lineTo(4e6, 10);
  if (!Visible.DrawCut(Painter, Map, Long, false))
    Painter.drawPath(Long);
  EXPECT_EQ(Painter.pen().style(), Qt::SolidLine);
}

} // namespace
