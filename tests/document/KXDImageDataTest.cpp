#include "RecordBindingFixture.h"

#include "document/KXDImage.h"
#include "document/KXDImageData.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDPictureDialogs.h"
#include "printengine/KXPPreview.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace PictureFiles;

// The data-picture dialog answering as the test says, after Edit changed its fields.
class TDataPictureDialogs : public TKXPictureDialogs {
public:
  bool ChoosePictureFile(const QString&, QString&) override { return false; }
  bool EditPicture(TKXPictureDialogFields&) override { return false; }
  bool EditDataPicture(TKXDataPictureDialogFields& Fields) override
  {
    Shown = Fields;
    if (Edit)
      Edit(Fields);
    return Answer;
  }

  bool Answer = true;
  std::function<void(TKXDataPictureDialogFields&)> Edit;
  std::optional<TKXDataPictureDialogFields> Shown;
};

// Seven records: a wide and a tall picture, then names that give none.
class DataPicture : public testing::Test {
protected:
  class TPictureSurface : public TFakeSurface {
  public:
    explicit TPictureSurface(TLinkedPictures& Records) : FRecords(Records) {}
    TKXDataSource* DataSource() const override { return &FRecords; }
    TKXPictureDialogs* PictureDialogs() const override { return &Dialogs; }
    void CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ) override
    {
      EXPECT_TRUE(AbOneObj);
      CopiesMadeFor.push_back(AftOBJ);
    }
    mutable TDataPictureDialogs Dialogs;
    std::vector<TKXGraphic*> CopiesMadeFor;

  private:
    TLinkedPictures& FRecords;
  };

  DataPicture()
      : Records({WritePlainPicture(Folder.filePath("wide.png"), 400, 200, Qt::red),
                 WritePlainPicture(Folder.filePath("tall.png"), 100, 200, Qt::blue), Folder.filePath("missing.png"),
                 CutPicture(), QString(), "..\\..\\..\\..\\x\\evil.png", NotAPicture()}),
        Surface(Records)
  {
  }

  QString CutPicture()
  {
    const QString Path = Folder.filePath("cut.png");
    WriteTestFile(Path, PngWithAlpha(400, 200).left(100));
    return Path;
  }
  QString NotAPicture()
  {
    const QString Path = Folder.filePath("notes.txt");
    WriteTestFile(Path, "no picture");
    return Path;
  }

  // A data picture bound to Photo, fitting each picture into a 100-pixel square.
  std::unique_ptr<TKXImage> BoundPicture()
  {
    auto Image = std::make_unique<TKXImage>(Surface);
    Image->SetImageDataStatus(true);
    Image->SetObjectBounds(TRect{10, 20, 110, 120});
    Image->SetDataGubun(TKXDataGubun::dgField);
    Image->SetDataField("Photo");
    return Image;
  }

  static TRect Box(const TKXGraphic& Object) { return Object.BoundsRect(); }

  static QByteArray Stored(const TKXGraphic& Object)
  {
    return WriteAll([&](TLittleEndianWriter& Writer) {
      Writer.WriteByte(static_cast<uint8_t>(Object.ObjectType()));
      RecordBindingOf(static_cast<uint8_t>(Object.ObjectType()))->WriteCurrent(Writer, Object);
    });
  }

  QTemporaryDir Folder;
  TLinkedPictures Records;
  TPictureSurface Surface;
};

} // namespace

// Each record shows the picture its field names, fitted into the box the
// user gave whatever the record before it was; a name that gives no picture
// (missing, cut short, empty, leading out of its folder, not a picture)
// shows the whole box marked and prints nothing.
TEST_F(DataPicture, EachRecordShowsItsPictureFittedIntoTheGivenBox)
{
  Records.Link();
  const auto Image = BoundPicture();
  struct TCase {
    int Record;
    QSize Picture;
    TRect Box;
  } const Cases[] = {
      {1, {400, 200}, {10, 20, 110, 70}}, {2, {100, 200}, {10, 20, 60, 120}}, {1, {400, 200}, {10, 20, 110, 70}},
      {3, {0, 0}, {10, 20, 110, 120}},    {4, {0, 0}, {10, 20, 110, 120}},    {5, {0, 0}, {10, 20, 110, 120}},
      {6, {0, 0}, {10, 20, 110, 120}},    {7, {0, 0}, {10, 20, 110, 120}},    {2, {100, 200}, {10, 20, 60, 120}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Record);
    Records.GoTo(Case.Record);
    EXPECT_EQ(QSize(Image->Picture().Width(), Image->Picture().Height()), Case.Picture);
    EXPECT_EQ(Box(*Image), Case.Box);
    EXPECT_EQ(Image->ShowsPlaceholder(), Case.Picture.isEmpty());
    TKXPPreview Preview;
    Image->Print(Preview, 0, 0, 0, 0);
    EXPECT_EQ(Preview.ActivePage().Objects().empty(), Case.Picture.isEmpty());
  }
  EXPECT_EQ(Image->DataBoxWidthMM(), Image->Pixel2MM(100));
}

// The print walk hands each label's record to the objects; following it
// loads its picture while the records stay where they stood. Without linked
// data a data picture keeps what it showed.
TEST_F(DataPicture, FollowingTheRecordLoadsItsPicture)
{
  const auto Image = BoundPicture();
  EXPECT_TRUE(Image->ShowsPlaceholder()) << "nothing linked yet";
  Records.Link();
  EXPECT_EQ(Image->Picture().Width(), 400) << "linking binds the field";
  Image->FollowRecord(Records.DataSet()->RecordAt(2));
  EXPECT_EQ(Image->Picture().Width(), 100);
  EXPECT_EQ(Records.DataSet()->RecNo(), 1);
  Records.Unlink();
  Image->FollowRecord(TDbRecord());
  EXPECT_EQ(Image->Picture().Width(), 100);
}

