#include "platform/db/CsvImporter.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir& Folder, const QString& Name, const QByteArray& Bytes)
{
  const QString Path = Folder.filePath(Name);
  QFile File(Path);
  File.open(QIODevice::WriteOnly);
  File.write(Bytes);
  return Path;
}

} // namespace

TEST(CsvImporter, FieldsSplitAtCommasOutsideQuotes)
{
  const struct {
    const char* Text;
    QList<QStringList> Rows;
  } Cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x, y", "say \"hi\""}}},
      {"a,b\n\"two\nlines\",\n", {{"a", "b"}, {"two\nlines", ""}}},
      {"a\n\n1", {{"a"}, {"1"}}},
      {"a,b\n,\n", {{"a", "b"}, {"", ""}}},
      {"size,name\n5.25\",Disk \"A\"\n", {{"size", "name"}, {"5.25\"", "Disk \"A\""}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(TCsvImporter::ParseRows(QString::fromUtf8(Case.Text)), Case.Rows);
  }
}

QByteArray Utf16(const QString& Text, QStringConverter::Encoding Encoding)
{
  return QStringEncoder(Encoding)(Text);
}

// A .csv file opens as one table named after its title, its values kept as
// typed (leading zeros, Korean, a quoted line break) whether it is UTF-8 with
// or without its mark or UTF-16 of either byte order with its mark.
TEST(CsvImporter, ACsvFileOpensAsOneTableOfTextsInTheEncodingItsMarkNames)
{
  const QString Text = QString::fromUtf8("Name,Zip\r\n김철수,01234\r\n\"Lee\nJr.\",98765\r\n");
  const struct {
    const char* Name;
    QByteArray Bytes;
  } Cases[] = {
      {"UTF-8", Text.toUtf8()},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + Text.toUtf8()},
      {"UTF-16 LE", "\xFF\xFE" + Utf16(Text, QStringConverter::Utf16LE)},
      {"UTF-16 BE", "\xFE\xFF" + Utf16(Text, QStringConverter::Utf16BE)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Folder;
    const QString File = WriteFile(Folder, "list.v2.csv", Case.Bytes);
    TDbConnection Data;
    Data.Open(File);
    EXPECT_TRUE(Data.ReadOnly());
    ASSERT_EQ(Data.GetTableNames(), QStringList{"list#csv"});
    QSqlQuery Rows = Data.Select("SELECT Name, Zip FROM [list#csv]");
    ASSERT_TRUE(Rows.next());
    EXPECT_EQ(Rows.value(0).toString(), QString::fromUtf8("김철수"));
    EXPECT_EQ(Rows.value(1).toString(), "01234");
    ASSERT_TRUE(Rows.next());
    EXPECT_EQ(Rows.value(0).toString(), "Lee\nJr.");
    EXPECT_EQ(Rows.value(1).toString(), "98765");
    EXPECT_FALSE(Rows.next());
  }
}

// A UTF-16 file longer than one block keeps the rows that straddle the
// block boundaries whole.
TEST(CsvImporter, ALongUtf16FileReadsEveryRowWhole)
{
  QString Text = QStringLiteral("Name,Zip\n");
  for (int Row = 0; Row < 20000; ++Row)
    Text += QString::fromUtf8("회원%1,%2\n").arg(Row).arg(Row, 5, 10, QLatin1Char('0'));
  QTemporaryDir Folder;
  const QString File = WriteFile(Folder, "long.csv", "\xFF\xFE" + Utf16(Text, QStringConverter::Utf16LE));
  TDbConnection Data;
  Data.Open(File);
  QSqlQuery Rows = Data.Select("SELECT Name, Zip FROM [long#csv]");
  int Count = 0;
  while (Rows.next()) {
    ASSERT_EQ(Rows.value(0).toString(), QString::fromUtf8("회원%1").arg(Count));
    ASSERT_EQ(Rows.value(1).toString(), QString::number(Count).rightJustified(5, QLatin1Char('0')));
    ++Count;
  }
  EXPECT_EQ(Count, 20000);
}

TEST(CsvImporter, AnEmptyCsvFileIsRefusedWithItsReason)
{
  QTemporaryDir Folder;
  const QString File = WriteFile(Folder, "empty.csv", "\r\n");
  TDbConnection Data;
  try {
    Data.Open(File);
    FAIL() << "an empty text opened";
  } catch (const EDatabaseError& Error) {
    EXPECT_EQ(Error.Kind(), TDbErrorKind::UnreadableFormat);
    EXPECT_TRUE(Error.Message().contains("holds no values")) << Error.Message().toStdString();
  }
  EXPECT_FALSE(Data.Connected());
}

// A text in neither UTF-8 nor the legacy code page still opens: the bytes
// that decode show, the others are marked, instead of the open failing.
TEST(CsvImporter, BytesOfNoKnownEncodingShowAsReplacementCharacters)
{
  QTemporaryDir Folder;
  const QString File = WriteFile(Folder, "mixed.csv", "Name\n\xB1\xE8\xFF\n");
  TDbConnection Data;
  Data.Open(File);
  QSqlQuery Rows = Data.Select("SELECT Name FROM [mixed#csv]");
  ASSERT_TRUE(Rows.next());
  EXPECT_EQ(Rows.value(0).toString(), QString::fromUtf8("김") + QChar::ReplacementCharacter);
}
