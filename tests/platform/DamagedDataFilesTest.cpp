/*
 * Writes small broken CSV and HTML files into a temporary folder, opens each through TDbConnection
 * and expects an EDatabaseError of kind UnreadableFormat instead of a connection. A last check
 * gives a cut table straight to the HTML parser, with no file involved.
 */
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/HtmlTableImporter.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A data file cut short or holding what no text does is refused with a
// message that names the file and says what is wrong, never read as data.
TEST(DamagedDataFiles, AreRefusedWithTheFileAndTheReason)
{
  QTemporaryDir Folder;
  const QByteArray LongTail = QByteArray("Kim,01234\n").repeated(10000);
  const struct {
    const char* Name;
    // The NUL case passes its length of 20, since a QByteArray made from the bare literal would
    // end after "Na".
    QByteArray Content;
    const char* Why;
  } Cases[] = {
      {"nul.csv", QByteArray("Na\0me,Zip\nKim,01234\n", 20), "holds a NUL byte"},
      {"open quote.csv", "Name,Zip\n\"Kim,01234\n" + LongTail, "the quote opened on line 2 is never closed"},
      {"cut page.html", "<html><body><table><tr><td>Name</td></tr><tr><td>Kim", "table 1 is never closed"},
      {"cut tag.html", "<table><tr><td>cut < short", "table 1 is never closed"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString File = Folder.filePath(Case.Name);
    WriteTestFile(File, Case.Content);
    TDbConnection Data;
    try {
      Data.Open(File);
      ADD_FAILURE() << "read as data";
    } catch (const EDatabaseError& Error) {
      EXPECT_EQ(Error.Kind(), TDbErrorKind::UnreadableFormat);
      EXPECT_TRUE(Error.Message().contains(File)) << Error.Message().toStdString();
      EXPECT_TRUE(Error.Message().contains(Case.Why)) << Error.Message().toStdString();
    }
    EXPECT_FALSE(Data.Connected());
  }
  EXPECT_THROW(THtmlTableImporter::ParseTables("<table><tr><td>a</td></tr>"), EDatabaseError);
}
