#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "document/KXDImage.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/ModalDialogs.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include "platform/db/DbDataset.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// A page linked to two clients whose Image1 names a red and a blue picture,
// showing them in a data picture.
class PackagePictures : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    QDir().mkpath(Folders.Path("pics"));
    FPictures = {WritePlainPicture(Folders.Path("pics/red.png"), 80, 40, Qt::red),
                 WritePlainPicture(Folders.Path("pics/blue.png"), 40, 80, Qt::blue)};
    FData = Folders.Path("Clients.sqlite");
    WriteClientsFile(FData, {"Name", "Image1"}, {{"Kim", FPictures[0]}, {"Lee", FPictures[1]}});
    LinkDataFile(FData);
    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QComboBox*>("cbxSetField")->setCurrentText("Image1");
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Press("btnImageData");
    ASSERT_NE(Picture(), nullptr);
  }

  TKXImage* Picture() const
  {
    return Page() && Page()->ObjectCount() == 1 ? dynamic_cast<TKXImage*>(Page()->Objects().back().get()) : nullptr;
  }

  QColor Shown() const { return Picture() ? Picture()->Picture().Image().pixelColor(1, 1) : QColor(); }

  // Saves the design as a package, closes it and takes away everything but
  // the package, which is moved into another folder.
  QString PackAndMove()
  {
    const QString Package = Folders.Path("Shop.kvz");
    TestFileChooser().QueueChoice(Package, 1);
    EXPECT_TRUE(Window->FileSaveAsCmdExecute());
    Window->FileCloseCmdExecute();
    for (const QString& File : FPictures + QStringList{FData})
      EXPECT_TRUE(QFile::remove(File));
    EXPECT_TRUE(QDir(Window->Settings.KXTempDir + "Shop").removeRecursively());
    QDir().mkpath(Folders.Path("moved"));
    const QString Moved = Folders.Path("moved/Shop.kvz");
    EXPECT_TRUE(QFile::rename(Package, Moved));
    TestPresenter().Reset();
    return Moved;
  }

  // Saves the open package as the design kept/Shop.kvf, its one message
  // naming both pictures, which lie side by side in kept/Shop, and opens
  // that in a new designer: page PageNo
  // shows each record's picture, with no message.
  void SaveAsDesignAndReopen(int PageNo)
  {
    QDir().mkpath(Folders.Path("kept"));
    TestFileChooser().QueueChoice(Folders.Path("kept/Shop.kvf"), 2);
    ASSERT_TRUE(Window->FileSaveAsCmdExecute());
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    const QString Told = TestPresenter().Shown().front().Text;
    EXPECT_TRUE(Told.contains("red.png") && Told.contains("blue.png")) << Told.toStdString();
    EXPECT_EQ(QDir(Folders.Path("kept/Shop")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"blue.png", "red.png"}));

    Restart();
    TestPresenter().Reset();
    ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("kept/Shop.kvf")));
    Window->PageTabs()->setCurrentIndex(PageNo);
    EXPECT_TRUE(TestPresenter().Shown().isEmpty());
    EXPECT_EQ(Shown(), QColor(Qt::red));
    Window->Action("lbtnDataNext")->trigger();
    EXPECT_EQ(Shown(), QColor(Qt::blue));
  }

  QStringList FPictures;
  QString FData;
};

} // namespace

// The package carries the pictures the records name; opened elsewhere, with
// the originals gone, each record shows its own picture again, and saved
// again in place it still carries them.
TEST_F(PackagePictures, AMovedPackageShowsEachRecordsPicture)
{
  ASSERT_EQ(Shown(), QColor(Qt::red));
  const QString Moved = PackAndMove();

  ASSERT_TRUE(Window->OpenDesignFile(Moved));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  ASSERT_TRUE(Window->MergeSet().Active());
  ASSERT_NE(Picture(), nullptr);
  EXPECT_EQ(Shown(), QColor(Qt::red));
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::blue));
  EXPECT_TRUE(Page()->Page().DataLink().CurrentMDBFile.startsWith(Window->Settings.KXTempDir + "Shop/Data/"));
  const QString Origin = Window->Settings.KXTempDir + "Shop/ImageField_IMG/Origin/";
  EXPECT_TRUE(QFileInfo(Origin + QDir::cleanPath(FPictures[1]).mid(1)).isFile());

  ASSERT_TRUE(Window->btnFileSaveClick());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QDir(Window->Settings.KXTempDir + "Shop").removeRecursively());
  ASSERT_TRUE(Window->OpenDesignFile(Moved));
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::blue)) << "saved again in place, the package keeps its pictures";
}

