/*
 * Checks how a workbook's picture fields are rewritten as relative paths, and how a workbook is
 * opened as address data. Each test builds or copies a workbook in a temporary folder, passes it
 * to the data module, then reads back the result, the original bytes and the messages shown. A
 * returned path names the file written; empty text means that nothing was written. The message
 * presenter is shared between tests, so the setup clears it first.
 */
#include "common/UDataManagement.h"
#include "platform/Registry.h"
#include "platform/ZipArchive.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SaveModifyExcelTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
    FPicture = FFolder.filePath("pics/photo.png");
    QDir().mkpath(FFolder.filePath("pics"));
    // The picture must really exist as an image, because paths to missing files or to other kinds
    // of file are left unchanged.
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(FPicture));
    WriteTestFile(FFolder.filePath("pics/leaflet.pdf"), "%PDF-1.4");
  }

  // Builds a sheet with the header in row 0, so Rows[0] lands in row 1. The tests below read cells
  // by these shifted numbers.
  TWorksheet Sheet(const QString& Name, const QStringList& Header, const QList<QStringList>& Rows)
  {
    TWorksheet sheet;
    sheet.Name = Name;
    for (int c = 0; c < Header.size(); ++c)
      sheet.SetCell(0, c, Header[c]);
    for (int r = 0; r < Rows.size(); ++r)
      for (int c = 0; c < Rows[r].size(); ++c)
        sheet.SetCell(r + 1, c, Rows[r][c]);
    return sheet;
  }

  QTemporaryDir FFolder;
  // Members are built in the order they are declared: FFolder must come before this one, which
  // uses its path.
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  QString FPicture;
  TFakeShellServices FHost;
  // Keeps a pointer to FHost, so FHost is declared first and outlives it.
  TfrmDM FDM{&FHost};
};

} // namespace

TEST_F(SaveModifyExcelTest, OnlyTheFirstSheetHoldingAFieldIsRewritten)
{
  // Putting ".." before an absolute path gives "../" and the full path without its leading slash,
  // which is the form the rewrite produces.
  const QString relative = ".." + FPicture;
  TWorkbook book;
  // The first sheet lacks the field, so the search goes on to the second. Its rows hold an
  // existing picture, a missing one, a file that is no picture, a path already relative, and plain
  // text; just the first of these should change.
  book.Sheets << Sheet("First", {"Name"}, {{"no pictures here"}})
              << Sheet("Second", {"Name", "Photo"},
                       {{"a", FPicture},
                        {"b", FFolder.filePath("pics/gone.png")},
                        {"c", FFolder.filePath("pics/leaflet.pdf")},
                        {"d", relative},
                        {"e", "Photo"}})
              << Sheet("Third", {"Photo"}, {{FPicture}});
  const QString file = FFolder.filePath("data.xlsx");
  WriteXlsxWorkbook(book, file);

  // The unknown field "Missing" does not stop the work on "Photo". An .xlsx file is rewritten in
  // place, so its own path comes back.
  EXPECT_EQ(FDM.SaveModifyExcel(file, {"Photo", "Missing"}), file);

  const TWorkbook read = LoadWorkbook(file);
  ASSERT_EQ(read.Sheets.size(), 3);
  const TWorksheet& second = read.Sheets[1];
  EXPECT_EQ(second.Cell(0, 1), QVariant("Photo"));
  EXPECT_EQ(second.Cell(1, 1), QVariant(relative));
  EXPECT_EQ(second.Cell(2, 1), QVariant(FFolder.filePath("pics/gone.png")));
  EXPECT_EQ(second.Cell(3, 1), QVariant(FFolder.filePath("pics/leaflet.pdf")));
  EXPECT_EQ(second.Cell(4, 1), QVariant(relative));
  EXPECT_EQ(second.Cell(5, 1), QVariant("Photo"));
  // The third sheet has the same field and a valid picture, yet stays as it was, because the
  // second sheet already held the field.
  EXPECT_EQ(read.Sheets[2].Cell(1, 0), QVariant(FPicture));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(SaveModifyExcelTest, NothingToRewriteLeavesTheFileAlone)
{
  TWorkbook book;
  book.Sheets << Sheet("Only", {"Photo"}, {{"../already/relative.png"}});
  const QString file = FFolder.filePath("data.xlsx");
  WriteXlsxWorkbook(book, file);
  // Comparing bytes also catches a rewrite that would leave the cells equal.
  const QByteArray before = ReadTestFile(file);
  EXPECT_EQ(FDM.SaveModifyExcel(file, {"Photo"}), QString());
  EXPECT_EQ(FDM.SaveModifyExcel(file, {}), QString());
  // No fields and no file name end the same way as nothing to change: empty text and an untouched
  // file.
  EXPECT_EQ(FDM.SaveModifyExcel(QString(), {"Photo"}), QString());
  EXPECT_EQ(ReadTestFile(file), before);
}

TEST_F(SaveModifyExcelTest, OldWorkbookIsWrittenAsXlsxBesideItAndTheUserIsTold)
{
  // The fixture names its pictures relative to the working folder.
  ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(FFolder.filePath("photo.png")));
  const QString file = FFolder.filePath("pictures.xls");
  ASSERT_TRUE(QFile::copy(TestDataPath("common/pictures.xls"), file));
  const QByteArray before = ReadTestFile(file);
  // Takes the name the converted workbook would get, which forces the numbered name "pictures
  // (2).xlsx".
  WriteTestFile(FFolder.filePath("pictures.xlsx"), "someone else's file");
  QString written;
  {
    // The relative picture names are looked up from the working folder, so it must be set during
    // the call. The inner block ends this setting before the checks.
    const TScopedWorkingFolder Working(FFolder.path());
    written = FDM.SaveModifyExcel(file, {"Photo"});
  }

  EXPECT_EQ(written, FFolder.filePath("pictures (2).xlsx"));
  EXPECT_EQ(ReadTestFile(file), before);
  EXPECT_EQ(ReadTestFile(FFolder.filePath("pictures.xlsx")), "someone else's file");
  const TWorkbook read = LoadWorkbook(written);
  ASSERT_EQ(read.Sheets.size(), 2);
  // The picture that exists gets its prefix: "photo.png" becomes "../photo.png". The missing one
  // below it keeps its text.
  EXPECT_EQ(read.Sheets[0].Cell(1, 4), QVariant("../photo.png"));
  EXPECT_EQ(read.Sheets[0].Cell(2, 4), QVariant("missing.png"));
  EXPECT_EQ(read.Sheets[0].Cell(1, 0), QVariant(QString::fromUtf8("홍길동")));
  // The second sheet names the same picture but is copied unchanged.
  EXPECT_EQ(read.Sheets[1].Cell(1, 0), QVariant("photo.png"));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains("pictures (2).xlsx"));
}

