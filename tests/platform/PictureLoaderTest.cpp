#include "platform/PictureLoader.h"
#include "platform/IconImages.h"
#include "platform/JpegDecoder.h"
#include "support/Oracles.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace PictureFiles;

// One icon file holding an image of each size, in that order: Qt's icon
// writer's single images with their directory entries put together.
QByteArray MultiSizeIcon(const QList<QSize>& Sizes)
{
  constexpr int HeaderBytes = 6;
  constexpr int EntryBytes = 16;
  constexpr int OffsetInEntry = 12;
  QByteArray Directory;
  AppendLE(Directory, 0, 2);
  AppendLE(Directory, 1, 2);
  AppendLE(Directory, uint32_t(Sizes.size()), 2);
  QByteArray Images;
  const uint32_t DataStart = HeaderBytes + EntryBytes * uint32_t(Sizes.size());
  for (const QSize Size : Sizes) {
    const QByteArray Single = Icon(Size.width(), Size.height());
    const QByteArray Entry = Single.mid(HeaderBytes, EntryBytes);
    const uint32_t Offset = qFromLittleEndian<quint32>(Entry.constData() + OffsetInEntry);
    Directory += Entry.left(OffsetInEntry);
    AppendLE(Directory, DataStart + uint32_t(Images.size()), 4);
    Images += Single.mid(Offset);
  }
  return Directory + Images;
}

constexpr int Width = 37;
constexpr int Height = 23;

// Each quadrant's middle pixel shows its colour, within Tolerance per channel.
void ExpectQuadrants(const QImage& Image, int Tolerance, bool BlackAndWhite = false)
{
  ASSERT_FALSE(Image.isNull());
  for (int q = 0; q < 4; ++q) {
    const int x = (q % 2 == 0 ? Image.width() / 4 : Image.width() * 3 / 4);
    const int y = (q < 2 ? Image.height() / 4 : Image.height() * 3 / 4);
    const QRgb Want = BlackAndWhite ? (q % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) : QuadrantColours()[q];
    const QColor Got = QColor::fromRgba(qUnpremultiply(Image.pixel(x, y)));
    SCOPED_TRACE(q);
    EXPECT_NEAR(Got.red(), qRed(Want), Tolerance);
    EXPECT_NEAR(Got.green(), qGreen(Want), Tolerance);
    EXPECT_NEAR(Got.blue(), qBlue(Want), Tolerance);
  }
}

TEST(PictureLoader, EveryStoredKindLoadsAtItsNaturalSizeAndKeepsItsBytes)
{
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    TPictureFormat Format;
    int Tolerance;
    bool BlackAndWhite;
  } const Cases[] = {
      {"png with alpha", PngWithAlpha(Width, Height), TPictureFormat::pfPNG, 2, false},
      {"jpeg baseline", Jpeg(Width, Height), TPictureFormat::pfJPEG, 12, false},
      {"jpeg progressive", Jpeg(Width, Height, true), TPictureFormat::pfJPEG, 12, false},
      {"bmp 1-bit", Bitmap(Width, Height, 1), TPictureFormat::pfBitmap, 0, true},
      {"bmp 8-bit", Bitmap(Width, Height, 8), TPictureFormat::pfBitmap, 0, false},
      {"bmp 24-bit", Bitmap(Width, Height, 24), TPictureFormat::pfBitmap, 0, false},
      {"bmp 32-bit", Bitmap(Width, Height, 32), TPictureFormat::pfBitmap, 0, false},
      {"gif", Gif(Width, Height), TPictureFormat::pfGIF, 0, false},
      {"ico", Icon(Width, Height), TPictureFormat::pfIcon, 0, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TPicture Picture = DecodePicture(Case.Bytes);
    EXPECT_EQ(Picture.Format(), Case.Format);
    EXPECT_EQ(Picture.Width(), Width);
    EXPECT_EQ(Picture.Height(), Height);
    EXPECT_EQ(Picture.Bytes(), Case.Bytes);
    ExpectQuadrants(Picture.Image(), Case.Tolerance, Case.BlackAndWhite);
  }
  const TPicture Translucent = DecodePicture(PngWithAlpha(Width, Height));
  EXPECT_EQ(qAlpha(Translucent.Image().pixel(1, 1)), 128);
}

