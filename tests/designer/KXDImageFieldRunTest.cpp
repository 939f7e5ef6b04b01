#include "designer/PageSupport.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDImageDataOption.h"
#include "document/KXDImageFieldCopies.h"
#include "platform/db/DbDataset.h"
#include "support/FakeShellServices.h"
#include "support/LinkedPictures.h"
#include "support/ScopedState.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int LabelLayer = 10001;
constexpr int Eighth = 3;

// A picture of one colour at Path, in the format its extension names.
QString WritePicture(const QString& Path, QSize Size, QColor Colour)
{
  QDir().mkpath(QFileInfo(Path).path());
  QImage Picture(Size, QImage::Format_RGB32);
  Picture.fill(Colour);
  Picture.save(Path);
  return Path;
}

// Every file below Folder with its size and time of last change.
QMap<QString, QPair<qint64, QDateTime>> FilesBelow(const QString& Folder)
{
  QMap<QString, QPair<qint64, QDateTime>> Files;
  QDirIterator It(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QFileInfo File(It.next());
    Files.insert(File.filePath(), {File.size(), File.lastModified()});
  }
  return Files;
}

const QDateTime LongAgo(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

void DateBack(const QString& Path)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  ASSERT_TRUE(File.setFileTime(LongAgo, QFileDevice::FileModificationTime));
}

// A 50 × 30 mm label whose data picture keeps eighth-size copies of the
// photos its records name, in the page's temporary folder.
class ImageFieldRun : public testing::Test {
protected:
  ImageFieldRun() { Prepare(Designer, QStringLiteral("Temp")); }

  void Prepare(TKXDesigner& Page, const QString& TempName)
  {
    ShowSingleLabel(Page, QStringLiteral("50x30"), 50, 30);
    Page.Page().LabelFiles().StoreIn(Root.filePath(TempName) + QLatin1Char('/'));
    QDir().mkpath(Page.Page().LabelFiles().Folder());
    Page.Page().NameOpenDesign(QStringLiteral("Shop.kvf"));
    Page.Page().MarkVantaMark9(true);
  }

  TKXImage* LinkPictures(const QStringList& Photos)
  {
    Records = std::make_unique<TLinkedPictures>(Photos);
    Designer.Page().SetDataSource(Records.get());
    Records->Link();
    auto* Picture = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
    Picture->SetLayer(LabelLayer);
    Picture->SetImageDataStatus(true);
    Picture->ImageOptions()->Scale = Eighth;
    Picture->SetObjectBounds(5, 5, 30, 20);
    Picture->SetDataGubun(TKXDataGubun::dgField);
    Picture->SetDataField(QStringLiteral("Photo"));
    return Picture;
  }

  QString Photo(const QString& Name, QSize Size, QColor Colour = Qt::red)
  {
    return WritePicture(Root.filePath(QStringLiteral("Photos/") + Name), Size, Colour);
  }
  QString CopyOf(const QString& Source, const TKXDesigner& Page) const
  {
    return Page.Page().ImageFieldCopies().CreateConvertedFileName(Source, Eighth);
  }
  QString CopyOf(const QString& Source) const { return CopyOf(Source, Designer); }
  static QSize CopySize(QSize Source) { return CopyScale(Source, Eighth, 50, 30).Size; }

  // A main window whose progress windows are stopped at a position.
  class TShellWithWindows : public TFakeShellServices {
  public:
    class TStoppedWindow : public TKXImageProgress {
    public:
      explicit TStoppedWindow(int StopsAt) : FStopsAt(StopsAt) {}
      void Show() override {}
      void SetProgressMax(int) override {}
      void SetProgress(int Position, bool) override { FAborted = Position == FStopsAt; }
      bool isAborted() const override { return FAborted; }

    private:
      int FStopsAt;
      bool FAborted = false;
    };
    std::unique_ptr<TKXImageProgress> CreateImageProgress(QWidget*) override
    {
      return std::make_unique<TStoppedWindow>(WindowStopsAt);
    }
    int WindowStopsAt = -1;
  };

  QTemporaryDir Root;
  TShellWithWindows Shell;
  const TScopedCurrent<TKXShellServices> CurrentShell{frmMain, &Shell};
  std::unique_ptr<TLinkedPictures> Records;
  TKXDesigner Designer;
};

} // namespace

