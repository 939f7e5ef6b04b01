#include "editors/KXImageOneShot.h"

#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

TEST(ImageOneShot, AQuarterTurnExchangesTheSidesAndAnUnknownCodeKeepsThePicture)
{
  const TPicture Source = DecodePicture(Encoded(Quadrants(200, 100), "PNG"));
  TPicture Turned;
  ASSERT_TRUE(OneshotImageEffect(Source, OneShotTag::TurnClockwise, Turned));
  EXPECT_EQ(Turned.Image().size(), QSize(100, 200));
  // The top-left quadrant (red) lies top right after a clockwise turn.
  EXPECT_EQ(Turned.Image().pixel(75, 25), QuadrantColours()[0]);

  TPicture Kept;
  ASSERT_TRUE(OneshotImageEffect(Source, 5020, Kept));
  EXPECT_EQ(Kept.Image(), Source.Image());
  EXPECT_EQ(Kept.Format(), TPictureFormat::pfPNG);
}

TEST(ImageOneShot, NothingComesBackForAMetafileOrAPictureThatDoesNotDecode)
{
  const TPicture Metafile = StoredPicture(TPictureFormat::pfMetafile, QByteArray("\xD7\xCD\xC6\x9A", 4));
  const TPicture Cut = StoredPicture(TPictureFormat::pfPNG, Encoded(Quadrants(20, 10), "PNG").left(40));
  for (const TPicture& Source : {Metafile, Cut}) {
    TPicture Result;
    EXPECT_FALSE(OneshotImageEffect(Source, OneShotTag::MirrorLeftRight, Result));
    EXPECT_TRUE(Result.IsEmpty());
  }
}

} // namespace
