/*
 * Tests inserting pictures on a label page: loading files, choosing options in the information
 * dialog and shrinking a picture to the label's width. A shared fixture supplies the designer that
 * holds the images and a temporary folder for the files. Dialog tests hand over a list of images,
 * call FormShow, work the controls and compare texts, options or images. The last test runs the
 * whole path from AddManyObject through the modal dialog to the finished objects.
 */
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDClipArt.h"
#include "document/KXDImage.h"
#include "editors/KXPictureFit.h"
#include "editors/KXPictureInsertionWindows.h"
#include "editors/UNewImageInfo.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"
#include "support/WmfFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

struct TPicturePage : testing::Test {
  TPicturePage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(500, 400);
  }

  // The designer takes ownership through AdoptObject, so the returned pointer is only borrowed and
  // must not be deleted. The cast down is sound because the object was made as a TKXImage in the
  // same statement.
  TKXImage* NewImage(const QByteArray& Bytes)
  {
    auto* Image = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
    Image->SetPicture(DecodePicture(Bytes));
    Image->SetObjectBounds(TRect{10, 10, 60, 60});
    return Image;
  }

  QString File(const char* Name, const QByteArray& Bytes)
  {
    const QString FileName = Folder.filePath(QString::fromLatin1(Name));
    WriteTestFile(FileName, Bytes);
    return FileName;
  }

  TKXDesigner Designer;
  QTemporaryDir Folder;
};

// Choice 0 shows the reduced size and choice 1 the picture's own. A 1000 * 500 picture becomes 184
// * 92, which keeps its 2 : 1 shape; the 100 * 50 picture is below 184 wide and is shown
// unreduced.
TEST_F(TPicturePage, TheSizeNoteGivesTheReducedSizeForImageOptimizationOnly)
{
  TfrmNewImageInfo Dialog(nullptr);
  Dialog.ImageList = {NewImage(PngWithAlpha(1000, 500)), NewImage(PngWithAlpha(100, 50))};
  Dialog.meLabelWidth = 50;
  Dialog.mnStateZoom = 100;
  Dialog.FormShow();
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("184 * 92"));
  const QSize Optimised = Dialog.pnImageOpt->imgPreview->size();
  Dialog.pnImageOpt->rgAlign->button(2)->click();
  // Choice 2 is compared with the preview under choice 0, so that size has to be saved before the
  // click; the preview loses 12 pixels each way.
  EXPECT_EQ(Dialog.pnImageOpt->imgPreview->size(), Optimised - QSize(12, 12));
  Dialog.pnImageOpt->rgAlign->button(1)->click();
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("1000 * 500"));
  Dialog.pgcImageInfo->setCurrentIndex(1);
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("100 * 50")) << "narrower than the label";
}

TEST_F(TPicturePage, EachTabKeepsItsOwnChoicesAndOkAppliesThem)
{
  TKXImage* Png = NewImage(PngWithAlpha(80, 40));
  TKXImage* Photo = NewImage(Jpeg(80, 40, true));
  TKXImage* Gif = NewImage(PictureFiles::Gif(80, 40));
  TfrmNewImageInfo Dialog(nullptr);
  Dialog.ImageList = {Png, Photo, Gif};
  Dialog.FormShow();

  ASSERT_EQ(Dialog.pgcImageInfo->count(), 3);
  EXPECT_EQ(Dialog.pgcImageInfo->tabText(2), QStringLiteral("Image 3"));
  EXPECT_EQ(Dialog.pnImageOpt->rgAlign->checkedId(), 0);
  EXPECT_FALSE(Dialog.pnImageOpt->cbScale->isEnabled()) << "a PNG has no JPEG settings";

  Dialog.pgcImageInfo->setCurrentIndex(1);
  EXPECT_TRUE(Dialog.pnImageOpt->cbScale->isEnabled());
  EXPECT_TRUE(Dialog.pnImageOpt->cbProgressive->isEnabled());
  Dialog.pnImageOpt->rgAlign->button(3)->click();
  Dialog.pnImageOpt->cbScale->setCurrentIndex(1);
  // QComboBox emits activated only when a user picks an entry, so after setCurrentIndex the test
  // sends the signal itself for a handler of activated to run.
  emit Dialog.pnImageOpt->cbScale->activated(1);
  Dialog.pgcImageInfo->setCurrentIndex(2);
  // The tabs share one set of controls: the third must not inherit choice 3 from them, and the
  // second must get it back.
  EXPECT_EQ(Dialog.pnImageOpt->rgAlign->checkedId(), 0);
  Dialog.pgcImageInfo->setCurrentIndex(1);
  EXPECT_EQ(Dialog.pnImageOpt->rgAlign->checkedId(), 3);

  Dialog.ApplyToImages();
  EXPECT_EQ(Png->ImageAlign(), 0);
  EXPECT_EQ(Photo->ImageAlign(), 3);
  EXPECT_EQ(Gif->ImageAlign(), 0);
  EXPECT_EQ(Photo->Picture().JPEGOptions().Scale, 1);
  // Scale 1 halves the JPEG: 80 pixels become 40.
  EXPECT_EQ(Photo->Picture().Width(), 40);
  EXPECT_EQ(Dialog.ImageOptionList[0].FScale, 0);
  EXPECT_FALSE(Dialog.ImageOptionList[0].FProgressiveEncoding);
}