// Without linked records the dialog is not shown and the user is told why;
// the tool's first dialog starts from the first field with the quick JPEG
// options, and OK binds the chosen field and loads its picture. Cancel
// drops a new picture and leaves an edited one as it was.
TEST_F(DataPicture, TheDialogNeedsLinkedRecordsAndBindsTheChosenField)
{
  const auto Made = NewDesignObject(TObjectType::otImageData, Surface);
  auto& Image = dynamic_cast<TKXImage&>(*Made);
  Image.SetObjectBounds(TRect{10, 20, 110, 120});
  TestPresenter().Reset();
  EXPECT_FALSE(Image.ShowPropertyEditor(1));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "Please apply data first in data management.");
  EXPECT_FALSE(Surface.Dialogs.Shown);

  Records.Link();
  Records.GoTo(2);
  Surface.Dialogs.Edit = [this](TKXDataPictureDialogFields& Fields) {
    Fields.DataField = "Photo";
    Fields.Options.ImageAlign = 2;
    Fields.Preview = LoadRecordPicture(Folder.filePath("tall.png"), Fields.Options);
    Fields.PictureOK = true;
  };
  Surface.Dialogs.Shown.reset();
  ASSERT_TRUE(Image.ShowPropertyEditor(1));
  ASSERT_TRUE(Surface.Dialogs.Shown);
  EXPECT_EQ(Surface.Dialogs.Shown->Caption, "Image Field Registration information");
  EXPECT_EQ(Surface.Dialogs.Shown->DataField, "");
  EXPECT_EQ(Surface.Dialogs.Shown->DataSet, Records.DataSet());
  EXPECT_EQ(Surface.Dialogs.Shown->Options, (TKXImageDataOption{0, 3, 0, 0, 1, false, false}));
  EXPECT_EQ(Image.DataField(), "Photo");
  EXPECT_EQ(Image.DataGubun(), TKXDataGubun::dgField);
  EXPECT_EQ(Image.ImageAlign(), 2);
  EXPECT_EQ(Image.ImageOptions()->Scale, 1) << "keeping the ratio takes the larger copies";
  EXPECT_EQ(Image.Picture().Width(), 100);
  EXPECT_TRUE(Image.PictureTmp().IsEmpty()) << "the current record gave the preview";
  EXPECT_TRUE(Surface.Modified);

  // Edited again: the bound field and its current value are offered.
  Surface.Dialogs.Answer = false;
  EXPECT_FALSE(Image.ShowPropertyEditor(2));
  EXPECT_EQ(Surface.Dialogs.Shown->DataField, "Photo");
  EXPECT_EQ(Surface.Dialogs.Shown->ResultDisplayText, Folder.filePath("tall.png"));
  EXPECT_EQ(Image.DataField(), "Photo");
}

// Stored and read back on linked records, the picture writes the box the
// user gave, not the one its current picture fills, so the bytes repeat.
TEST_F(DataPicture, StoredWithItsGivenBoxItReadsAndWritesBackTheSameBytes)
{
  Records.Link();
  const auto Image = BoundPicture();
  Image->SetTransparent(true);
  ASSERT_EQ(Box(*Image), (TRect{10, 20, 110, 70}));
  const QByteArray Written = Stored(*Image);
  std::unique_ptr<TKXGraphic> Again;
  ReadAll(Written, [&](TLittleEndianReader& Reader) {
    const TKXRecordBinding* Row = RecordBindingOf(Reader.ReadByte());
    ASSERT_NE(Row, nullptr);
    TRecordReadContext Context{Surface, {}, true, [](int GroupID) { return GroupID; }};
    Again = Row->ReadCurrent(Reader, Context);
  });
  ASSERT_NE(Again, nullptr);
  const auto& Read = dynamic_cast<const TKXImage&>(*Again);
  EXPECT_EQ(Read.DataField(), "Photo");
  EXPECT_EQ(Read.Picture().Width(), 400) << "the current record's picture is loaded";
  EXPECT_EQ(Box(Read), (TRect{10, 20, 110, 70}));
  EXPECT_EQ(Stored(Read).toHex(' '), Written.toHex(' '));
}

// OK makes the picture's copies again for a new picture, and afterwards only
// when the field or the copies' scale changed; the paste mode never does.
TEST_F(DataPicture, OkMakesTheCopiesAgainOnlyWhenFieldOrScaleChanged)
{
  Records.Link();
  const auto Made = NewDesignObject(TObjectType::otImageData, Surface);
  auto& Image = dynamic_cast<TKXImage&>(*Made);
  Image.SetObjectBounds(TRect{10, 20, 110, 120});
  struct TCase {
    const char* Step;
    int Mode;
    const char* Field;
    int Align;
    bool Copied;
  } const Cases[] = {
      {"new", 1, "Photo", 2, true},        {"unchanged", 2, "Photo", 2, false}, {"other scale", 2, "Photo", 0, true},
      {"other field", 3, "Name", 0, true}, {"pasted", 4, "Photo", 2, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Step);
    Surface.Dialogs.Edit = [&](TKXDataPictureDialogFields& Fields) {
      Fields.DataField = QString::fromLatin1(Case.Field);
      Fields.Options.ImageAlign = Case.Align;
      Fields.Preview = LoadRecordPicture(Folder.filePath("wide.png"), Fields.Options);
      Fields.PictureOK = true;
    };
    Surface.CopiesMadeFor.clear();
    ASSERT_TRUE(Image.ShowPropertyEditor(Case.Mode));
    EXPECT_EQ(Surface.CopiesMadeFor, Case.Copied ? std::vector<TKXGraphic*>{&Image} : std::vector<TKXGraphic*>{});
  }
}
