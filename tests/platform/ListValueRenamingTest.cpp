#include "platform/db/ListValueRenaming.h"
#include "platform/db/CsvImporter.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbaseImporter.h"
#include "support/DataTableFiles.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QHash<QString, QString> Renamed{{"/office/a/Kim.png", "..\\Kim.png"}, {"/office/b/Kim.png", "..\\Kim (2).png"}};

QByteArray Utf16LE(const char* Text)
{
  QStringEncoder Encoder(QStringConverter::Utf16LE);
  return QByteArray("\xFF\xFE") + QByteArray(Encoder.encode(QString::fromUtf8(Text)));
}

} // namespace

// Only whole values that name a renamed picture change, quoted or not, in the
// text's own encoding and line ends; the list reads back with the new names.
TEST(ListValueRenaming, ACommaSeparatedListChangesOnlyItsRenamedValues)
{
  const struct {
    QByteArray Before;
    QByteArray After;
  } Cases[] = {
      {"Name,Photo\r\nKim,/office/a/Kim.png\r\nLee,\"/office/b/Kim.png\"\r\nPark,/office/a/Kim.png.old\r\n",
       "Name,Photo\r\nKim,..\\Kim.png\r\nLee,\"..\\Kim (2).png\"\r\nPark,/office/a/Kim.png.old\r\n"},
      {"\xEF\xBB\xBFPhoto,Name\n/office/b/Kim.png,\"Kim, \"\"the elder\"\"\"\n/office/a/Kim.png",
       "\xEF\xBB\xBFPhoto,Name\n..\\Kim (2).png,\"Kim, \"\"the elder\"\"\"\n..\\Kim.png"},
      {Utf16LE("Photo\r\n/office/a/Kim.png\r\n/office/b/Kim.png\r\n"),
       Utf16LE("Photo\r\n..\\Kim.png\r\n..\\Kim (2).png\r\n")},
  };
  QTemporaryDir Folder;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Before.toStdString());
    WriteTestFile(Folder.filePath("guests.csv"), Case.Before);
    ASSERT_TRUE(CopyListRenamingValues(Folder.filePath("guests.csv"), Folder.filePath("copy.csv"), Renamed));
    EXPECT_EQ(ReadTestFile(Folder.filePath("copy.csv")), Case.After);
  }
  WriteTestFile(Folder.filePath("odd.csv"), "Photo\n/office/a/Kim.png\n/office/b/Kim.png\n");
  ASSERT_TRUE(CopyListRenamingValues(Folder.filePath("odd.csv"), Folder.filePath("odd copy.csv"),
                                     {{"/office/a/Kim.png", "..\\Kim,1.png"}, {"/office/b/Kim.png", "..\\\"K\".png"}}));
  EXPECT_EQ(TCsvImporter::ParseRows(QString::fromUtf8(ReadTestFile(Folder.filePath("odd copy.csv")))),
            (QList<QStringList>{{"Photo"}, {"..\\Kim,1.png"}, {"..\\\"K\".png"}}))
      << "a new name is quoted where it needs to be";
}

// A dBase table keeps every byte but the renamed texts, each padded to its
// field's width, and reads back with the new names.
TEST(ListValueRenaming, ADbaseTableChangesOnlyItsRenamedTexts)
{
  QTemporaryDir Folder;
  const QString Table = Folder.filePath("guests.dbf");
  WriteDbaseTable(Table, {{"Name", 'C', 10}, {"Photo", 'C', 40}},
                  {{"Kim", "/office/a/Kim.png"}, {"Lee", "/office/b/Kim.png"}, {"Park", ""}});
  const QString Copy = Folder.filePath("copy.dbf");
  ASSERT_TRUE(CopyListRenamingValues(Table, Copy, Renamed));

  const QByteArray Before = ReadTestFile(Table);
  const QByteArray After = ReadTestFile(Copy);
  ASSERT_EQ(After.size(), Before.size());
  QByteArray Expected = Before;
  const auto Replace = [&](const QByteArray& Old, const QByteArray& New) {
    const qsizetype At = Expected.indexOf(Old.leftJustified(40, ' '));
    ASSERT_GE(At, 0) << Old.toStdString();
    Expected.replace(At, 40, New.leftJustified(40, ' '));
  };
  Replace("/office/a/Kim.png", "..\\Kim.png");
  Replace("/office/b/Kim.png", "..\\Kim (2).png");
  EXPECT_EQ(After, Expected);
  const TDbaseTable Read = TDbaseImporter::ReadTable(Copy);
  EXPECT_EQ(Read.Sheet.Cell(1, 1).toString(), "..\\Kim.png");
  EXPECT_EQ(Read.Sheet.Cell(2, 1).toString(), "..\\Kim (2).png");
}

