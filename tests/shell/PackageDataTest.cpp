#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXDataGridModel.h"
#include "platform/db/DbDataset.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "shell/KXMergeSet.h"
#include "shell/uImageProgress.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/ModalDialogs.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QByteArray Bytes(const QString& FileName)
{
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Every file below Folder with its content, to see that nothing changed.
QMap<QString, QByteArray> Contents(const QString& Folder)
{
  QMap<QString, QByteArray> Files;
  QDirIterator Found(Folder, QDir::Files, QDirIterator::Subdirectories);
  while (Found.hasNext()) {
    const QString File = Found.next();
    Files.insert(QDir(Folder).relativeFilePath(File), Bytes(File));
  }
  return Files;
}

// A design linked to records whose Image1 names a red and a blue picture,
// saved as a package through the menu as a user does.
class PackageData : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    QDir().mkpath(Folders.Path("pics"));
    FPictures = {WritePlainPicture(Folders.Path("pics/red.png"), 8, 4, Qt::red),
                 WritePlainPicture(Folders.Path("pics/blue.png"), 4, 8, Qt::blue)};
  }

  QString Staging() const { return Window->Settings.KXTempDir + "Shop/"; }
  QString Origin(const QString& Picture) const
  {
    return Staging() + "ImageField_IMG/Origin/" + QDir::cleanPath(Picture).mid(1);
  }
  static QString Relative(const QString& Picture) { return ".." + Picture; }

  // Links File's one table through the data wizard with every field placed.
  void LinkThroughWizard(const QString& File)
  {
    LinkThroughDataWizard(File);
    TestPresenter().Reset();
  }

  void SaveAsPackage()
  {
    TestFileChooser().QueueChoice(Folders.Path("Shop.kvz"), 1);
    Window->Action("btnSaveAs")->trigger();
  }

  // The records are read from the file the page's link names.
  void ExpectRecordsReadFrom(const QString& File)
  {
    EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, File);
    EXPECT_EQ(Window->MergeData().mstrCurrentMDBFile, File);
    EXPECT_EQ(DataModule.connData1.FileName(), File);
    EXPECT_TRUE(Window->MergeSet().Active());
  }

  // Kim and Lee, each with a picture, and only Lee ticked.
  QString WriteClientsWithLeeTicked() const
  {
    const QString Data = Folders.Path("Clients.sqlite");
    WriteClientsFile(Data, {"Name", "Image1"}, {{"Kim", FPictures[0]}, {"Lee", FPictures[1]}});
    TDbConnection Ticks;
    Ticks.Open(Data);
    Ticks.Execute("UPDATE Clients SET SelectRow = True WHERE Name = 'Lee'");
    return Data;
  }

  static QStringList Column(const QString& DataFile, const QString& Table, const QString& Field)
  {
    TDbConnection Data;
    Data.Open(DataFile);
    TDbDataset Rows(&Data);
    Rows.SetTableName(Table);
    Rows.Open();
    QStringList Values;
    for (Rows.First(); !Rows.Eof(); Rows.Next())
      Values << Rows.FieldByName(Field).AsString();
    return Values;
  }

  QStringList FPictures;
};

} // namespace

// The data file's copy in the package names its pictures relative to the
// package, its ticks are cleared (the user merges every record), and from the
// save on the records are read from that copy, on the record the user was at.
TEST_F(PackageData, TheStagedDataNamesThePackagedPicturesAndTheRecordsReadIt)
{
  const QString Data = WriteClientsWithLeeTicked();
  const QByteArray Original = Bytes(Data);
  TestPresenter().QueueAnswer(TMessageAnswer::No); // work with every record, not only the ticked one
  LinkDataFile(Data);
  Window->Action("lbtnDataNext")->trigger();
  TestPresenter().Reset();

  SaveAsPackage();

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(Window->Document().FileName(), Folders.Path("Shop.kvz"));
  const QString Staged = Staging() + "Data/Clients.sqlite";
  EXPECT_EQ(Column(Staged, "Clients", "Image1"), (QStringList{Relative(FPictures[0]), Relative(FPictures[1])}));
  EXPECT_EQ(Column(Staged, "Clients", "SelectRow"), (QStringList{"False", "False"}));
  EXPECT_TRUE(QFileInfo(Origin(FPictures[1])).isFile());
  EXPECT_EQ(Bytes(Data), Original) << "the user's data file is only read";
  ExpectRecordsReadFrom(Staged);
  EXPECT_EQ(Window->MergeSet().FocusedRecord(), 1);
  EXPECT_TRUE(QDir(Window->Settings.KXTempDir).entryList({"package-*"}, QDir::Dirs).isEmpty());
}

// A design that merges only the ticked records keeps the ticks in its
// package's copy, so the records read from that copy are still the ticked one.
TEST_F(PackageData, ThePackageOfADesignMergingTickedRecordsKeepsTheTicks)
{
  const QString Data = WriteClientsWithLeeTicked();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes); // work with the ticked record only
  LinkDataFile(Data);
  ASSERT_TRUE(Window->MergeSet().mbisSelDataDB);
  TestPresenter().Reset();

  SaveAsPackage();

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  const QString Staged = Staging() + "Data/Clients.sqlite";
  EXPECT_EQ(Column(Staged, "Clients", "SelectRow"), (QStringList{"False", "True"}));
  ExpectRecordsReadFrom(Staged);
  EXPECT_EQ(Window->MergeSet().dsActiveMember->RecordCount(), 1);
}

