/*
 * Runs the data module TfrmDM against the shipped catalogue and against data files made in a
 * temporary folder. The fixture starts one module per test, and the tests drive it through FDM,
 * then read the outcome from datasets on its connections, from the State of the fake host and from
 * the messages the presenter recorded. Those messages add up during a test, so the expected counts
 * are running totals. An answer to a question has to be queued before the call that asks it.
 */
#include "common/UDataManagement.h"
#include "platform/Registry.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DataModuleTest : public testing::Test {
protected:
  void SetUp() override
  {
    // A failed ASSERT in SetUp keeps the test body from running, so no test works with a missing
    // folder or an unconnected catalogue.
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
    // The catalogue lies two folders below the program folder, in Quorvel/VantaMark9, so "../.."
    // from its directory leads back to the program folder. This has to be set before
    // DataModuleCreate, which connects to the catalogue.
    FDM.SetProgramFolder(QFileInfo(CatalogueFilePath()).dir().filePath("../.."));
    // Counting the request lets a test check that the module asked to end the program while the
    // test process itself goes on.
    FDM.OnTerminate = [this] { ++FTerminations; };
    FDM.DataModuleCreate();
    ASSERT_TRUE(FDM.connQuorvel.Connected());
  }

  // Gives the columns that the tests pass to NewDataDB: a sized text, a number whose size is 0,
  // and Image1, which the package tests name as their picture column.
  TKXFieldList Fields()
  {
    TKXFieldList fields;
    for (const auto& [name, type, size] :
         {std::tuple("Name", "VARCHAR", 50), std::tuple("Count", "LONG", 0), std::tuple("Image1", "VARCHAR", 255)}) {
      TKXFieldInfo field;
      field.FieldName = name;
      field.FieldType = type;
      field.FieldSize = size;
      fields.Add(field);
    }
    return fields;
  }

  // The order of these members matters. FSettings builds its path from FFolder and FDM takes the
  // address of FHost, so each must be declared after what it uses; destruction in reverse order
  // then removes the module before its host and the folder last.
  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  TFakeShellServices FHost;
  TfrmDM FDM{&FHost};
  int FTerminations = 0;
};

} // namespace

TEST_F(DataModuleTest, CatalogueHoldsTheThirtyUpLetterLabelInMillimetres)
{
  TDbDataset stock(&FDM.connQuorvel);
  stock.SetSQL("SELECT * FROM TA130 WHERE LABL_NAME = :code");
  stock.SetParamValue("code", "5160");
  stock.Open();
  ASSERT_EQ(stock.RecordCount(), 1);
  // LABL_ROWS counts the labels across the sheet and LABL_COLS those down it: 3 x 10 gives the
  // thirty labels, and the width sum below multiplies by 3.
  EXPECT_EQ(stock.FieldByName("LABL_ROWS").AsInteger(), 3);
  EXPECT_EQ(stock.FieldByName("LABL_COLS").AsInteger(), 10);
  // Sizes are inches turned into millimetres: 2.625 x 25.4 = 66.675 and 8.5 x 25.4 = 215.9. The
  // tolerance of 1e-3 absorbs rounding such as 3.96875 to 3.969.
  EXPECT_NEAR(stock.FieldByName("LABL_WIDT").AsFloat(), 66.675, 1e-3);
  EXPECT_NEAR(stock.FieldByName("LABL_HIGT").AsFloat(), 25.4, 1e-3);
  EXPECT_NEAR(stock.FieldByName("SHET_WIDT").AsFloat(), 215.9, 1e-3);
  EXPECT_NEAR(stock.FieldByName("MAGN_LEFT").AsFloat(), 3.969, 1e-3);
  EXPECT_NEAR(stock.FieldByName("MAGN_TOPX").AsFloat(), 12.7, 1e-3);
  // DIST_ROWS is the gap between neighbours across the sheet. 3 x 66.675 + 2 x 3.969 = 207.963,
  // which leaves about 7.937 of the 215.9 for the two side margins.
  EXPECT_NEAR(stock.FieldByName("DIST_ROWS").AsFloat(), 3.969, 1e-3);
  // The sheet adds up: margins, labels and gaps fill the paper width.
  EXPECT_NEAR(stock.FieldByName("MAGN_LEFT").AsFloat() + stock.FieldByName("MAGN_RIGT").AsFloat() +
                  3 * stock.FieldByName("LABL_WIDT").AsFloat() + 2 * stock.FieldByName("DIST_ROWS").AsFloat(),
              215.9, 1e-3);

  // The maker is two steps away: the label row holds a TYPE_NOXX, and the type row found by it
  // holds the COMP_NOXX of the company.
  TDbDataset type(&FDM.connQuorvel);
  type.SetSQL("SELECT * FROM TA120 WHERE TYPE_NOXX = :t");
  type.SetParamValue("t", stock.FieldByName("TYPE_NOXX").Value());
  type.Open();
  TDbDataset company(&FDM.connQuorvel);
  company.SetSQL("SELECT * FROM TA110 WHERE COMP_NOXX = :c");
  company.SetParamValue("c", type.FieldByName("COMP_NOXX").Value());
  company.Open();
  EXPECT_EQ(company.FieldByName("COMP_NAME").AsString(), "Avery");

  TDbDataset shapes(&FDM.connQuorvel);
  shapes.SetSQL("SELECT * FROM TA131 WHERE LABL_NOXX = 1 ORDER BY SORT_ORDR");
  shapes.Open();
  EXPECT_EQ(shapes.RecordCount(), 3);
  EXPECT_FALSE(FDM.GetAboutItem("version").isEmpty());
  EXPECT_TRUE(FDM.GetAboutItem("No such item").isEmpty());
}