// An icon file shows its largest image, wherever the file keeps it; an asked
// size takes the nearest image, the larger of two as near.
TEST(PictureLoader, AnIconShowsItsLargestImage)
{
  for (const QList<QSize>& Sizes : {QList<QSize>{{16, 16}, {48, 48}, {32, 32}}, QList<QSize>{{48, 48}, {16, 16}}}) {
    const QByteArray File = MultiSizeIcon(Sizes);
    const TPicture Picture = DecodePicture(File);
    EXPECT_EQ(Picture.Format(), TPictureFormat::pfIcon);
    EXPECT_EQ(Picture.Width(), 48);
    EXPECT_EQ(Picture.Height(), 48);
    EXPECT_EQ(Picture.Bytes(), File);
  }
  // Of each size the deepest image is taken, wherever the list keeps it.
  const QList<TIconImage> Images = {{{16, 16}, 32}, {{32, 32}, 4},   {{32, 32}, 32}, {{32, 32}, 8},
                                    {{48, 48}, 8},  {{256, 256}, 0}, {{256, 256}, 0}};
  const struct {
    QSize Asked;
    int Chosen;
  } Cases[] = {{{}, 5}, {{16, 16}, 0}, {{20, 20}, 0}, {{40, 40}, 4}, {{24, 24}, 2}, {{32, 32}, 2}, {{1000, 1000}, 5}};
  for (const auto& Case : Cases)
    EXPECT_EQ(IconImageIndex(Images, Case.Asked), Case.Chosen) << Case.Asked.width();
  EXPECT_EQ(IconImageIndex({}, {}), -1);
}

// One image of an icon file: its bytes and the bits per pixel that its list
// entry gives, which writers often leave 0.
struct TIconEntry {
  QSize Size;
  QByteArray Data;
  int ListedBits = 0;
};

// A bitmap image of an icon in one colour, with Bits per pixel: a header of
// twice its height, a table whose first colour every pixel takes, the
// colour rows and an opaque mask.
TIconEntry OneColourIconBitmap(int Side, int Bits, QRgb Colour)
{
  QByteArray Data;
  for (const uint32_t Value : {40U, uint32_t(Side), uint32_t(2 * Side)})
    AppendLE(Data, Value, 4);
  AppendLE(Data, 1, 2);
  AppendLE(Data, uint32_t(Bits), 2);
  Data.append(QByteArray(24, '\0'));
  const int Colours = Bits <= 8 ? 1 << Bits : 0;
  for (int Entry = 0; Entry < Colours; ++Entry)
    AppendLE(Data, Entry == 0 ? (Colour & 0xFFFFFF) : 0, 4);
  const int RowBytes = (Side * Bits + 31) / 32 * 4;
  for (int y = 0; y < Side; ++y) {
    QByteArray Row(RowBytes, '\0');
    for (int x = 0; Bits == 32 && x < Side; ++x)
      qToLittleEndian<quint32>(Colour | 0xFF000000, Row.data() + 4 * x);
    Data.append(Row);
  }
  Data.append(QByteArray((Side + 31) / 32 * 4 * Side, '\0'));
  return {{Side, Side}, Data};
}

QByteArray IconFile(const QList<TIconEntry>& Entries)
{
  QByteArray File;
  AppendLE(File, 0, 2);
  AppendLE(File, 1, 2);
  AppendLE(File, uint32_t(Entries.size()), 2);
  uint32_t Offset = 6 + 16 * uint32_t(Entries.size());
  for (const TIconEntry& Entry : Entries) {
    File.append(char(Entry.Size.width())).append(char(Entry.Size.height())).append(2, '\0');
    AppendLE(File, 1, 2);
    AppendLE(File, uint32_t(Entry.ListedBits), 2);
    AppendLE(File, uint32_t(Entry.Data.size()), 4);
    AppendLE(File, Offset, 4);
    Offset += uint32_t(Entry.Data.size());
  }
  for (const TIconEntry& Entry : Entries)
    File += Entry.Data;
  return File;
}

