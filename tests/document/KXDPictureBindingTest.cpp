#include "RecordBindingFixture.h"

#include "common/KXLanguageResource.h"
#include "document/KXDClipArt.h"
#include "document/KXDImage.h"
#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

using KXDPictureBindingTest = KXDRecordBindingTest;

QByteArray EncodedImage(const char* Format)
{
  QImage Image(7, 5, QImage::Format_RGB32);
  Image.fill(Qt::darkCyan);
  Image.setPixel(3, 2, qRgb(255, 0, 0));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, Format);
  return Bytes;
}

// A version-5 picture record in the box (10, 20, 110, 120) tenths of a millimetre.
THexFixture Old5Picture(const char* FormatHex, const QByteArray& Data)
{
  THexFixture Fixture;
  Fixture.Field("0A 00 00 00").Field("14 00 00 00").Field("6E 00 00 00").Field("78 00 00 00");
  Fixture.Field("0A 00 00 00").Zeros(4).Field(FormatHex).Zeros(1).Field("01").Zeros(1 + 4);
  QByteArray Size(4, '\0');
  qToLittleEndian<int32_t>(static_cast<int32_t>(Data.size()), Size.data());
  Fixture.Count(Size.toHex().constData()).Zeros(4);
  return Fixture.Field(Data.toHex().constData());
}

const TKXPictureGraphic& PictureOf(const TKXGraphic& Object)
{
  return dynamic_cast<const TKXPictureGraphic&>(Object);
}

} // namespace

// A stored picture becomes its kind's object with the stored bytes kept as
// they are, whether they decode or not, and the object writes them back; a
// data picture keeps its field and how its pictures are shown.
TEST_F(KXDPictureBindingTest, FixturesReadIntoObjectsAndWriteBackIdentically)
{
  const std::vector<TFixtureRow> Rows = {
      {"JPEG picture", JPEGPictureFixture(false),
       [](const TKXGraphic& Object) {
         EXPECT_NE(dynamic_cast<const TKXImage*>(&Object), nullptr);
         const auto& Image = PictureOf(Object);
         EXPECT_EQ(Image.ImageAlign(), 2);
         EXPECT_FALSE(Image.isClipArt);
         EXPECT_EQ(Image.ObjectName(), LanguageText(11));
         EXPECT_EQ(Image.Picture().Format(), TPictureFormat::pfJPEG);
         EXPECT_EQ(Image.Picture().Bytes().toHex(' '), "ff d8 ff d9");
         EXPECT_FALSE(Image.Picture().IsDecoded());
         EXPECT_FALSE(Image.Picture().Fault().isEmpty());
         EXPECT_EQ(Image.Picture().JPEGOptions(), (TJPEGOptions{1, 2, true, 0, true}));
       }},
      {"clip-art bitmap", ClipArtBitmapFixture(false),
       [](const TKXGraphic& Object) {
         EXPECT_NE(dynamic_cast<const TKXClipArtN*>(&Object), nullptr);
         const auto& ClipArt = PictureOf(Object);
         EXPECT_EQ(ClipArt.ImageAlign(), 0);
         EXPECT_TRUE(ClipArt.isClipArt);
         EXPECT_FALSE(ClipArt.isCClipArt);
         EXPECT_EQ(ClipArt.ObjectName(), LanguageText(9));
         EXPECT_EQ(ClipArt.Picture().Format(), TPictureFormat::pfBitmap);
         EXPECT_EQ(ClipArt.Picture().Bytes(), BitmapFixture().Bytes());
         EXPECT_EQ(ClipArt.Picture().Width(), 1);
         EXPECT_EQ(ClipArt.Picture().Image().pixel(0, 0), qRgb(255, 0, 0));
       }},
      {"data picture", ImageDataFixture(),
       [](const TKXGraphic& Object) {
         const auto& Image = dynamic_cast<const TKXImage&>(Object);
         EXPECT_TRUE(Image.ImageDataStatus());
         EXPECT_EQ(Image.ObjectName(), LanguageText(289));
         EXPECT_TRUE(Image.Transparent());
         EXPECT_EQ(Image.DataGubun(), TKXDataGubun::dgField);
         EXPECT_EQ(Image.DataField(), "Photo");
         EXPECT_EQ(Image.ImageAlign(), 2);
         const TKXImageDataOption& Options = *Image.ImageOptions();
         EXPECT_EQ(Options.ImageAlign, 1);
         EXPECT_EQ(Options.Scale, 0);
         EXPECT_EQ(Options.PixelFormatForJPG, 1);
         EXPECT_EQ(Options.GrayscaleForJPG, 0);
         EXPECT_EQ(Options.PerformanceForJPG, 1);
         EXPECT_FALSE(Options.ProgressiveDisplayForJPG);
         EXPECT_TRUE(Image.Picture().IsEmpty());
       }},
  };
  ExpectFixturesReadAndWriteBack(Rows);
}

