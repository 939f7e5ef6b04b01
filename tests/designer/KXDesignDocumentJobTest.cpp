#include "designer/page/KXDesignDocumentJob.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/page/KXJobFlatPictures.h"
#include "platform/db/CsvImporter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DesignDocumentJob : public testing::Test {
protected:
  QString Path(const QString& Relative) const { return Folder.filePath(Relative); }
  QString Write(const QString& Relative, const QByteArray& Bytes) const
  {
    QDir().mkpath(QFileInfo(Path(Relative)).path());
    WriteTestFile(Path(Relative), Bytes);
    return Path(Relative);
  }

  QTemporaryDir Folder;
};

} // namespace

// A list and its memo file take one title: when another file holds either
// name they both take the next free number, the table follows the copy, and
// a copy of the same bytes already there is taken as it is.
TEST_F(DesignDocumentJob, AListAndItsMemoFileAreCopiedUnderOneFreeTitle)
{
  TKXDocumentJob Job;
  Job.List = Write("package/Data/guests.dbf", "records");
  Job.MemoFiles = MemoFilesOf(Job.List);
  EXPECT_TRUE(Job.MemoFiles.isEmpty());
  Write("package/Data/GUESTS.DBT", "memos");
  Job.MemoFiles = MemoFilesOf(Job.List);
  ASSERT_EQ(Job.MemoFiles, QStringList{Path("package/Data/GUESTS.DBT")}) << "a memo file is found in any case";
  Write("kept/guests.dbt", "another program's memos");
  Write("kept/guests (2).dbf", "another list");
  Write("kept/guests (3).DBT", "memos");

  const TKXJobCopied Copied = CopyJobInto(Job, {Path("kept"), Path("kept/Badges")}, "guests");

  EXPECT_EQ(Copied.List, Path("kept/guests (3).dbf"));
  EXPECT_TRUE(Copied.Renamed);
  EXPECT_EQ(Copied.Table, "guests (3)");
  EXPECT_EQ(Copied.Named, (QStringList{Path("kept/guests (3).dbf"), Path("kept/guests (3).DBT")}));
  EXPECT_EQ(Copied.Made, QStringList{Path("kept/guests (3).dbf")});
  EXPECT_TRUE(Copied.NotCopied.isEmpty());
  EXPECT_EQ(ReadTestFile(Path("kept/guests.dbt")), "another program's memos");
  EXPECT_EQ(ReadTestFile(Path("kept/guests (3).dbf")), "records");
}