// An icon keeping its largest size in 16 colours first, then in 256 colours
// and, as a PNG, in full colour with alpha: the full-colour one shows, told
// by the images' own headers whatever the list says.
TEST(PictureLoader, AnIconShowsItsDeepestImageOfItsLargestSize)
{
  TIconEntry Shallow = OneColourIconBitmap(32, 4, QuadRed);
  Shallow.ListedBits = 32;
  const TIconEntry SmallDeep = OneColourIconBitmap(16, 32, QuadGreen);
  QImage FullColour(32, 32, QImage::Format_ARGB32);
  FullColour.fill(QuadBlue);
  const TIconEntry Png{{32, 32}, Encoded(FullColour, "PNG")};
  const TIconEntry Palette = OneColourIconBitmap(32, 8, QuadWhite);
  const QByteArray File = IconFile({Shallow, SmallDeep, Png, Palette});
  const struct {
    int Index;
    int Bits;
  } Depths[] = {{0, 4}, {1, 32}, {2, 32}, {3, 8}, {4, 0}, {-1, 0}};
  for (const auto& Depth : Depths)
    EXPECT_EQ(IconImageBitsPerPixel(File, Depth.Index), Depth.Bits) << Depth.Index;

  const TPicture Picture = DecodePicture(File);
  EXPECT_EQ(Picture.Format(), TPictureFormat::pfIcon);
  ASSERT_EQ(Picture.Image().size(), QSize(32, 32));
  EXPECT_EQ(Picture.Image().pixel(16, 16) | 0xFF000000, QuadBlue);
  EXPECT_EQ(Picture.Bytes(), File);
}

// An icon whose header claims more images than the file has room for is
// refused as cut short, without looking for the missing ones past its end:
// each costs Qt a failed seek and a warning, and 65,535 of them took seconds.
TEST(PictureLoader, AnIconClaimingMoreImagesThanItHoldsIsRefused)
{
  static QStringList Warnings;
  Warnings.clear();
  QByteArray File = MultiSizeIcon({{16, 16}, {48, 48}});
  qToLittleEndian<quint16>(0xFFFF, File.data() + 4);
  const QtMessageHandler Previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Message) { Warnings << Message; });
  QString Refusal;
  try {
    DecodePicture(File);
  } catch (const EPictureError& Error) {
    Refusal = Error.Message();
  }
  qInstallMessageHandler(Previous);
  EXPECT_EQ(Refusal, QStringLiteral("the file ends before its list of pictures does"));
  EXPECT_EQ(Warnings, QStringList());
}

TEST(PictureLoader, AFileIsToldByItsContentNotItsName)
{
  QTemporaryDir Folder;
  const QString FileName = Folder.filePath(QStringLiteral("photo.jpg"));
  WriteTestFile(FileName, PngWithAlpha(Width, Height));
  const TPicture Picture = LoadPictureFile(FileName);
  EXPECT_EQ(Picture.Format(), TPictureFormat::pfPNG);
  EXPECT_EQ(Picture.Width(), Width);
}

