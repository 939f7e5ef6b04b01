#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "platform/db/DbDataset.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct TList {
  const char* Name;
  // Writes the list of Kim, Lee and Park to File.
  void (*Write)(const QString& File);
};

const TList Lists[] = {
    {"Clients.sqlite",
     [](const QString& File) {
       WriteClientsFile(File, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
     }},
    {"Clients.csv", [](const QString& File) { WriteTestFile(File, "Name\r\nKim\r\nLee\r\nPark\r\n"); }},
};

// A design linked to a list of three clients, saved as the package
// Carried.kvz through Save As and closed; the list itself is gone since, so
// only the package holds the records.
class PackageSavedAsDesign : public TMainWindowPage {
protected:
  void CarryInAPackage(const TList& List)
  {
    Restart();
    AddPage(AddressStock());
    const QString Data = Folders.Path(List.Name);
    List.Write(Data);
    QFile::remove(Package());
    LinkThroughDataWizard(Data);
    SaveAs(Package(), 1);
    ASSERT_EQ(Window->Document().FileName(), Package());
    Window->FileCloseCmdExecute();
    ASSERT_TRUE(QFile::remove(Data));
    TestPresenter().Reset();
  }

  QString Package() const { return Folders.Path("Carried.kvz"); }

  void SaveAs(const QString& FileName, int Filter)
  {
    TestFileChooser().Reset();
    TestFileChooser().QueueChoice(FileName, Filter);
    Window->Action("btnSaveAs")->trigger();
  }

  // The names of the records the design now merges, in their order.
  QStringList Names() const
  {
    QStringList Read;
    TDbDataset* Records = Window->MergeSet().tbActiveMember();
    if (Records == nullptr || !Records->Active())
      return Read;
    for (Records->First(); !Records->Eof(); Records->Next())
      Read << Records->FieldByName("Name").AsString();
    return Read;
  }

  // Closes the designer, whose temp folder goes with it, and opens Design in a new one.
  void ReopenInANewDesigner(const QString& Design)
  {
    const QString TempFolder = Window->Settings.KXTempDir;
    Restart();
    ASSERT_FALSE(QFileInfo::exists(TempFolder));
    TestPresenter().Reset();
    ASSERT_TRUE(Window->OpenDesignFile(Design));
  }

  // Another program removes the designer's temp folder, lock file and all.
  void LoseTheTempFolder() const
  {
    const QString Temp = QDir::cleanPath(Window->Settings.KXTempDir);
    ASSERT_TRUE(QDir(Temp).removeRecursively());
    QFile::remove(Temp + ".lock");
  }

  const QStringList Clients = {"Kim", "Lee", "Park"};
};

} // namespace

// A design saved from a package reads its records from a copy beside it,
// which the user is told of, and finds them there in a new designer.
TEST_F(PackageSavedAsDesign, ItsRecordsOutliveTheDesigner)
{
  for (const TList& List : Lists) {
    SCOPED_TRACE(List.Name);
    CarryInAPackage(List);
    ASSERT_TRUE(Window->OpenDesignFile(Package()));
    ASSERT_EQ(Names(), Clients);
    QDir().mkpath(Folders.Path("kept"));
    const QString Design = Folders.Path("kept/Kept.kvf");
    const QString Copy = Folders.Path(QStringLiteral("kept/") + List.Name);

    SaveAs(Design, 2);

    ASSERT_EQ(Window->Document().FileName(), Design);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(QDir::toNativeSeparators(Copy)))
        << TestPresenter().Shown().front().Text.toStdString();
    EXPECT_EQ(Window->MergeData().mstrCurrentMDBFile, Copy) << "the data manager's edits go to the copy";
    EXPECT_EQ(Names(), Clients);

    ReopenInANewDesigner(Design);
    EXPECT_TRUE(TestPresenter().Shown().isEmpty());
    EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Copy);
    EXPECT_EQ(Names(), Clients);
    ASSERT_TRUE(QDir(Folders.Path("kept")).removeRecursively());
  }
}

// A file of another's by the copy's name is kept: the copy takes a numbered
// name, which the design reads its records from, a text's table named after
// it, now and in a new designer; a failed save takes the copy it made away
// again.
TEST_F(PackageSavedAsDesign, ACopyNeverReplacesAnotherFile)
{
  for (const TList& List : Lists) {
    SCOPED_TRACE(List.Name);
    CarryInAPackage(List);
    ASSERT_TRUE(Window->OpenDesignFile(Package()));
    QDir().mkpath(Folders.Path("kept"));
    const QString Own = Folders.Path(QStringLiteral("kept/") + List.Name);
    WriteTestFile(Own, "the user's own notes");
    const QFileInfo Name(List.Name);
    const QString Copy = Folders.Path(QStringLiteral("kept/%1 (2).%2").arg(Name.completeBaseName(), Name.suffix()));

    SaveAs(Folders.Path("kept/Kept.kvf"), 2);

    EXPECT_EQ(ReadTestFile(Own), "the user's own notes");
    EXPECT_EQ(Window->MergeData().mstrCurrentMDBFile, Copy);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("now reads them from"))
        << TestPresenter().Shown().front().Text.toStdString();
    EXPECT_EQ(Names(), Clients);
    ReopenInANewDesigner(Folders.Path("kept/Kept.kvf"));
    EXPECT_TRUE(TestPresenter().Shown().isEmpty());
    EXPECT_EQ(Names(), Clients);
    ASSERT_TRUE(QDir(Folders.Path("kept")).removeRecursively());
  }

  CarryInAPackage(Lists[0]);
  ASSERT_TRUE(Window->OpenDesignFile(Package()));
  // A folder in the design's place: the user lets it be replaced, but it cannot be.
  QDir().mkpath(Folders.Path("taken/Taken.kvf"));
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  SaveAs(Folders.Path("taken/Taken.kvf"), 2);
  EXPECT_FALSE(QFileInfo::exists(Folders.Path("taken/Clients.sqlite")));
  EXPECT_EQ(Window->Document().FileName(), Package());
  EXPECT_NE(Window->MergeData().mstrCurrentMDBFile.indexOf("/Carried/Data/"), -1)
      << Window->MergeData().mstrCurrentMDBFile.toStdString();
}

// Once another program removed the temp folder, the package is saved again
// with everything the window holds and the records it carries, and so is a
// design saved from it.
TEST_F(PackageSavedAsDesign, ThePackageSavesItsRecordsAfterTheTempFolderWent)
{
  CarryInAPackage(Lists[0]);
  ASSERT_TRUE(Window->OpenDesignFile(Package()));
  LoseTheTempFolder();
  Window->Document().SetModified(true);

  Window->Action("btnFileSave")->trigger();

  for (const TMessageRequest& Shown : TestPresenter().Shown())
    ADD_FAILURE() << Shown.Text.toStdString();
  EXPECT_FALSE(Window->AnyPageModified());
  ReopenInANewDesigner(Package());
  EXPECT_EQ(Names(), Clients);

  LoseTheTempFolder();
  SaveAs(Folders.Path("Kept.kvf"), 2);
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("Kept.kvf"));
  ReopenInANewDesigner(Folders.Path("Kept.kvf"));
  EXPECT_EQ(Names(), Clients);
}