// An SQLite data file takes its new names in whichever column holds them,
// its other values as they were and the file copied from left alone.
TEST(ListValueRenaming, AnSqliteDataFileTakesItsNewNamesInEveryColumn)
{
  QTemporaryDir Folder;
  const QString List = Folder.filePath("guests.sqlite");
  WriteTestFile(List, {});
  {
    TDbConnection Data;
    Data.Open(List);
    Data.Execute("CREATE TABLE Guests (Name VARCHAR(20), Photo VARCHAR(50), Note VARCHAR(50))");
    for (const QStringList& Row : {QStringList{"Kim", "/office/a/Kim.png", "/office/b/Kim.png"},
                                   QStringList{"Lee", "/office/b/Kim.png", "/office/a/Kim.png.old"}})
      Data.Execute("INSERT INTO Guests (Name, Photo, Note) VALUES (:n, :p, :o)",
                   {{"n", Row[0]}, {"p", Row[1]}, {"o", Row[2]}});
  }
  const auto Rows = [](const QString& File) {
    TDbConnection Data;
    Data.Open(File);
    QSqlQuery Read = Data.Select("SELECT Name, Photo, Note FROM Guests ORDER BY Name");
    QList<QStringList> Values;
    while (Read.next())
      Values << QStringList{Read.value(0).toString(), Read.value(1).toString(), Read.value(2).toString()};
    return Values;
  };
  const QList<QStringList> Before = Rows(List);
  ASSERT_TRUE(CopyListRenamingValues(List, Folder.filePath("copy.sqlite"), Renamed));
  EXPECT_EQ(Rows(Folder.filePath("copy.sqlite")),
            (QList<QStringList>{{"Kim", "..\\Kim.png", "..\\Kim (2).png"},
                                {"Lee", "..\\Kim (2).png", "/office/a/Kim.png.old"}}));
  EXPECT_EQ(Rows(List), Before);
  EXPECT_FALSE(CopyListRenamingValues(List, Folder.filePath("none.sqlite"), {{"/office/c/Gone.png", "..\\Gone.png"}}));
  EXPECT_FALSE(QFileInfo::exists(Folder.filePath("none.sqlite")));
}

// A list whose names cannot all be rewritten is not copied at all: a name
// found nowhere, a new name too wide for its field, a quote never closed, a
// kind of list whose values are not changed in place.
TEST(ListValueRenaming, AListThatCannotTakeEveryNewNameIsNotWritten)
{
  QTemporaryDir Folder;
  WriteTestFile(Folder.filePath("one.csv"), "Photo\n/office/a/Kim.png\n");
  WriteTestFile(Folder.filePath("open.csv"), "Photo\n/office/a/Kim.png\n/office/b/Kim.png\n\"open\n");
  WriteTestFile(Folder.filePath("book.xlsx"), "Photo\n/office/a/Kim.png\n/office/b/Kim.png\n");
  WriteDbaseTable(Folder.filePath("narrow.dbf"), {{"Photo", 'C', 17}}, {{"/office/a/Kim.png"}, {"/office/b/Kim.png"}});
  for (const char* List : {"one.csv", "open.csv", "book.xlsx", "narrow.dbf", "missing.csv"}) {
    SCOPED_TRACE(List);
    const QString Copy = Folder.filePath(QStringLiteral("copy of %1").arg(List));
    EXPECT_FALSE(CopyListRenamingValues(
        Folder.filePath(List), Copy,
        {{"/office/a/Kim.png", "..\\Kim.png"}, {"/office/b/Kim.png", "..\\Kimberley-Anne.png"}}));
    EXPECT_FALSE(QFileInfo::exists(Copy));
  }
}