TEST_F(DataModuleTest, DatasetsOnTheCatalogueFollowTheirMasters)
{
  // The datasets form a chain: the current row of qrTA310_2 selects the rows of qrTA320_2, whose
  // current row in turn filters tbTA210. The test only moves cursors and never refreshes a detail,
  // so a broken link shows up as a wrong record count.
  FDM.qrTA310_2.Open();
  FDM.qrTA320_2.Open();
  FDM.qrTA310_2.First();
  EXPECT_EQ(FDM.qrTA320_2.RecordCount(), 2);
  FDM.qrTA320_2.Last();
  // "All example tables" (TYPE_CODE −1) leaves the example tables unfiltered.
  EXPECT_EQ(FDM.tbTA210.RecordCount(), 5);
  FDM.qrTA320_2.First();
  EXPECT_EQ(FDM.tbTA210.RecordCount(), 2);
  EXPECT_EQ(FDM.tbTA220.FieldByName("FILD_NAME").AsString(), "NAME");
  // The first 33 characters reach just into the second column, enough to check the bracketed
  // names, the size of a text column and the separator.
  EXPECT_EQ(FDM.GetCreateTableSQL("basic_addrbook").left(33), "[NAME] VARCHAR(50), [COMPANY] VAR");

  FDM.qrZipCode.Open();
  EXPECT_EQ(FDM.qrZipCode.RecordCount(), 5);
  // The expected address ends in two spaces, so trimming the field would fail this comparison.
  EXPECT_EQ(FDM.qrZipCode.FieldByName("cADDRESS").AsString(), QString::fromUtf8("서울 노원구 중계1동  "));
}

TEST_F(DataModuleTest, MissingCatalogueNamesTheFileAndEndsTheProgram)
{
  // This is a second module, without a host, beside the fixture's working one. Both count into
  // FTerminations, so the total of 1 also shows that FDM started without asking to end.
  TfrmDM dm;
  dm.SetProgramFolder(FFolder.filePath("nowhere"));
  dm.OnTerminate = [this] { ++FTerminations; };
  TestPresenter().Reset();
  dm.DataModuleCreate();
  EXPECT_EQ(FTerminations, 1);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  // The whole path, so the user knows which of the catalogues it is.
  EXPECT_TRUE(TestPresenter().Shown().at(0).Text.startsWith(
      "Unable to connect '" + FFolder.filePath("nowhere/Quorvel/VantaMark9/Quorvel.sqlite") + "' file: "));
  // The reason between "file: " and this closing line is left unchecked; only the fixed text
  // around it is compared.
  EXPECT_TRUE(TestPresenter().Shown().at(0).Text.endsWith("\r\nPlease check and run again."));
  EXPECT_EQ(TestPresenter().Shown().at(0).Caption, "Error");
}