// Stop in the progress window ends the save: the package and its staging
// folder stay as they were, nothing half-built is left, no error is shown,
// and the design stays modified with its records where they were read.
TEST_F(PackageData, StopWhileThePicturesAreCopiedLeavesThePackageAsItWas)
{
  const QString Data = Folders.Path("Clients.sqlite");
  WriteClientsFile(Data, {"Name", "Image1"}, {{"Kim", FPictures[0]}, {"Lee", FPictures[1]}});
  LinkDataFile(Data);
  SaveAsPackage();
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("Shop.kvz"));
  const QByteArray Package = Bytes(Folders.Path("Shop.kvz"));
  const QMap<QString, QByteArray> Staged = Contents(Staging());
  Page()->SetModified(true);

  QString Text;
  int Maximum = 0;
  auto* Poll = new QTimer;
  QObject::connect(Poll, &QTimer::timeout, [&, Poll] {
    auto* Progress = Window->findChild<TfrmImageProg*>("frmImageProg");
    if (Progress == nullptr || !Progress->isVisible())
      return;
    Poll->stop();
    Poll->deleteLater();
    Text = Progress->findChild<QLabel*>("lbText")->text();
    Maximum = Progress->findChild<QProgressBar*>("pbProgress")->maximum();
    QTest::mouseClick(Progress->findChild<QPushButton*>("btnAbort"), Qt::LeftButton);
  });
  Poll->start(0);
  Window->Action("btnFileSave")->trigger();

  EXPECT_EQ(Text, "Saving image field data...");
  EXPECT_EQ(Maximum, 2) << "two records, one picture field";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(Bytes(Folders.Path("Shop.kvz")), Package);
  EXPECT_EQ(Contents(Staging()), Staged);
  EXPECT_TRUE(QDir(Window->Settings.KXTempDir).entryList({"package-*"}, QDir::Dirs).isEmpty());
  EXPECT_TRUE(Window->AnyPageModified());
  ExpectRecordsReadFrom(Staging() + "Data/Clients.sqlite");
  EXPECT_EQ(Window->findChild<TfrmImageProg*>("frmImageProg"), nullptr);
}

// A CSV text goes into the package byte for byte, its picture paths as they
// were; the pictures it names travel beside it all the same.
TEST_F(PackageData, ACsvTextTravelsUnchangedWithItsPictures)
{
  const QString Text = Folders.Path("clients.csv");
  const QByteArray Csv = ("Name,Image1\r\nKim," + FPictures[0] + "\r\nLee," + FPictures[1] + "\r\n").toUtf8();
  {
    QFile File(Text);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Csv);
  }
  LinkThroughWizard(Text);

  SaveAsPackage();

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(Bytes(Staging() + "Data/clients.csv"), Csv);
  EXPECT_TRUE(QFileInfo(Origin(FPictures[0])).isFile());
  EXPECT_TRUE(QFileInfo(Origin(FPictures[1])).isFile());
  ExpectRecordsReadFrom(Staging() + "Data/clients.csv");
}

// A workbook's copy gets picture paths relative to the package and keeps its
// sheet's table name in brackets, which the reopened records use.
TEST_F(PackageData, AWorkbookCopyNamesThePackagedPicturesAndItsSheet)
{
  TWorkbook Book;
  Book.Sheets << TWorksheet(
      "People",
      {{0, 0, "Name"}, {0, 1, "Image1"}, {1, 0, "Kim"}, {1, 1, FPictures[0]}, {2, 0, "Lee"}, {2, 1, FPictures[1]}});
  WriteXlsxWorkbook(Book, Folders.Path("Book1.xlsx"));
  // The wizard works on the workbook's copy beside it.
  const QString Copy = Folders.Path("Book1_FD01.XLSX");
  LinkThroughWizard(Folders.Path("Book1.xlsx"));
  ASSERT_EQ(Window->MergeData().mstrCurrentMDBFile, Copy);
  const QByteArray Linked = Bytes(Copy);

  SaveAsPackage();

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  const QString Staged = Staging() + "Data/Book1_FD01.XLSX";
  const TWorkbook Read = LoadWorkbook(Staged);
  ASSERT_EQ(Read.Sheets.size(), 1);
  EXPECT_EQ(Read.Sheets[0].Cell(1, 1), QVariant(Relative(FPictures[0])));
  EXPECT_EQ(Read.Sheets[0].Cell(2, 1), QVariant(Relative(FPictures[1])));
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, "[People$]");
  EXPECT_EQ(Bytes(Copy), Linked);
  ExpectRecordsReadFrom(Staged);
}

// An Access file with nothing to prepare goes into the package byte for byte,
// and the records are read from that copy from the save on.
TEST_F(PackageData, AnAccessFileTravelsUnchanged)
{
  const QString Fixture = SharedFixturePath("access/nwind.mdb");
  if (Fixture.isEmpty())
    GTEST_SKIP() << "missing: the Access fixtures (../shared/fixtures/access)";
  ASSERT_TRUE(QFile::copy(Fixture, Folders.Path("nwind.mdb")));
  LinkThroughWizard(Folders.Path("nwind.mdb"));
  const QString Linked = Window->MergeData().mstrCurrentMDBFile;
  const QByteArray Original = Bytes(Linked);

  SaveAsPackage();

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  const QString Staged = Staging() + "Data/" + QFileInfo(Linked).fileName();
  EXPECT_EQ(Bytes(Staged), Original);
  EXPECT_EQ(Bytes(Linked), Original);
  ExpectRecordsReadFrom(Staged);
}