// Four records naming two photos give one copy of each, of the size the
// label needs; a second run rewrites neither, and a copy of the wrong size,
// or of a photo written anew since, is made again. The records stand where they stood, their listeners told
// nothing of the walk.
TEST_F(ImageFieldRun, EachPhotoIsCopiedOnceAndAgainOnlyWhenItsSizeOrItsPhotoChanged)
{
  const QString Wide = Photo(QStringLiteral("wide.jpg"), {800, 600});
  const QString Tall = Photo(QStringLiteral("tall.jpg"), {600, 800});
  LinkPictures({Wide, Tall, Wide, Tall});
  Records->GoTo(3);
  int Heard = 0;
  Records->DataSet()->OnDataChange = [&] { ++Heard; };

  Designer.CreateTempImageData(false, nullptr);
  EXPECT_EQ(PictureFileSize(CopyOf(Wide)), CopySize({800, 600}));
  EXPECT_EQ(PictureFileSize(CopyOf(Tall)), CopySize({600, 800}));
  QStringList Copies;
  for (QDirIterator It(Designer.Page().LabelFiles().Folder() + QStringLiteral("ImageField_IMG"), QDir::Files,
                       QDirIterator::Subdirectories);
       It.hasNext();)
    Copies << It.next();
  Copies.sort();
  EXPECT_EQ(Copies, QStringList({CopyOf(Tall), CopyOf(Wide)}));
  EXPECT_EQ(Records->DataSet()->RecNo(), 3);
  EXPECT_EQ(Heard, 0);
  EXPECT_TRUE(Records->DataSet()->OnDataChange) << "the listener is back";
  EXPECT_FALSE(Designer.ImageCopyRun().IsImageDataEx);

  DateBack(CopyOf(Wide));
  DateBack(CopyOf(Tall));
  Designer.CreateTempImageData(false, nullptr);
  EXPECT_EQ(QFileInfo(CopyOf(Wide)).lastModified(), LongAgo);
  EXPECT_EQ(QFileInfo(CopyOf(Tall)).lastModified(), LongAgo);

  WritePicture(CopyOf(Tall), {10, 10}, Qt::green);
  Designer.CreateTempImageData(false, nullptr);
  EXPECT_EQ(PictureFileSize(CopyOf(Tall)), CopySize({600, 800}));
  EXPECT_EQ(QFileInfo(CopyOf(Wide)).lastModified(), LongAgo);

  DateBack(CopyOf(Tall));
  Photo(QStringLiteral("tall.jpg"), {600, 800}, Qt::blue);
  Designer.CreateTempImageData(false, nullptr);
  EXPECT_NE(QFileInfo(CopyOf(Tall)).lastModified(), LongAgo) << "a photo written anew is copied again";
  EXPECT_EQ(QFileInfo(CopyOf(Wide)).lastModified(), LongAgo);
}

// Packaged names that climb out of the package's folders show nothing, and
// neither the run nor the records read or write a file anywhere.
TEST_F(ImageFieldRun, NamesLeadingOutOfThePackageReadAndWriteNothing)
{
  WritePicture(Root.filePath(QStringLiteral("x/evil.jpg")), {800, 600}, Qt::red);
  WritePicture(Root.filePath(QStringLiteral("Temp/x/evil.jpg")), {800, 600}, Qt::red);
  WritePicture(Root.filePath(QStringLiteral("Temp/Shop/x/evil.jpg")), {800, 600}, Qt::red);
  const auto Before = FilesBelow(Root.path());
  const QStringList Names = {QStringLiteral("..\\..\\..\\..\\x\\evil.jpg"),
                             QStringLiteral("..\\..\\..\\..\\..\\x\\evil.jpg"), QStringLiteral("../../../x/evil.jpg"),
                             QStringLiteral("..\\..\\x\\evil.jpg")};
  TKXImage* Picture = LinkPictures(Names);
  Designer.CreateTempImageData(false, nullptr);
  for (int Record = 1; Record <= Names.size(); ++Record) {
    SCOPED_TRACE(Names.at(Record - 1).toStdString());
    Records->GoTo(Record);
    EXPECT_TRUE(Picture->ShowsPlaceholder());
  }
  EXPECT_EQ(FilesBelow(Root.path()), Before);
}