// Older layouts read into the same objects, which are written in the
// current layout: a version-420 JPEG's one-byte settings at full width, and
// a .kvo page's isCClipArt byte of version 222 dropped.
TEST_F(KXDPictureBindingTest, OlderLayoutsAreWrittenInTheCurrentOne)
{
  const auto JPEG = Read(JPEGPictureFixture(true).Bytes(), Context(ContextAt(420)));
  EXPECT_EQ(PictureOf(*JPEG).Picture().JPEGOptions(), (TJPEGOptions{1, 2, true, 0, true}));
  EXPECT_EQ(Write(*JPEG).toHex(' '), JPEGPictureFixture(false).Bytes().toHex(' '));

  TDesignStreamContext KVO = ContextAt(222);
  KVO.IsKVOPage = true;
  const auto ClipArt = Read(ClipArtBitmapFixture(true).Bytes(), Context(KVO));
  EXPECT_TRUE(PictureOf(*ClipArt).isCClipArt);
  EXPECT_EQ(Write(*ClipArt).toHex(' '), ClipArtBitmapFixture(false).Bytes().toHex(' '));
}

// Pictures of every stored kind pass read, write and read with their bytes
// unchanged, the JPEG with its decoding settings.
TEST_F(KXDPictureBindingTest, PicturesPassReadWriteReadWithTheirBytesUnchanged)
{
  const TJPEGOptions Options{0, 1, true, 1, false};
  const std::vector<TPicture> Pictures = {
      StoredPicture(TPictureFormat::pfPNG, EncodedImage("PNG")),
      StoredPicture(TPictureFormat::pfJPEG, EncodedImage("JPG"), Options),
      StoredPicture(TPictureFormat::pfBitmap, EncodedImage("BMP")),
      StoredPicture(TPictureFormat::pfGIF, QByteArray("GIF89a, cut short")),
      {},
  };
  for (const TPicture& Picture : Pictures) {
    SCOPED_TRACE(static_cast<int>(Picture.Format()));
    TKXImage Image(Surface);
    TKXClipArtN ClipArt(Surface);
    for (TKXPictureGraphic* Object : std::initializer_list<TKXPictureGraphic*>{&Image, &ClipArt}) {
      Object->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
      Object->SetPicture(Picture);
      Object->SetImageAlign(3);
      const QByteArray Written = Write(*Object);
      const auto Again = Read(Written, Context(ContextAt(430)));
      EXPECT_EQ(Again->ObjectType(), Object->ObjectType());
      EXPECT_EQ(Again->ObjectWidthMM(), 33.1L);
      EXPECT_EQ(PictureOf(*Again).ImageAlign(), 3);
      EXPECT_EQ(PictureOf(*Again).Picture().Bytes(), Picture.Bytes());
      EXPECT_EQ(PictureOf(*Again).Picture().Format(), Picture.Format());
      EXPECT_EQ(PictureOf(*Again).Picture().IsDecoded(), Picture.IsDecoded());
      EXPECT_EQ(PictureOf(*Again).Picture().JPEGOptions(), Picture.JPEGOptions());
      EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
    }
  }
}