// Copying the records' pictures into the package walks every record and
// leaves the records on the record they stood on, whose picture shows on,
// now from the package.
TEST_F(PackagePictures, SavingAPackageLeavesTheRecordsOnTheirRecord)
{
  Window->Action("lbtnDataNext")->trigger();
  ASSERT_EQ(Shown(), QColor(Qt::blue));
  TestFileChooser().QueueChoice(Folders.Path("Shop.kvz"), 1);
  ASSERT_TRUE(Window->FileSaveAsCmdExecute());
  EXPECT_EQ(Window->MergeSet().tbActiveMember()->RecNo(), 2);
  EXPECT_EQ(Shown(), QColor(Qt::blue)) << "the record's picture shows on after the save";
  const QString Origin = Window->Settings.KXTempDir + "Shop/ImageField_IMG/Origin/";
  for (const QString& Picture : FPictures)
    EXPECT_TRUE(QFileInfo(Origin + QDir::cleanPath(Picture).mid(1)).isFile()) << Picture.toStdString();
}

// Saved under another name, a reopened package takes its pictures along.
TEST_F(PackagePictures, APackageSavedUnderANewNameKeepsThePictures)
{
  ASSERT_TRUE(Window->OpenDesignFile(PackAndMove()));
  const QString Other = Folders.Path("Other.kvz");
  TestFileChooser().QueueChoice(Other, 1);
  ASSERT_TRUE(Window->FileSaveAsCmdExecute());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QDir(Window->Settings.KXTempDir + "Shop").removeRecursively());
  ASSERT_TRUE(QDir(Window->Settings.KXTempDir + "Other").removeRecursively());

  ASSERT_TRUE(Window->OpenDesignFile(Other));
  EXPECT_EQ(Shown(), QColor(Qt::red));
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::blue));
}

// A record naming its picture from the working folder travels like one naming
// it by its full path: the package's data names both relative to the package,
// and opened elsewhere through the Open command both pictures show.
TEST_F(PackagePictures, PicturesNamedFullyOrFromTheWorkingFolderBothShowFromAMovedPackage)
{
  const TScopedWorkingFolder Working(Folders.Path("pics"));
  FData = Folders.Path("Mixed.sqlite");
  WriteClientsFile(FData, {"Name", "Image1"}, {{"Kim", FPictures[0]}, {"Lee", "blue.png"}});
  LinkDataFile(FData);
  Window->Action("lbtnDataNext")->trigger();
  ASSERT_EQ(Shown(), QColor(Qt::blue));
  const QString Moved = PackAndMove();

  TestFileChooser().QueueChoice(Moved, 1);
  Window->btnFileOpenClick();
  ASSERT_EQ(Window->Document().FileName(), Moved);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  ASSERT_TRUE(Window->MergeSet().Active());
  QStringList Values;
  TDbDataset& Records = *Window->MergeSet().tbActiveMember();
  for (Records.First(); !Records.Eof(); Records.Next())
    Values << Records.FieldByName("Image1").AsString();
  EXPECT_EQ(Values, (QStringList{".." + QDir::cleanPath(FPictures[0]), "../blue.png"}));
  Window->Action("lbtnDataFirst")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::red));
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::blue));
}

// Saved as a design from a package moved elsewhere, the pictures the list
// names go into the folder named after the design, where the list's copy
// names them: a new designer shows them from there, and a package saved from
// that design carries them again.
TEST_F(PackagePictures, ADesignSavedFromAMovedPackageTakesThePicturesAlong)
{
  ASSERT_TRUE(Window->OpenDesignFile(PackAndMove()));
  ASSERT_NO_FATAL_FAILURE(SaveAsDesignAndReopen(0));

  TestFileChooser().QueueChoice(Folders.Path("Again.kvz"), 1);
  ASSERT_TRUE(Window->FileSaveAsCmdExecute());
  Restart();
  ASSERT_TRUE(QDir(Folders.Path("kept")).removeRecursively());
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("Again.kvz")));
  EXPECT_EQ(Shown(), QColor(Qt::red));
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Shown(), QColor(Qt::blue)) << "the package saved from the design carries its pictures";
}

// The same with a second page over the list, the user looking at it while
// the pictures are on the first: they go beside the design whichever page
// the copy of the list is made for, and the first page shows them from there.
TEST_F(PackagePictures, ADesignSavedFromAPackageTakesThePicturesAlongWhicheverPageIsInFront)
{
  AddPage(AddressStock());
  LinkDataFile(FData);
  ASSERT_TRUE(Window->OpenDesignFile(PackAndMove()));
  ASSERT_EQ(Window->PageTabs()->count(), 2);
  Window->PageTabs()->setCurrentIndex(1);
  ASSERT_NO_FATAL_FAILURE(SaveAsDesignAndReopen(0));
}