TEST_F(TPicturePage, AWidePictureIsResampledToTheLabelsWidthInItsOwnFormat)
{
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    TPictureFormat Format;
  } const Cases[] = {
      {"png", PngWithAlpha(1000, 500), TPictureFormat::pfPNG},
      {"jpeg", Jpeg(1000, 500), TPictureFormat::pfJPEG},
      {"gif", PictureFiles::Gif(1000, 500), TPictureFormat::pfGIF},
      {"bmp", Bitmap(1000, 500, 24), TPictureFormat::pfBitmap},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKXImage* Image = NewImage(Case.Bytes);
    ASSERT_TRUE(FitPictureToLabel(*Image, 100, 50));
    EXPECT_EQ(Image->Picture().Format(), Case.Format);
    EXPECT_EQ(Image->Picture().Image().size(), QSize(184, 92));
    EXPECT_EQ(Image->BoundsRect(), (TRect{10, 10, 194, 102}));
  }
  // At 150 pixels this picture is already narrower than the 184 the wide ones were reduced to, so
  // the call returns false and the stored bytes must be identical, not merely encoded again.
  TKXImage* Narrow = NewImage(PngWithAlpha(150, 75));
  const QByteArray Kept = Narrow->Picture().Bytes();
  EXPECT_FALSE(FitPictureToLabel(*Narrow, 100, 50));
  EXPECT_EQ(Narrow->Picture().Bytes(), Kept);
  TKXImage* Damaged = NewImage(PngWithAlpha(10, 10));
  Damaged->SetPicture(StoredPicture(TPictureFormat::pfPNG, PngWithAlpha(1000, 500).left(50)));
  EXPECT_FALSE(FitPictureToLabel(*Damaged, 100, 50));
}

// 4000 × 1500 pixels at 96 per inch: more than a metafile's pixels hold,
// so its image is smaller than the picture.
QByteArray LargeMetafile()
{
  WmfFiles::TWmfBuilder Builder;
  // The brush is created in slot 0 and selected before the rectangle, which is filled with the
  // brush current at that moment. The rectangle covers only the left half of the 4000 wide frame.
  Builder.CreateBrush(0, WmfFiles::ColorRef(0, 160, 0)).Select(0).Rectangle(0, 0, 2000, 1500);
  return Builder.Placeable(QRect(0, 0, 4000, 1500), 96);
}

TEST_F(TPicturePage, AMetafileIsSizedByItsFrameAndKeepsItsDrawing)
{
  TKXImage* Image = NewImage(LargeMetafile());
  // Guards the premise: if the decoded image were 4000 wide, sizing by image and sizing by frame
  // would give the same results.
  ASSERT_LT(Image->Picture().Image().width(), 4000);
  TfrmNewImageInfo Dialog(nullptr);
  Dialog.ImageList = {Image};
  Dialog.meLabelWidth = 50;
  Dialog.mnStateZoom = 100;
  Dialog.FormShow();
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("184 * 69"));
  Dialog.pnImageOpt->rgAlign->button(1)->click();
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("4000 * 1500"));

  const QByteArray Bytes = Image->Picture().Bytes();
  // The height follows the frame's shape, 184 * 1500 / 4000 = 69, so the bottom edge is 10 + 69 =
  // 79. Only the bounds change; the drawing is not resampled, hence the unchanged bytes.
  ASSERT_TRUE(FitPictureToLabel(*Image, 100, 50));
  EXPECT_EQ(Image->Picture().Format(), TPictureFormat::pfMetafile);
  EXPECT_EQ(Image->Picture().Bytes(), Bytes);
  EXPECT_EQ(Image->BoundsRect(), (TRect{10, 10, 194, 79}));
}