TEST(PictureLoader, JpegSettingsChooseScaleColoursAndSpeed)
{
  const QByteArray Bytes = Jpeg(200, 100);
  for (int Scale = 0; Scale <= 3; ++Scale) {
    SCOPED_TRACE(Scale);
    TJPEGOptions Options;
    Options.Scale = Scale;
    const TPicture Picture = DecodePicture(Bytes, Options);
    EXPECT_EQ(Picture.Width(), (200 + (1 << Scale) - 1) >> Scale);
    EXPECT_EQ(Picture.Height(), (100 + (1 << Scale) - 1) >> Scale);
    EXPECT_EQ(Picture.JPEGOptions().Scale, Scale);
  }
  TJPEGOptions Grey;
  Grey.Grayscale = true;
  const QImage GreyImage = DecodePicture(Bytes, Grey).Image();
  ASSERT_FALSE(GreyImage.isNull());
  const QRgb Red = GreyImage.pixel(50, 25);
  EXPECT_EQ(qRed(Red), qGreen(Red));
  EXPECT_EQ(qGreen(Red), qBlue(Red));

  for (const int Performance : {0, 1}) {
    SCOPED_TRACE(Performance);
    TJPEGOptions EightBit;
    EightBit.PixelFormat = 1;
    EightBit.Performance = Performance;
    const TPicture Picture = DecodePicture(Bytes, EightBit);
    ExpectQuadrants(Picture.Image(), 40);
  }
  EXPECT_FALSE(DecodePicture(Bytes).ProgressiveEncoding());
  EXPECT_TRUE(DecodePicture(Jpeg(200, 100, true)).ProgressiveEncoding());

  // Other settings decode the same bytes again; the bytes stay.
  TJPEGOptions Half;
  Half.Scale = 1;
  const TPicture Full = DecodePicture(Bytes);
  const TPicture Halved = WithJPEGOptions(Full, Half);
  EXPECT_EQ(Halved.Width(), 100);
  EXPECT_EQ(Halved.Bytes(), Bytes);
}

TEST(PictureLoader, Jpeg2000IsKeptAsPng)
{
  REQUIRE_PROGRAM("convert", "imagemagick");
  QTemporaryDir Folder;
  const QString Source = Folder.filePath(QStringLiteral("q.png"));
  const QString Target = Folder.filePath(QStringLiteral("q.jp2"));
  WriteTestFile(Source, Encoded(Quadrants(Width, Height), "PNG"));
  ASSERT_EQ(
      QProcess::execute(QStringLiteral("convert"), {Source, QStringLiteral("-quality"), QStringLiteral("0"), Target}),
      0);
  const TPicture Picture = LoadPictureFile(Target);
  EXPECT_EQ(Picture.Format(), TPictureFormat::pfPNG);
  EXPECT_EQ(Picture.Width(), Width);
  EXPECT_EQ(Picture.Height(), Height);
  ExpectQuadrants(Picture.Image(), 4);
  EXPECT_EQ(DecodePicture(Picture.Bytes()).Width(), Width);
}

TEST(PictureLoader, DamagedFilesGiveTheFileAndTheFaultWithoutTakingMemory)
{
  const QByteArray Png = PngWithAlpha(300, 200);
  const QByteArray Photo = Jpeg(300, 200);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Fault;
  } const Cases[] = {
      {"cut.png", Png.left(Png.size() / 2), "ends before"},
      {"cut.jpg", Photo.left(Photo.size() / 2), "ends before"},
      {"huge.png", Png.left(16) + QByteArray("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8) + Png.mid(24), "100000 × 100000"},
      {"huge.bmp", BitmapHeader(100000, 100000, 24, 0, 0) + QByteArray(64, '\0'), "100000 × 100000"},
      {"huge.gif", GifHeader(65535, 65535) + QByteArray(",\0\0\0\0\xFF\xFF\xFF\xFF\0\x08\x01\0\0;", 15),
       "65535 × 65535"},
      {"huge.jpg",
       Jpeg(8, 8).replace(QByteArray("\xFF\xC0\x00\x11\x08\x00\x08\x00\x08", 9),
                          QByteArray("\xFF\xC0\x00\x11\x08\xFF\x00\xFF\x00", 9)),
       "65280 × 65280"},
      {"huge.j2k", Jpeg2000Header(100000, 100000) + QByteArray(64, '\0'), "100000 × 100000"},
      {"notes.png", QByteArray("these are not the bytes of a picture"), "no picture"},
      {"empty.gif", QByteArray(), "empty"},
  };
  QTemporaryDir Folder;
  const long PeakBefore = PeakMemoryKB();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString FileName = Folder.filePath(QString::fromLatin1(Case.Name));
    WriteTestFile(FileName, Case.Bytes);
    try {
      LoadPictureFile(FileName);
      ADD_FAILURE() << "loaded";
    } catch (const EPictureError& Error) {
      EXPECT_TRUE(Error.Message().contains(QString::fromLatin1(Case.Name))) << Error.Message().toStdString();
      EXPECT_TRUE(Error.Message().contains(QString::fromUtf8(Case.Fault))) << Error.Message().toStdString();
    }
  }
  EXPECT_LT(PeakMemoryKB() - PeakBefore, MemoryAllowanceKB(64 * 1024));
}

