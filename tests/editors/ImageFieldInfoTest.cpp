#include "editors/KXPictureDialogWindows.h"
#include "editors/UImageFieldInfo.h"
#include "platform/db/DbDataset.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records whose current (first) value names a missing file, then an empty
// value, then a readable picture.
class ImageFieldInfo : public testing::Test {
protected:
  ImageFieldInfo()
      : Records({Folder.filePath("missing.png"), QString(),
                 WritePlainPicture(Folder.filePath("third.png"), 60, 30, Qt::green)})
  {
    Records.Link();
  }

  void ShowFields(TfrmImageFieldInfo& Dialog)
  {
    Dialog.FisImageData = true;
    Dialog.SetFieldList(Dialog.cbxSetField, Records.DataSet());
  }

  QTemporaryDir Folder;
  TLinkedPictures Records;
};

} // namespace

// The data files' own columns are not offered. A field whose current value
// gives no picture previews the first record that gives one, and the records
// stand where they stood.
TEST_F(ImageFieldInfo, ThePreviewComesFromTheFirstRecordGivingAPicture)
{
  TfrmImageFieldInfo Dialog(nullptr);
  ShowFields(Dialog);
  QStringList Offered;
  for (int Item = 0; Item < Dialog.cbxSetField->count(); ++Item)
    Offered << Dialog.cbxSetField->itemText(Item);
  EXPECT_EQ(Offered, QStringList({"Name", "Photo"}));

  Dialog.cbxSetField->setCurrentText("Photo");
  EXPECT_TRUE(Dialog.Preview().IsDecoded());
  EXPECT_EQ(Dialog.Preview().Width(), 60);
  EXPECT_FALSE(Dialog.FPictureOK);
  EXPECT_EQ(Dialog.mstrResultDisplayText, Folder.filePath("third.png"));
  EXPECT_EQ(Records.DataSet()->RecNo(), 1);
  EXPECT_TRUE(Dialog.btnOK->isEnabled());
  EXPECT_TRUE(Dialog.pnImageErr->isHidden());

  // Names are no pictures: the preview says so and OK waits.
  Dialog.cbxSetField->setCurrentText("Name");
  EXPECT_FALSE(Dialog.Preview().IsDecoded());
  EXPECT_TRUE(Dialog.mstrResultDisplayText.isEmpty());
  EXPECT_FALSE(Dialog.btnOK->isEnabled());
  EXPECT_FALSE(Dialog.pnImageErr->isHidden());
  EXPECT_EQ(Dialog.pnImageErr->text(), "Images can't be loaded.");
  EXPECT_EQ(Records.DataSet()->RecNo(), 1);

  // On the third record its own value gives the preview.
  Records.GoTo(3);
  Dialog.cbxSetField->setCurrentText("Photo");
  EXPECT_TRUE(Dialog.FPictureOK);
  EXPECT_EQ(Records.DataSet()->RecNo(), 3);
}

// Options follow the mode: "normal" keeps the quick decoding fixed, "all"
// frees it, any other mode leaves scale, performance and progressive alone.
TEST_F(ImageFieldInfo, OptionActivationEnablesTheOptionsItsModeNames)
{
  TfrmImageFieldInfo Dialog(nullptr);
  struct TCase {
    bool Value;
    const char* Mode;
    bool Common;
    bool Rest;
  } const Cases[] = {{true, "normal", true, false},
                     {true, "ALL", true, true},
                     {false, "all", false, false},
                     {false, "NORMAL", false, true},
                     {true, "", true, true}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Mode);
    Dialog.OptionActivation(Case.Value, Case.Mode);
    for (QWidget* Common :
         std::initializer_list<QWidget*>{Dialog.cbxImageAlign, Dialog.cbxColorSpace, Dialog.cbxPixelFormat})
      EXPECT_EQ(Common->isEnabled(), Case.Common) << Common->objectName().toStdString();
    for (QWidget* Rest : std::initializer_list<QWidget*>{Dialog.cbxScale, Dialog.cbxPerformance, Dialog.chkProgressive})
      EXPECT_EQ(Rest->isEnabled(), Case.Rest) << Rest->objectName().toStdString();
  }
}

// The window shows the object's field and options and hands back what the
// user chose: the field, the alignment and the preview; Cancel hands back nothing.
TEST_F(ImageFieldInfo, TheWindowHandsBackTheChosenFieldAlignmentAndPreview)
{
  TKXPictureDialogWindows Windows(nullptr);
  TKXDataPictureDialogFields Fields;
  Fields.Caption = "Image Field Registration information";
  Fields.DataSet = Records.DataSet();
  Fields.DataField = "Photo";
  Fields.Options = {2, 1, 0, 0, 1, false, false};
  QStringList Seen;
  WhenDialogShows([&Seen](QDialog& Dialog) {
    auto* Field = Dialog.findChild<QComboBox*>("cbxSetField");
    auto* Align = Dialog.findChild<QComboBox*>("cbxImageAlign");
    Seen << Dialog.windowTitle() << Field->currentText() << Align->currentText();
    Align->setCurrentIndex(1);
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(Windows.EditDataPicture(Fields));
  EXPECT_EQ(Seen, QStringList({"Image Field Registration information", "Photo",
                               "Adjust in line with the ratio of original size"}));
  EXPECT_EQ(Fields.DataField, "Photo");
  EXPECT_EQ(Fields.Options.ImageAlign, 1);
  EXPECT_EQ(Fields.Preview.Width(), 60);
  EXPECT_EQ(Fields.ResultDisplayText, Folder.filePath("third.png"));
  EXPECT_FALSE(Fields.PictureOK);

  WhenDialogShows([](QDialog& Dialog) { Dialog.reject(); });
  TKXDataPictureDialogFields Untouched = Fields;
  EXPECT_FALSE(Windows.EditDataPicture(Untouched));
}