TEST_F(DataModuleTest, NewDataFileHoldsItsGroupAndRecordsSurviveReopening)
{
  const QString file = FFolder.filePath("people.sqlite");
  // Within bracket quoting, an unescaped ] would end the name after "a" and the rest would be read
  // as SQL. The whole string must come back as the name of the one table.
  const QString group = "a]b; DROP TABLE x";
  ASSERT_TRUE(FDM.NewDataDB(file, Fields(), group));
  EXPECT_EQ(FHost.State.mstrCurrentMDBFile, file);
  EXPECT_EQ(FHost.State.mstrDataMode, "DM_DATA");
  EXPECT_EQ(FDM.connData1.GetTableNames(), QStringList{group});
  // A file created with a group name has the old layout, one table per group; the conversion test
  // starts from such a file.
  EXPECT_TRUE(FDM.isOldAddressDB(FDM.connData1, file));
  {
    // The inner scope destroys this dataset before its connection is closed and reopened below.
    TDbDataset table(&FDM.connData1);
    table.SetTableName(group);
    table.Open();
    // NewDataDB puts IMPORTANDINDEX and SelectRow before the caller's fields. The test sets
    // neither: the first is numbered from 1 and the second starts as false.
    EXPECT_EQ(table.FieldNames(), (QStringList{"IMPORTANDINDEX", "SelectRow", "Name", "Count", "Image1"}));
    table.Append();
    table.FieldByName("Name").SetValue("Kim");
    table.Post();
    EXPECT_FALSE(table.FieldByName("SelectRow").AsBoolean());
  }
  FDM.connData1.Close();
  ASSERT_TRUE(FDM.OpenADOConnection(FDM.connData1, file));
  TDbDataset table(&FDM.connData1);
  table.SetTableName(group);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "Kim");
  EXPECT_EQ(table.FieldByName("IMPORTANDINDEX").AsInteger(), 1);

  // A missing folder is not created; the call returns false.
  EXPECT_FALSE(FDM.NewDataDB(FFolder.filePath("no/such/folder/x.sqlite"), Fields(), "G"));
}

TEST_F(DataModuleTest, OpeningReportsEveryFailureWithItsReason)
{
  EXPECT_FALSE(FDM.OpenADOConnection(FDM.connData1, FFolder.filePath("missing.sqlite")));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().at(0).Text.contains("missing.sqlite"));
  const QString text = FFolder.filePath("list.xlsx");
  // The .xlsx extension does not help here, because the content is plain text and the open must
  // still fail.
  WriteTestFile(text, "not a database");
  EXPECT_FALSE(FDM.OpenADOConnection(FDM.connData1, text));
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_TRUE(TestPresenter().Shown().at(1).Text.contains(text + "' is neither an SQLite data file"))
      << TestPresenter().Shown().at(1).Text.toStdString();

  // The reader's own reason reaches the user, not a general one.
  TWorksheet wide;
  wide.Name = "Wide";
  // Columns count from zero, so this single cell at index 299 makes the sheet 300 columns wide,
  // above the limit of 255.
  wide.SetCell(0, 299, "stray");
  const QString workbook = FFolder.filePath("wide.xlsx");
  WriteXlsxWorkbook({{wide}}, workbook);
  EXPECT_FALSE(FDM.OpenADOConnection(FDM.connData1, workbook));
  ASSERT_EQ(TestPresenter().Shown().size(), 3);
  EXPECT_TRUE(TestPresenter().Shown().at(2).Text.contains(workbook +
                                                          "' cannot be opened: the worksheet \"Wide\" has 300 "
                                                          "columns; a data table holds at most 255"))
      << TestPresenter().Shown().at(2).Text.toStdString();
}

TEST_F(DataModuleTest, OpeningAnOldLayoutFileConvertsItIntoAnAddressBook)
{
  const QString file = FFolder.filePath("plain.sqlite");
  ASSERT_TRUE(FDM.NewDataDB(file, Fields(), "Friends"));
  FDM.connData1.Execute("INSERT INTO Friends (Name, [Count]) VALUES ('Lee', 3)");
  FDM.connData1.Close();
  FHost.LeaveDataWindows(true);

  // Choosing the same file again is refused.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  FHost.SaveAnswer = file;
  FDM.OpenDataDB(file);
  EXPECT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(FHost.Reopened, 0);

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  // With no file name in SaveAnswer, the target is the old name with "new_" in front, in the same
  // folder: plain.sqlite becomes new_plain.sqlite.
  FHost.SaveAnswer = QString();
  FDM.OpenDataDB(file);
  const QString target = FFolder.filePath("new_plain.sqlite");
  EXPECT_EQ(FHost.State.mstrCurrentMDBFile, target);
  EXPECT_EQ(FHost.Reopened, 1);
  EXPECT_FALSE(FDM.isOldAddressDB(FDM.connData1, target));
  TDbDataset members(&FDM.connData1);
  // The rows of the Friends table end up in MEMBER, where SelectRow is called SelectRow_.
  members.SetTableName("MEMBER");
  members.Open();
  ASSERT_EQ(members.RecordCount(), 1);
  EXPECT_EQ(members.FieldByName("Name").AsString(), "Lee");
  EXPECT_EQ(members.FieldByName("SelectRow_").AsBoolean(), false);
}