// Bytes decoded again while a picture of them lives, from a file or a design
// stream, share its decoding; other JPEG options decode anew.
TEST(PictureLoader, TheSameBytesShareOneDecodingWhileAPictureOfThemLives)
{
  const QByteArray Photo = Jpeg(64, 48);
  const TPicture First = DecodePicture(Photo);
  const TDecodedPicture* Decoding = First.Decoded().get();
  EXPECT_EQ(DecodePicture(QByteArray(Photo.constData(), Photo.size())).Decoded().get(), Decoding);
  const TPicture Stored = StoredPicture(TPictureFormat::pfJPEG, Photo);
  EXPECT_EQ(Stored.Decoded().get(), Decoding);
  EXPECT_EQ(Stored.Bytes(), Photo);
  TJPEGOptions Half;
  Half.Scale = 1;
  const TPicture Smaller = DecodePicture(Photo, Half);
  EXPECT_NE(Smaller.Decoded().get(), Decoding);
  EXPECT_EQ(Smaller.NaturalSize(), QSize(32, 24));
  EXPECT_EQ(Smaller.JPEGOptions(), Half);
  ExpectQuadrants(Stored.Image(), 8);
}

// A picture declaring more pixels than a print of a label needs is decoded
// smaller, by eighths, keeping its natural size and its look; a few hundred
// bytes claiming 9999 × 9999 take tens of megabytes, not hundreds.
TEST(PictureLoader, APictureDeclaringMorePixelsThanAPrintNeedsIsDecodedSmaller)
{
  const QByteArray Photo = Jpeg(400, 300);
  struct TCase {
    int Scale;
    qint64 MaxDecoded;
    QSize Natural;
  } const Cases[] = {{0, 20'000, {400, 300}}, {1, 20'000, {200, 150}}, {0, 120'000, {400, 300}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.MaxDecoded);
    TJPEGOptions Options;
    Options.Scale = Case.Scale;
    const TJpegDecoding Decoding = DecodeJpeg(Photo, Options, MaxPicturePixels, Case.MaxDecoded);
    EXPECT_EQ(Decoding.NaturalSize, Case.Natural);
    const qint64 Pixels = qint64(Decoding.Image.width()) * Decoding.Image.height();
    EXPECT_LE(Pixels, Case.MaxDecoded);
    EXPECT_GT(Pixels, Case.MaxDecoded / 4);
    ExpectQuadrants(Decoding.Image, 8);
  }

  const QByteArray Claiming = Jpeg(8, 8).replace(QByteArray("\xFF\xC0\x00\x11\x08\x00\x08\x00\x08", 9),
                                                 QByteArray("\xFF\xC0\x00\x11\x08\x27\x0F\x27\x0F", 9));
  ForgetPeakResidentMemory();
  const long Before = PeakResidentKB();
  try {
    const TPicture Picture = DecodePicture(Claiming);
    EXPECT_EQ(Picture.NaturalSize(), QSize(9999, 9999));
    EXPECT_LE(qint64(Picture.Image().width()) * Picture.Image().height(), MaxDecodedPicturePixels);
  } catch (const EPictureError& Error) {
    EXPECT_TRUE(Error.Message().contains(QStringLiteral("ends before"))) << Error.Message().toStdString();
  }
  EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(120 * 1024));
}

