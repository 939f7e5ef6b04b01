#include "document/KXDImageFieldCopies.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"
#include "support/WmfFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

TEST(ImageFieldCopies, CopiesAreNamedBelowTheTemporaryFolder)
{
  const TKXImageFieldCopies Windows(QStringLiteral("C:/T/"), QStringLiteral("Shop.kvf"), 50, 30);
  EXPECT_EQ(Windows.CreateConvertedFileName(QStringLiteral("D:\\Photos\\2020\\a.jpg"), 1),
            QStringLiteral("C:/T/ImageField_IMG/Photos/2020/a-1_2.jpg"));
  const TKXImageFieldCopies Linux(QStringLiteral("/tmp/T"), QStringLiteral("Shop.kvf"), 50, 30);
  struct TCase {
    const char* Origin;
    int Index;
    const char* Copy;
  } const Cases[] = {
      {"/home/u/p/a.jpg", 3, "/tmp/T/ImageField_IMG/home/u/p/a-1_8.jpg"},
      // Only the final extension goes: the two sources keep apart.
      {"/home/u/p/a.b.jpg", 3, "/tmp/T/ImageField_IMG/home/u/p/a.b-1_8.jpg"},
      {"/home/u/p/a.png", 0, "/tmp/T/ImageField_IMG/home/u/p/a-1.png"},
      {"/home/u/p/a.png", 2, "/tmp/T/ImageField_IMG/home/u/p/a-1_4.png"},
      {"/home/u/p/a.png", 7, "/tmp/T/ImageField_IMG/home/u/p/a.png"},
      {"/home/u/../../p/a.gif", 1, "/tmp/T/ImageField_IMG/p/a-1_2.gif"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Origin);
    EXPECT_EQ(Linux.CreateConvertedFileName(QString::fromLatin1(Case.Origin), Case.Index),
              QString::fromLatin1(Case.Copy));
  }
}

TEST(ImageFieldCopies, PackagedPicturesResolveOnlyInsideTheirFolders)
{
  for (const QString& TempDir : {QStringLiteral("C:/T/"), QStringLiteral("/tmp/T")}) {
    SCOPED_TRACE(TempDir.toStdString());
    const QString Root = QDir::cleanPath(TempDir);
    const TKXImageFieldCopies Copies(TempDir, QStringLiteral("Shop.kvf"), 50, 30);
    const QString Relative = QStringLiteral("..\\Image\\a.jpg");
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Origin"), -1),
              Root + QStringLiteral("/Shop/ImageField_IMG/Origin/Image/a.jpg"));
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Convert"), 2),
              Root + QStringLiteral("/Shop/ImageField_IMG/Convert/Image/a-1_4.jpg"));
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Convert"), 1, QStringLiteral("Other")),
              Root + QStringLiteral("/Other/ImageField_IMG/Convert/Image/a-1_2.jpg"));
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Convert"), -1), QString());
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Elsewhere"), 1), QString());
    const QString Evil = QStringLiteral("..\\..\\..\\..\\x\\evil.jpg");
    EXPECT_EQ(Copies.ChangeRelativeFileName(Evil, QStringLiteral("Origin"), -1), QString());
    EXPECT_EQ(Copies.ChangeRelativeFileName(Evil, QStringLiteral("Convert"), 3), QString());
    EXPECT_EQ(Copies.ChangeRelativeFileName(Relative, QStringLiteral("Origin"), -1, QStringLiteral("../../etc")),
              QString());
  }
  EXPECT_EQ(TKXImageFieldCopies(QStringLiteral("/tmp/T"), QString(), 50, 30)
                .ChangeRelativeFileName(QStringLiteral("..\\a.jpg"), QStringLiteral("Origin"), -1),
            QString());
}