TEST_F(DataModuleTest, GroupAndMemberHandlersKeepTheAddressBookConsistent)
{
  const QString file = FFolder.filePath("book.sqlite");
  ASSERT_TRUE(FDM.NewDataDB(file, Fields()));
  FDM.connData1.Execute("INSERT INTO GROUP_GB (GROUP_NAME) VALUES ('Only')");
  FDM.tbMember.Open();
  FDM.tbGroup.Open();
  FDM.tbMember.Append();
  FDM.tbMember.FieldByName("Name").SetValue("Park");
  FDM.tbMember.Post();
  // The test never sets the group number; the module fills in that of the only group.
  EXPECT_EQ(FDM.tbMember.FieldByName("GROUP_SERIAL_NUM").AsInteger(), 1);
  // The only group, which still holds Park, stays in place when its deletion is requested.
  FDM.tbGroup.Delete();
  EXPECT_EQ(FDM.tbGroup.RecordCount(), 1);
  FDM.tbMember.Delete(); // message 28 answered No
  EXPECT_EQ(FDM.tbMember.RecordCount(), 1);
  // One queued Yes lets the same Delete go through that left the record in place just before.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  FDM.tbMember.Delete();
  EXPECT_EQ(FDM.tbMember.RecordCount(), 0);
  EXPECT_FALSE(FDM.GetDBMode());
}

TEST_F(DataModuleTest, PackageCopiesGetRelativePicturePathsAndClearedSelections)
{
  const QString picture = FFolder.filePath("it's here.png");
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  const QString pdf = FFolder.filePath("doc.pdf");
  WriteTestFile(pdf, "%PDF");
  const QString file = FFolder.filePath("pictures.sqlite");
  ASSERT_TRUE(FDM.NewDataDB(file, Fields(), "Pics"));
  // The four paths are an existing image with an apostrophe in its name, an existing file that is
  // no image, a path that is already relative, and a file that does not exist. SelectRow starts as
  // True in each row so that clearing it can be seen.
  for (const QString& path : {picture, pdf, QString("../x.png"), FFolder.filePath("gone.png")})
    FDM.connData1.Execute("INSERT INTO Pics (Image1, SelectRow) VALUES (:p, True)", {{"p", path}});
  FDM.connData1.Close();

  FDM.SaveModifyMDB("SELECTED_ROWS_CHECK_MDB", file, {}, true);
  // The lower-case action name must work like the upper-case one used in the next test.
  FDM.SaveModifyMDB("save_imagefield_info_mdb", file, {"Image1"}, false);
  FDM.SaveModifyMDB("SELECTED_ROWS_CHECK_MDB", file, {}, false);

  TDbConnection check;
  check.Open(file);
  TDbDataset rows(&check);
  rows.SetSQL("SELECT * FROM Pics ORDER BY IMPORTANDINDEX");
  rows.Open();
  QStringList paths;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    paths << rows.FieldByName("Image1").AsString();
    EXPECT_FALSE(rows.FieldByName("SelectRow").AsBoolean());
  }
  // Only the readable image gets ".." in front of its full path; the other three values come back
  // unchanged.
  EXPECT_EQ(paths, (QStringList{".." + picture, pdf, "../x.png", FFolder.filePath("gone.png")}));
}

// The table the design merges is prepared, also when it is not the file's
// first; a name the file lacks falls back to the first table.
TEST_F(DataModuleTest, PackageCopiesArePreparedOnTheMergedTable)
{
  const QString picture = FFolder.filePath("a.png");
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  const QString file = FFolder.filePath("groups.sqlite");
  ASSERT_TRUE(FDM.NewDataDB(file, Fields(), "First"));
  FDM.connData1.Execute("CREATE TABLE Second (SelectRow LOGICAL DEFAULT FALSE, Image1 VARCHAR(255))");
  for (const QString table : {"First", "Second"})
    FDM.connData1.Execute("INSERT INTO " + table + " (Image1, SelectRow) VALUES (:p, True)", {{"p", picture}});
  FDM.connData1.Close();

  // The two calls act crosswise: the picture path changes only in Second, and the selection is
  // cleared only in First, which stands in for the unknown name. A call on the wrong table would
  // therefore alter a value compared below.
  FDM.SaveModifyMDB("SAVE_IMAGEFIELD_INFO_MDB", file, {"Image1"}, true, "Second");
  FDM.SaveModifyMDB("SELECTED_ROWS_CHECK_MDB", file, {}, false, "Missing");

  TDbConnection check;
  check.Open(file);
  const auto Row = [&](const QString& table) {
    TDbDataset rows(&check);
    rows.SetTableName(table);
    rows.Open();
    return QStringList{rows.FieldByName("Image1").AsString(), rows.FieldByName("SelectRow").AsString()};
  };
  EXPECT_EQ(Row("First"), (QStringList{picture, "False"}));
  EXPECT_EQ(Row("Second"), (QStringList{".." + picture, "True"}));
}