// Quadrants in a palette of their four colours, made quickly at any size.
QImage PaletteQuadrants(int Width, int Height)
{
  QImage Image(Width, Height, QImage::Format_Indexed8);
  Image.setColorTable(QuadrantColours());
  for (int y = 0; y < Height; ++y) {
    uchar* Line = Image.scanLine(y);
    std::fill(Line, Line + Width / 2, uchar(QuadrantOf(0, y, Width, Height)));
    std::fill(Line + Width / 2, Line + Width, uchar(QuadrantOf(Width - 1, y, Width, Height)));
  }
  return Image;
}

// Past the pixels a print needs, a PNG is averaged down as its rows are
// read, never held whole; a bitmap or a GIF that large, whose reader would
// hold it whole, is refused with the size it declares.
TEST(PictureLoader, ARasterPictureOfMorePixelsThanAreDecodedNeverLiesWholeInMemory)
{
  const QSize Natural(6000, 5000);
  const QByteArray Png = Encoded(PaletteQuadrants(Natural.width(), Natural.height()), "PNG");
  ForgetPeakResidentMemory();
  long Before = PeakResidentKB();
  {
    const TPicture Picture = DecodePicture(Png);
    EXPECT_EQ(Picture.NaturalSize(), Natural);
    const QSize Decoded = Picture.Image().size();
    EXPECT_LE(qint64(Decoded.width()) * Decoded.height(), MaxDecodedPicturePixels);
    EXPECT_GT(qint64(Decoded.width()) * Decoded.height(), MaxDecodedPicturePixels * 9 / 10);
    ExpectQuadrants(Picture.Image(), 0);
  }
  // The result alone takes 96 MB; decoded whole first it took 120 MB more.
  EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(120 * 1024));

  struct TCase {
    const char* Name;
    QByteArray Bytes;
  } const Refused[] = {
      {"bitmap", Bitmap(Natural.width(), Natural.height(), 1)},
      {"gif",
       GifHeader(Natural.width(), Natural.height()) + QByteArray(",\0\0\0\0\xFF\xFF\xFF\xFF\0\x08\x01\0\0;", 15)},
  };
  for (const TCase& Case : Refused) {
    SCOPED_TRACE(Case.Name);
    ForgetPeakResidentMemory();
    Before = PeakResidentKB();
    try {
      DecodePicture(Case.Bytes);
      ADD_FAILURE() << "decoded";
    } catch (const EPictureError& Error) {
      EXPECT_TRUE(Error.Message().contains(QStringLiteral("6000 × 5000"))) << Error.Message().toStdString();
    }
    EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(32 * 1024));
  }
}

TEST(PictureLoader, AStoredPictureThatDoesNotDecodeKeepsItsBytes)
{
  const QByteArray Photo = Jpeg(60, 40);
  const QByteArray Cut = Photo.left(Photo.size() - 40);
  TJPEGOptions Options;
  Options.Performance = 1;
  const TPicture Damaged = StoredPicture(TPictureFormat::pfJPEG, Cut, Options);
  EXPECT_EQ(Damaged.Format(), TPictureFormat::pfJPEG);
  EXPECT_EQ(Damaged.Bytes(), Cut);
  EXPECT_FALSE(Damaged.IsDecoded());
  EXPECT_EQ(Damaged.Width(), 0);
  EXPECT_FALSE(Damaged.Fault().isEmpty());
  EXPECT_EQ(Damaged.JPEGOptions(), Options);

  const TPicture Sound = StoredPicture(TPictureFormat::pfJPEG, Photo, Options);
  EXPECT_TRUE(Sound.IsDecoded());
  EXPECT_EQ(Sound.Bytes(), Photo);
  EXPECT_TRUE(StoredPicture(TPictureFormat::pfNone, Photo).IsEmpty());
  // A stored kind that the bytes contradict shows nothing, and loses nothing.
  const TPicture Mislabelled = StoredPicture(TPictureFormat::pfGIF, Photo);
  EXPECT_FALSE(Mislabelled.IsDecoded());
  EXPECT_EQ(Mislabelled.Bytes(), Photo);
}

} // namespace
