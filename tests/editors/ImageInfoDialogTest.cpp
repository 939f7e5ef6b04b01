#include "editors/UImageInfo.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

TEST(ImageInfoDialog, ShowsThePicturesSizeNoteAndAlignment)
{
  TfrmImageInfo Dialog(nullptr);
  Dialog.mnStateZoom = 100;
  Dialog.meLabelWidth = 50;
  Dialog.SetPicture(DecodePicture(PngWithAlpha(1000, 500)), 0);
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("184 * 92"));
  EXPECT_FALSE(Dialog.pnImageOpt->cbScale->isEnabled());
  Dialog.pnImageOpt->rgAlign->button(1)->click();
  EXPECT_EQ(Dialog.pnImageOpt->pnImgSizeInfo->text(), QStringLiteral("1000 * 500"));
  EXPECT_EQ(Dialog.ImageAlign(), 1);
}

TEST(ImageInfoDialog, JpegSettingsChosenDecodeThePictureAgain)
{
  TfrmImageInfo Dialog(nullptr);
  const QByteArray Photo = Jpeg(200, 100, true);
  Dialog.SetPicture(DecodePicture(Photo), 2);
  EXPECT_TRUE(Dialog.pnImageOpt->cbScale->isEnabled());
  EXPECT_TRUE(Dialog.pnImageOpt->cbProgressive->isEnabled());
  EXPECT_EQ(Dialog.pnImageOpt->rgAlign->checkedId(), 2);
  Dialog.pnImageOpt->cbScale->setCurrentIndex(2);
  emit Dialog.pnImageOpt->cbScale->activated(2);
  const TPicture Chosen = Dialog.Picture();
  EXPECT_EQ(Chosen.Width(), 50);
  EXPECT_EQ(Chosen.JPEGOptions().Scale, 2);
  EXPECT_EQ(Chosen.Bytes(), Photo);
}

TEST(ImageInfoDialog, AnotherFileThatCannotBeReadIsToldAndChangesNothing)
{
  QTemporaryDir Folder;
  const QString Bad = Folder.filePath(QStringLiteral("bad.png"));
  const QString Good = Folder.filePath(QStringLiteral("good.bmp"));
  WriteTestFile(Bad, PngWithAlpha(10, 10).left(30));
  WriteTestFile(Good, Bitmap(30, 20, 8));
  TfrmImageInfo Dialog(nullptr);
  Dialog.SetPicture(DecodePicture(PngWithAlpha(10, 10)), 0);
  TestPresenter().Reset();
  EXPECT_FALSE(Dialog.ChangeImageFile(Bad));
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(Dialog.Picture().Format(), TPictureFormat::pfPNG);
  EXPECT_TRUE(Dialog.FileName().isEmpty());
  EXPECT_TRUE(Dialog.ChangeImageFile(Good));
  EXPECT_EQ(Dialog.Picture().Format(), TPictureFormat::pfBitmap);
  EXPECT_EQ(Dialog.FileName(), Good);
}

} // namespace