TEST(ImageFieldCopies, TheScaleKeepsTwoPixelsPerMillimetreWithinItsSteps)
{
  struct TCase {
    const char* Name;
    QSize Picture;
    int Index;
    QSize Label;
    double Factor;
    QSize Size;
  } const Cases[] = {
      {"a photo already large enough", {4000, 3000}, 3, {50, 30}, 0.125, {500, 375}},
      {"grown until tall enough", {200, 100}, 1, {50, 30}, 0.60, {120, 60}},
      {"half size at most 0.98", {10, 10}, 1, {50, 30}, 0.98, {10, 10}},
      {"quarter size at most 0.65", {1000, 1000}, 2, {1000, 1000}, 0.65, {650, 650}},
      {"eighth size at most 0.445", {2000, 2000}, 3, {1000, 1000}, 0.445, {890, 890}},
      {"nearly full size", {100, 100}, 0, {1000, 1000}, 0.99, {99, 99}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TCopyScale Scale = CopyScale(Case.Picture, Case.Index, Case.Label.width(), Case.Label.height());
    EXPECT_NEAR(static_cast<double>(Scale.Factor), Case.Factor, 1e-9);
    EXPECT_EQ(Scale.Size, Case.Size);
  }
}

TEST(ImageFieldCopies, OneCopyKeepsItsFormatAndItsScaledSize)
{
  QTemporaryDir Source;
  QTemporaryDir Temp;
  const TKXImageFieldCopies Copies(Temp.path(), QStringLiteral("Shop.kvf"), 20, 10);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    TPictureFormat Format;
  } const Cases[] = {
      {"a.png", PngWithAlpha(200, 100), TPictureFormat::pfPNG},
      {"b.jpg", Jpeg(200, 100), TPictureFormat::pfJPEG},
      {"c.gif", Gif(200, 100), TPictureFormat::pfGIF},
      {"d.bmp", Bitmap(200, 100, 24), TPictureFormat::pfBitmap},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Origin = Source.filePath(QString::fromLatin1(Case.Name));
    WriteTestFile(Origin, Case.Bytes);
    const QString Copy = Copies.CreateConvertedFileName(Origin, 1);
    ASSERT_TRUE(Copies.CreateTempImageOneData(Origin, Copy, 1, false));
    const TPicture Made = LoadPictureFile(Copy);
    EXPECT_EQ(Made.Format(), Case.Format);
    EXPECT_EQ(Made.Image().size(), CopyScale({200, 100}, 1, 20, 10).Size);
    EXPECT_EQ(ReadTestFile(Origin), Case.Bytes) << "the source stays as it was";
  }
}

// A metafile of 4000 × 1500 pixels keeps fewer in its image; the copy is
// scaled from the picture's own size and drawn from its vectors.
TEST(ImageFieldCopies, AMetafileIsCopiedAtTheScaleOfItsFrame)
{
  QTemporaryDir Source;
  QTemporaryDir Temp;
  const TKXImageFieldCopies Copies(Temp.path(), QStringLiteral("Shop.kvf"), 20, 10);
  WmfFiles::TWmfBuilder Builder;
  Builder.CreateBrush(0, WmfFiles::ColorRef(0, 160, 0)).Select(0).Rectangle(0, 0, 2000, 1500);
  const QString Origin = Source.filePath(QStringLiteral("drawing.png"));
  WriteTestFile(Origin, Builder.Placeable(QRect(0, 0, 4000, 1500), 96));
  const QString Copy = Copies.CreateConvertedFileName(Origin, 3);
  ASSERT_TRUE(Copies.CreateTempImageOneData(Origin, Copy, 3, false));
  const QImage Made = LoadPictureFile(Copy).Image();
  EXPECT_EQ(Made.size(), CopyScale({4000, 1500}, 3, 20, 10).Size);
  EXPECT_EQ(Made.pixelColor(Made.width() / 4, Made.height() / 2), QColor(0, 160, 0));
  EXPECT_EQ(Made.pixelColor(Made.width() * 3 / 4, Made.height() / 2), QColor(Qt::white));
}

TEST(ImageFieldCopies, NothingIsWrittenOutsideTheTemporaryFolderOrOverACopyAsked)
{
  QTemporaryDir Source;
  QTemporaryDir Temp;
  const TKXImageFieldCopies Copies(Temp.path(), QStringLiteral("Shop.kvf"), 20, 10);
  const QString Origin = Source.filePath(QStringLiteral("a.png"));
  WriteTestFile(Origin, PngWithAlpha(200, 100));
  const QString Existing = Temp.filePath(QStringLiteral("ImageField_IMG/a-1_2.png"));
  WriteTestFile(Existing, "kept");

  EXPECT_FALSE(Copies.CreateTempImageOneData(Origin, Existing, 1, true));
  EXPECT_EQ(ReadTestFile(Existing), QByteArray("kept"));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Origin, Source.filePath(QStringLiteral("a-1_2.png")), 1, false));
  EXPECT_FALSE(QFileInfo::exists(Source.filePath(QStringLiteral("a-1_2.png"))));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Origin, Temp.filePath(QStringLiteral("../x.png")), 1, false));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Origin, Existing, -1, false));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Origin, QString(), 1, false));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Source.filePath(QStringLiteral("missing.png")), Existing, 1, false));
  const QString Tiff = Source.filePath(QStringLiteral("scan.tif"));
  WriteTestFile(Tiff, PngWithAlpha(20, 10));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Tiff, Temp.filePath(QStringLiteral("scan-1_2.tif")), 1, false));
  const QString Cut = Source.filePath(QStringLiteral("cut.png"));
  WriteTestFile(Cut, PngWithAlpha(200, 100).left(60));
  EXPECT_FALSE(Copies.CreateTempImageOneData(Cut, Temp.filePath(QStringLiteral("cut-1_2.png")), 1, false));
  EXPECT_EQ(ReadTestFile(Existing), QByteArray("kept"));
}

} // namespace