TEST_F(TPicturePage, AFileThatCannotBeReadIsToldAndInsertsNothing)
{
  TKXPictureInsertionWindows Windows(&Designer);
  TKXImage Image(Designer.Page());
  // The presenter is shared, so messages left from earlier would spoil the count of one below.
  TestPresenter().Reset();
  EXPECT_FALSE(Windows.LoadPicture(Image, File("cut.png", PngWithAlpha(100, 50).left(40))));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().first().Text.contains(QStringLiteral("cut.png")));
  EXPECT_TRUE(Image.Picture().IsEmpty());
  const QString Good = File("good.jpg", Jpeg(100, 50));
  EXPECT_TRUE(Windows.LoadPicture(Image, Good));
  EXPECT_EQ(Image.strSrcName, Good);
  EXPECT_EQ(Image.Picture().Format(), TPictureFormat::pfJPEG);
}

// The clip-art tool loads its chosen metafiles the same way as pictures.
TEST_F(TPicturePage, ClipArtTakesItsMetafileAsAPictureDoes)
{
  TKXPictureInsertionWindows Windows(&Designer);
  TKXClipArtN ClipArt(Designer.Page());
  const QString Box = File("box.wmf", WmfFiles::NarrowBlueBox(40));
  ASSERT_TRUE(Windows.LoadPicture(ClipArt, Box));
  EXPECT_EQ(ClipArt.strSrcName, Box);
  EXPECT_EQ(ClipArt.Picture().Format(), TPictureFormat::pfMetafile);
}

// The picture-open dialog answered with files of the test's choosing; the
// information dialog is the real one, confirmed with its OK button.
class TChosenFiles : public TKXPictureInsertionWindows {
public:
  TChosenFiles(QWidget* Owner, QStringList Files) : TKXPictureInsertionWindows(Owner), FFiles(std::move(Files)) {}
  bool ChooseImageFiles(QStringList& Files) override
  {
    Files = FFiles;
    return true;
  }

private:
  QStringList FFiles;
};

TEST_F(TPicturePage, SeveralFilesAreInsertedThroughTheInformationDialog)
{
  Designer.Creation().SetPictureInsertion(std::make_unique<TChosenFiles>(
      &Designer, QStringList{File("a.png", PngWithAlpha(80, 40)), File("b.jpg", Jpeg(40, 40))}));
  // Queued before AddManyObject, which does not return until the modal dialog is closed; the timer
  // fires inside the dialog's own event loop. An ASSERT in here leaves only the lambda, not the
  // test.
  QTimer::singleShot(0, [] {
    auto* Dialog = qobject_cast<TfrmNewImageInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Image Registration information"));
    Dialog->pgcImageInfo->setCurrentIndex(1);
    Dialog->pnImageOpt->rgAlign->button(3)->click();
    QTest::mouseClick(Dialog->btnOk, Qt::LeftButton);
  });
  const auto Inserted = Designer.Creation().AddManyObject(TObjectType::otImage, TRect{20, 20, 120, 120});
  ASSERT_EQ(Inserted.size(), 2u);
  const auto* First = static_cast<const TKXImage*>(Inserted[0]);
  const auto* Second = static_cast<const TKXImage*>(Inserted[1]);
  EXPECT_EQ(First->Picture().Format(), TPictureFormat::pfPNG);
  // The box keeps its width of 100 and the 80 * 40 picture sets the height to 50, hence 70 as the
  // bottom; the square second picture fills the box.
  EXPECT_EQ(First->BoundsRect(), (TRect{20, 20, 120, 70})) << "fitted to its 2 : 1 picture";
  EXPECT_EQ(Second->ImageAlign(), 3);
  EXPECT_EQ(Second->BoundsRect(), (TRect{20, 20, 120, 120}));
}

} // namespace