TEST_F(SaveModifyExcelTest, DamagedWorkbookIsReportedAndKept)
{
  const QString file = FFolder.filePath("damaged.xlsx");
  WriteTestFile(file, "not a workbook");
  EXPECT_EQ(FDM.SaveModifyExcel(file, {"Photo"}), QString());
  EXPECT_EQ(ReadTestFile(file), "not a workbook");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Icon, TMessageIcon::Error);
}

// Cells the reader cannot place would be missing from the rewritten file: the
// workbook is left as it is and the user learns which cell is at fault.
TEST_F(SaveModifyExcelTest, WorkbookWithMalformedCellsIsNotWrittenBack)
{
  const QString parts = FFolder.filePath("parts");
  WriteTestFile(parts + "/xl/workbook.xml",
                R"(<workbook xmlns:r="r"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)");
  WriteTestFile(parts + "/xl/_rels/workbook.xml.rels",
                R"(<Relationships><Relationship Id="rId1" Target="worksheets/a.xml"/></Relationships>)");
  // A2 holds a valid picture path that would normally be rewritten, so the refusal comes from the
  // cell "2B" alone, whose row number stands before its column letter. Inline strings spare the
  // workbook a shared string table.
  WriteTestFile(parts + "/xl/worksheets/a.xml",
                QString(R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Photo</t></is></c>
                   <c r="B1" t="inlineStr"><is><t>Name</t></is></c></row>
                   <row r="2"><c r="A2" t="inlineStr"><is><t>%1</t></is></c>
                   <c r="2B" t="inlineStr"><is><t>lost</t></is></c></row></sheetData></worksheet>)")
                    .arg(FPicture)
                    .toUtf8());
  const QString file = FFolder.filePath("malformed.xlsx");
  ZipFolder(parts, file);
  const QByteArray original = ReadTestFile(file);

  EXPECT_EQ(FDM.SaveModifyExcel(file, {"Photo"}), QString());
  EXPECT_EQ(ReadTestFile(file), original);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  // The message must name the file, the sheet and the faulty cell, so that the user can find it.
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains(file + "' cannot be read as an Excel workbook: worksheet "
                                                              "\"Data\": the cell reference \"2B\" is malformed"))
      << TestPresenter().Shown()[0].Text.toStdString();
}

TEST_F(SaveModifyExcelTest, OpeningAWorkbookAsDataConvertsItsFirstSheetIntoAnAddressBook)
{
  const QString file = FFolder.filePath("pictures.xls");
  ASSERT_TRUE(QFile::copy(TestDataPath("common/pictures.xls"), file));
  FHost.LeaveDataWindows(true);
  // The answer has to be queued beforehand, because the question comes up inside OpenDataDB.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);

  FDM.OpenDataDB(file);

  // The address book is created beside the workbook under the same base name.
  const QString target = FFolder.filePath("pictures.sqlite");
  EXPECT_EQ(FHost.State.mstrCurrentMDBFile, target);
  EXPECT_EQ(FHost.Reopened, 1);
  // Reads through the data module's own connection, which shows that OpenDataDB left it on the new
  // address book.
  TDbDataset members(&FDM.connData1);
  members.SetTableName("MEMBER");
  members.Open();
  ASSERT_EQ(members.RecordCount(), 2);
  EXPECT_EQ(members.FieldByName("Name").AsString(), QString::fromUtf8("홍길동"));
  EXPECT_EQ(members.FieldByName("Count").AsFloat(), 42.0);
  // Conversion takes the picture name as it stands, without the "../" that SaveModifyExcel adds.
  EXPECT_EQ(members.FieldByName("Photo").AsString(), "photo.png");
}