// The copies belong to the page, not to its view: a page without one, as
// the print pipeline lays out, finds the copies the surface makes.
TEST_F(ImageFieldRun, APageWithoutAViewFindsTheSurfacesCopies)
{
  const QString Jpeg = Photo(QStringLiteral("wide.jpg"), {800, 600});
  TKXPageModel Bare;
  Bare.LabelFiles().StoreIn(Designer.Page().LabelFiles().Folder());
  Bare.NameOpenDesign(Designer.Page().OpenDesignName());
  Bare.PutBackStock(Designer.Page().Stock());
  const QString Copy = Bare.ImageFieldCopies().CreateConvertedFileName(Jpeg, Eighth);
  EXPECT_FALSE(Copy.isEmpty());
  EXPECT_EQ(Copy, CopyOf(Jpeg));
}

// Moving to a record shows its copy, not the photo, also for a packaged
// picture named relatively: copies painted over in another colour show at
// their own size. A JPEG copy is fitted by the photo's own ratio, read from
// its header.
TEST_F(ImageFieldRun, ARecordShowsTheCopyOfItsPhoto)
{
  const QString Jpeg = Photo(QStringLiteral("wide.jpg"), {800, 600});
  const QString Png = Photo(QStringLiteral("tall.png"), {300, 600});
  // A package's picture, unpacked below the design's name.
  const QString Packaged = QStringLiteral("..\\Image\\p.jpg");
  WritePicture(Designer.Page().LabelFiles().Folder() + QStringLiteral("Shop/ImageField_IMG/Origin/Image/p.jpg"),
               {600, 800}, Qt::red);
  const QString PackagedCopy =
      Designer.Page().ImageFieldCopies().ChangeRelativeFileName(Packaged, QStringLiteral("Convert"), Eighth);
  TKXImage* Picture = LinkPictures({Jpeg, Png, Packaged});
  Designer.CreateTempImageData(false, nullptr);
  for (const QString& Copy : {CopyOf(Jpeg), CopyOf(Png), PackagedCopy})
    WritePicture(Copy, PictureFileSize(Copy), Qt::blue);

  for (const auto& [Record, Source] :
       {std::pair{2, QSize(300, 600)}, std::pair{1, QSize(800, 600)}, std::pair{3, QSize(600, 800)}}) {
    SCOPED_TRACE(Record);
    Records->GoTo(Record);
    EXPECT_EQ(Picture->Picture().NaturalSize(), CopySize(Source));
    const QColor Shown = Picture->Picture().Image().pixelColor(5, 5);
    EXPECT_GT(Shown.blue(), 200);
    EXPECT_LT(Shown.red(), 50);
    const TRect Box = Picture->BoundsRect();
    EXPECT_NEAR(double(Box.Width()) / Box.Height(), double(Source.width()) / Source.height(), 0.03);
  }
}

// A record shows the picture its name gives as it is now: a photo written
// anew in its place at the same size, or, where the name finds nothing, the
// picture the open package carries, whichever package that is, and also when
// a package of the same name was unpacked in the same place before it.
TEST_F(ImageFieldRun, ARecordShowsThePictureBehindItsNameNow)
{
  const QString Guest = Photo(QStringLiteral("guest.jpg"), {800, 600}, Qt::red);
  const QString Absent = Root.filePath(QStringLiteral("office/portraits/face.jpg"));
  TKXImage* Picture = LinkPictures({Guest, Absent});
  const auto Shown = [&](int Record) {
    Records->GoTo(Record);
    return Picture->Picture().Image().pixelColor(20, 20);
  };
  const auto Near = [](QColor Got, QColor Wanted) {
    return std::abs(Got.red() - Wanted.red()) < 40 && std::abs(Got.green() - Wanted.green()) < 40 &&
           std::abs(Got.blue() - Wanted.blue()) < 40;
  };
  EXPECT_TRUE(Near(Shown(1), Qt::red));
  Photo(QStringLiteral("guest.jpg"), {800, 600}, Qt::blue);
  EXPECT_TRUE(Near(Shown(1), Qt::blue)) << "the new photo shows";

  const QString OfficeA = Root.filePath(QStringLiteral("Temp/a/ImageField_IMG/Origin/office/portraits/face.jpg"));
  const QString OfficeB = Root.filePath(QStringLiteral("Temp/b/ImageField_IMG/Origin/office/portraits/face.jpg"));
  const struct {
    const char* Package;
    QString Carried;
    QColor Colour;
  } Packages[] = {{"first package", OfficeA, Qt::green},
                  {"another package", OfficeB, Qt::yellow},
                  {"the first again", OfficeA, Qt::green},
                  {"one of the same name, unpacked where the first was", OfficeA, Qt::magenta}};
  for (const auto& Package : Packages) {
    SCOPED_TRACE(Package.Package);
    WritePicture(Package.Carried, {600, 800}, Package.Colour);
    Records->Carried = [&](const QString& Name) { return Name == Absent ? Package.Carried : QString(); };
    Shown(1);
    EXPECT_TRUE(Near(Shown(2), Package.Colour));
  }
  Records->Carried = nullptr;
  Records->GoTo(2);
  EXPECT_TRUE(Picture->ShowsPlaceholder()) << "no package: no picture";
}