// Version-6 pictures: a GIF of version 222 with its isCClipArt byte, a JPEG
// of version 200 with its settings. Clip art has no version-6 record.
TEST_F(KXDPictureBindingTest, Old6PicturesReadIntoImages)
{
  for (uint16_t Version : {222, 200}) {
    SCOPED_TRACE(Version);
    THexFixture Fixture;
    Fixture.Field("09").Append(Old6PictureFixture(Version));
    const auto Object = Read(Fixture.Bytes(), Context(Old6ContextAt(Version)), true);
    const auto& Image = dynamic_cast<const TKXImage&>(*Object);
    ExpectCommonPart(Image);
    EXPECT_EQ(Image.ImageAlign(), 2);
    EXPECT_EQ(Image.isCClipArt, Version >= 222);
    EXPECT_EQ(Image.ObjectName(), LanguageText(Version >= 222 ? 9 : 11));
    EXPECT_EQ(Image.Picture().Format(), Version >= 222 ? TPictureFormat::pfGIF : TPictureFormat::pfJPEG);
    EXPECT_EQ(Image.Picture().Bytes().toHex(), Version >= 222 ? "474946" : "ffd8ffd9");
  }
  EXPECT_EQ(RecordBindingOf(24)->ReadOld6, nullptr);
}

// A version-5 bitmap is stored without its file header: the header made for
// it places the pixels behind the palette the bitmap has, here 256 colours.
// A picture that does not load keeps its bytes and alignment 0, and the design
// saved with it opens again; a bitmap cut inside its own info header keeps only
// the alignment, as its bytes could not be read back. Another format gives no
// picture and alignment 2.
TEST_F(KXDPictureBindingTest, Old5PicturesMakeImages)
{
  QImage Indexed(3, 2, QImage::Format_Indexed8);
  QList<QRgb> Colors(256, qRgb(0, 0, 0));
  Colors[1] = qRgb(255, 0, 0);
  Colors[2] = qRgb(0, 0, 255);
  Indexed.setColorTable(Colors);
  Indexed.fill(1);
  Indexed.setPixel(2, 1, 2);
  QByteArray File;
  QBuffer Buffer(&File);
  Buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Indexed.save(&Buffer, "BMP"));

  const auto Made = MakeOld5(Old5Picture("66", File.mid(14)));
  ASSERT_EQ(Made.size(), 1u);
  const auto& Image = dynamic_cast<const TKXImage&>(*Made[0]);
  EXPECT_EQ(Image.ObjectLeftMM(), 1);
  EXPECT_EQ(Image.ObjectTopMM(), 2);
  EXPECT_EQ(Image.ObjectWidthMM(), 10);
  EXPECT_EQ(Image.ObjectHeightMM(), 10);
  EXPECT_EQ(Image.Picture().Format(), TPictureFormat::pfBitmap);
  ASSERT_TRUE(Image.Picture().IsDecoded());
  EXPECT_EQ(Image.Picture().Image().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Image.Picture().Image().pixel(2, 1), qRgb(0, 0, 255));
  EXPECT_EQ(Image.ImageAlign(), 2);

  const QByteArray CutPixels = File.mid(14, 40);
  const auto Cut = MakeOld5(Old5Picture("66", CutPixels));
  const auto& Broken = PictureOf(*Cut.at(0));
  EXPECT_EQ(Broken.Picture().Bytes().mid(14), CutPixels);
  EXPECT_FALSE(Broken.Picture().IsDecoded());
  EXPECT_EQ(Broken.ImageAlign(), 0);
  const QByteArray Saved = Write(Broken);
  const auto Reopened = Read(Saved, Context({}));
  EXPECT_EQ(PictureOf(*Reopened).Picture().Bytes(), Broken.Picture().Bytes());

  const auto CutHeader = MakeOld5(OldPictureFixture());
  EXPECT_TRUE(PictureOf(*CutHeader.at(0)).Picture().IsEmpty());
  EXPECT_EQ(PictureOf(*CutHeader.at(0)).ImageAlign(), 0);
  EXPECT_NE(Read(Write(*CutHeader.at(0)), Context({})), nullptr);

  const auto Other = MakeOld5(Old5Picture("65", QByteArray("data")));
  EXPECT_TRUE(PictureOf(*Other.at(0)).Picture().IsEmpty());
  EXPECT_EQ(PictureOf(*Other.at(0)).ImageAlign(), 2);
}