// Carried pictures go to their places in the folder named after the design,
// never over another file and never out of that folder; each one that could
// not is named. What a refused save takes back goes with every folder made
// for it.
TEST_F(DesignDocumentJob, CarriedPicturesKeepTheirPlacesAndWhatCannotBeCopiedIsNamed)
{
  TKXDocumentJob Job;
  Job.List = Write("package/Data/clients.csv", "Name\r\n");
  const QString Red = Write("package/ImageField_IMG/Origin/pics/red.png", "red");
  const QString Blue = Write("package/ImageField_IMG/Origin/pics/blue.png", "blue");
  const QString Own = Write("office/pics/own.png", "own");
  Job.AddPicture("..\\pics\\red.png", Red);
  Job.AddPicture("../pics/red.png", Red);
  Job.AddPicture("D:\\pics\\blue.png", Blue);
  Job.AddPicture("../../../outside.png", Red);
  Job.AddPicture("/nowhere/lost.png", {});
  Job.AddPicture(Own, Own);
  Job.AddPicture(Path("package/Data/clients.csv"), Job.List);
  ASSERT_EQ(Job.Pictures.size(), 4u) << "a picture is carried once; one named out of every folder, or no picture, not";
  Job.LeaveOutFoundPictures();
  ASSERT_EQ(Job.Pictures.size(), 3u) << "a picture its own name leads to stays where it is";
  Write("kept/Badges/pics/blue.png", "the user's own blue");

  const TKXJobCopied Copied = CopyJobInto(Job, {Path("kept"), Path("kept/Badges")}, "clients#csv");

  EXPECT_EQ(Copied.Table, "clients#csv");
  EXPECT_FALSE(Copied.Renamed);
  EXPECT_EQ(ReadTestFile(Path("kept/Badges/pics/red.png")), "red");
  EXPECT_EQ(ReadTestFile(Path("kept/Badges/pics/blue.png")), "the user's own blue");
  EXPECT_EQ(Copied.Named, (QStringList{Path("kept/clients.csv"), Path("kept/Badges/pics/red.png")}));
  ASSERT_EQ(Copied.NotCopied.size(), 2) << Copied.NotCopied.join('\n').toStdString();
  EXPECT_TRUE(Copied.NotCopied[0].contains("blue.png"));
  EXPECT_TRUE(Copied.NotCopied[1].contains("lost.png"));
  RemoveCopies(Copied);
  EXPECT_EQ(QDir(Path("kept")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Badges"});
  EXPECT_EQ(ReadTestFile(Path("kept/Badges/pics/blue.png")), "the user's own blue");

  const TKXJobCopied Fresh = CopyJobInto(Job, {Path("fresh"), Path("fresh/Badges")}, "clients#csv");
  EXPECT_EQ(Fresh.MadeFolders, (QStringList{Path("fresh"), Path("fresh/Badges"), Path("fresh/Badges/pics")}));
  RemoveCopies(Fresh);
  EXPECT_FALSE(QFileInfo::exists(Path("fresh")));
}

// A list whose table is named after its file names it after its copy; a
// database keeps its tables; a table the list's name does not give cannot
// be told.
TEST(DesignDocumentJobTables, ACopyUnderAnotherNameReadsTheTableThatNameGives)
{
  const struct {
    const char* List;
    const char* Table;
    const char* Copy;
    const char* Expected;
  } Cases[] = {
      {"/a/addresses.csv", "addresses#csv", "/b/addresses (2).csv", "addresses (2)#csv"},
      {"/a/guests.dbf", "guests", "/b/guests (2).dbf", "guests (2)"},
      {"/a/guests.DB", "GUESTS", "/b/guests (2).DB", "guests (2)"},
      {"/a/Clients.sqlite", "Clients", "/b/Clients (2).sqlite", "Clients"},
      {"/a/book.xlsx", "[Sheet1$]", "/b/book (2).xlsx", "[Sheet1$]"},
      {"/a/addresses.csv", "members#csv", "/b/addresses (2).csv", ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TableNameOfCopy(Case.List, Case.Table, Case.Copy), Case.Expected) << Case.List << " " << Case.Table;
}

// While a package is open its unpacked pictures stand for the names that
// lead nowhere; a design file finds them beside itself; a name never leads
// out of either folder.
TEST_F(DesignDocumentJob, APictureWhoseNameLeadsNowhereIsFoundWhereTheJobCarriesIt)
{
  TKXDesignDocument Document;
  Document.SetTempFolder([this] { return Path("temp/"); });
  const QString Packed = Write("temp/Badges/ImageField_IMG/Origin/pics/red.png", "red");
  const QString Beside = Write("kept/pics/red.png", "red");
  Write("temp/Badges/ImageField_IMG/secret.png", "not a carried picture");

  Document.SetFileName(Path("Badges.kvz"));
  EXPECT_EQ(Document.PackageFolder(), Path("temp/Badges/"));
  EXPECT_EQ(Document.CarriedPicture("..\\pics\\red.png"), Packed);
  EXPECT_EQ(Document.CarriedPicture("C:\\pics\\red.png"), Packed);
  EXPECT_EQ(Document.CarriedPicture("..\\pics\\green.png"), "");
  EXPECT_EQ(Document.CarriedPicture("../../secret.png"), "");

  Document.SetFileName(Path("kept/Badges.kvf"));
  EXPECT_EQ(Document.PackageFolder(), "");
  EXPECT_EQ(Document.CarriedPicture("..\\pics\\red.png"), Beside);
  EXPECT_EQ(Document.CarriedPicture("/home/office/pics/red.png"), "") << "a full name keeps its folders below the root";
  EXPECT_EQ(Document.JobOf(Path("kept/none.csv"), {"..\\pics\\red.png"}).Pictures.front().File, Beside);
  const QString InItsFolder = Write("kept/Badges/pics/red.png", "red");
  EXPECT_EQ(Document.CarriedPicture("..\\pics\\red.png"), InItsFolder) << "the folder named after the design first";
}

// Pictures beside a design lie flat in its folder, two of one file name
// numbered apart and a file already there left alone, and the list's copy names
// each by its new place: once copied, every name leads to its own picture
// from the design's folder. A list whose names cannot be rewritten keeps the
// pictures at the places their names give.
TEST_F(DesignDocumentJob, PicturesBesideADesignLieFlatAndTheListCopyNamesThemThere)
{
  TKXDocumentJob Job;
  Write("package/ImageField_IMG/Origin/office/a/Kim.png", "Kim of office a");
  Write("package/ImageField_IMG/Origin/office/b/Kim.png", "Kim of office b");
  Write("package/ImageField_IMG/Origin/office/a/Lee.png", "Lee");
  Job.List = Write("package/Data/guests.csv", "Name,Photo,Again\r\n"
                                              "Kim,/office/a/Kim.png,\\office\\a\\Kim.png\r\n"
                                              "Kimberley,/office/b/Kim.png,\r\n"
                                              "Lee,/office/a/Lee.png,\r\n"
                                              "Gone,/office/c/Gone.png,\r\n");
  const QStringList Names = {"/office/a/Kim.png", "\\office\\a\\Kim.png", "/office/b/Kim.png", "/office/a/Lee.png",
                             "/office/c/Gone.png"};
  for (const QString& Name : Names)
    Job.AddPicture(Name, Name.contains("Gone") ? QString()
                                               : Path("package/ImageField_IMG/Origin/" + CarriedPicturePlace(Name)));
  ASSERT_EQ(Job.Pictures.size(), 4u);
  Write("kept/Badges/Lee.png", "the user's own Lee");
  const TKXDocumentJob Unchanged = Job;
  QDir().mkpath(Path("staging"));

  ASSERT_TRUE(LayPicturesFlat(Job, Names, Path("kept/Badges"), Path("staging")));
  EXPECT_EQ(Job.List, Path("staging/guests.csv"));
  EXPECT_EQ(ReadTestFile(Unchanged.List).count("office"), 5) << "the list copied from is left as it was";
  const TKXJobCopied Copied = CopyJobInto(Job, {Path("kept"), Path("kept/Badges")}, "guests#csv");
  EXPECT_EQ(Copied.List, Path("kept/guests.csv"));
  EXPECT_EQ(QDir(Path("kept/Badges")).entryList(QDir::Files, QDir::Name),
            (QStringList{"Kim (2).png", "Kim.png", "Lee (2).png", "Lee.png"}));
  EXPECT_EQ(ReadTestFile(Path("kept/Badges/Lee.png")), "the user's own Lee");
  EXPECT_EQ(TCsvImporter::ParseRows(QString::fromUtf8(ReadTestFile(Copied.List))),
            (QList<QStringList>{{"Name", "Photo", "Again"},
                                {"Kim", "..\\Kim.png", "..\\Kim.png"},
                                {"Kimberley", "..\\Kim (2).png", ""},
                                {"Lee", "..\\Lee (2).png", ""},
                                {"Gone", "/office/c/Gone.png", ""}}));
  TKXDesignDocument Document;
  Document.SetFileName(Path("kept/Badges.kvf"));
  for (const auto& [Name, Bytes] : {std::pair{"..\\Kim.png", "Kim of office a"},
                                    {"..\\Kim (2).png", "Kim of office b"},
                                    {"..\\Lee (2).png", "Lee"}})
    EXPECT_EQ(ReadTestFile(Document.CarriedPicture(Name)), Bytes) << Name;

  TKXDocumentJob Kept = Unchanged;
  Kept.List = Write("package/Data/guests.xls", "a workbook, whose values a copy does not change");
  EXPECT_FALSE(LayPicturesFlat(Kept, Names, Path("elsewhere/Badges"), Path("staging")));
  EXPECT_EQ(Kept.List, Path("package/Data/guests.xls"));
  EXPECT_EQ(Kept.Pictures.front().Place, "office/a/Kim.png");
}