// A design read from its page record gets the copies of its data pictures
// once its records are linked, as the window makes them after opening;
// opened from the command line, the run reports in the main window's panel,
// which is hidden again, and the page no longer counts as opened so.
TEST_F(ImageFieldRun, ADesignReadFromItsRecordGetsItsCopies)
{
  const QString Wide = Photo(QStringLiteral("wide.jpg"), {800, 600});
  const QString Tall = Photo(QStringLiteral("tall.jpg"), {600, 800});
  LinkPictures({Wide, Tall});
  QByteArray Bytes;
  {
    QBuffer Out(&Bytes);
    Out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Designer.Page().Files().SaveToKXStream(Out));
  }

  TKXDesigner Reopened;
  Prepare(Reopened, QStringLiteral("Reopened"));
  Reopened.Page().SetDataSource(Records.get());
  Reopened.ImageCopyRun().IsDirectOpen = true;
  QBuffer In(&Bytes);
  In.open(QIODevice::ReadOnly);
  ASSERT_TRUE(Reopened.Page().Files().LoadFromKXStream(In, 430, Bytes.size()));
  Reopened.MakeImageCopies(Reopened.Page());
  EXPECT_EQ(PictureFileSize(CopyOf(Wide, Reopened)), CopySize({800, 600}));
  EXPECT_EQ(PictureFileSize(CopyOf(Tall, Reopened)), CopySize({600, 800}));
  EXPECT_FALSE(Reopened.ImageCopyRun().IsDirectOpen);
  EXPECT_EQ(Shell.PanelMax, 2);
  EXPECT_EQ(Shell.PanelPositions, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Shell.PanelShown);
}

// Stop ends the run at the next record, in the main window's panel of a
// page opened from the command line as in the progress window of any other:
// the records after it keep no copy, and the panel and its flag are cleared.
TEST_F(ImageFieldRun, StopEndsTheRunAtTheNextRecord)
{
  QStringList Photos;
  for (const char* Name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    Photos << Photo(QString::fromLatin1(Name), {800, 600});
  LinkPictures(Photos);
  for (const bool Panel : {true, false}) {
    SCOPED_TRACE(Panel ? "panel" : "window");
    QDir(Designer.Page().LabelFiles().Folder() + QStringLiteral("ImageField_IMG")).removeRecursively();
    Shell.PanelPositions.clear();
    Designer.ImageCopyRun().IsDirectOpen = Panel;
    Shell.OnPanelPosition = [&](int Position) {
      if (Position == 2)
        Designer.ImageCopyRun().mbProgPanelAbort = true;
    };
    Shell.WindowStopsAt = 2;
    Designer.CreateTempImageData(false, nullptr);
    EXPECT_TRUE(QFileInfo::exists(CopyOf(Photos.at(1))));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(Photos.at(2))));
    EXPECT_FALSE(QFileInfo::exists(CopyOf(Photos.at(3))));
    EXPECT_EQ(Shell.PanelPositions, (Panel ? std::vector<int>{1, 2} : std::vector<int>{}));
    EXPECT_FALSE(Shell.PanelShown);
    EXPECT_FALSE(Designer.ImageCopyRun().mbProgPanelAbort);
  }
}
