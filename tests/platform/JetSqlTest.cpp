/*
 * Checks that TJetSql turns statements in the Jet dialect into ones SQLite accepts, comparing the
 * exact text. Translate returns a list because one Jet statement can need several in SQLite, and
 * QuoteName builds the bracketed names that Translate later reads back. Text that cannot be split
 * into tokens raises EDatabaseError.
 */
#include "platform/db/JetSql.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

TEST(JetSql, TranslatesTheStatementsDataFilesAreMadeWith)
{
  const struct {
    const char* Jet;
    // One entry for each SQLite statement, in the order to run them. SQLite adds or drops one
    // column per ALTER TABLE, so a Jet statement naming Tel and Age becomes two.
    QStringList Sqlite;
  } cases[] = {
      {"CREATE TABLE GROUP_GB (GROUP_SERIAL_NUM   AUTOINCREMENT PRIMARY KEY,GROUP_NAME       VARCHAR(30))",
       {"CREATE TABLE GROUP_GB (\"GROUP_SERIAL_NUM\" INTEGER PRIMARY KEY AUTOINCREMENT, \"GROUP_NAME\" VARCHAR(30) "
        "COLLATE NOCASE)"}},
      {"CREATE TABLE [a]]b; DROP TABLE x] ( IMPORTANDINDEX  AUTOINCREMENT PRIMARY KEY,SelectRow LOGICAL DEFAULT "
       "FALSE,[Name] VARCHAR(50), [Born] DATETIME, [Notes] MEMO, [Price] CURRENCY, [Count] LONG)",
       {"CREATE TABLE \"a]b; DROP TABLE x\" (\"IMPORTANDINDEX\" INTEGER PRIMARY KEY AUTOINCREMENT, \"SelectRow\" "
        "LOGICAL DEFAULT 0, \"Name\" VARCHAR(50) COLLATE NOCASE, \"Born\" DATETIME, \"Notes\" LONGTEXT COLLATE NOCASE, "
        "\"Price\" CURRENCY, \"Count\" INTEGER)"}},
      {"ALTER TABLE [MEMBER] ADD [Tel] VARCHAR(20), [Age] LONG",
       {"ALTER TABLE \"MEMBER\" ADD COLUMN \"Tel\" VARCHAR(20) COLLATE NOCASE",
        "ALTER TABLE \"MEMBER\" ADD COLUMN \"Age\" INTEGER"}},
      {"ALTER TABLE MEMBER DROP [Tel] , [Age] ",
       {"ALTER TABLE MEMBER DROP COLUMN \"Tel\"", "ALTER TABLE MEMBER DROP COLUMN \"Age\""}},
      {" select top 1 * from [MEMBER]", {"select * from \"MEMBER\" LIMIT 1"}},
      {" SELECT top 5, *  FROM ta500  where name like '%x%' ORDER BY count desc",
       {"SELECT * FROM ta500 where name like '%x%' ORDER BY count desc LIMIT 5"}},
      {" select * into [New] from [Old] where a >= 2", {"CREATE TABLE \"New\" AS select * from \"Old\" where a >= 2"}},
      {"UPDATE 구성원 SET 선택 = True WHERE d = #12/31/2023# AND n <> \"it's\"",
       {"UPDATE 구성원 SET 선택 = -1 WHERE d = '2023-12-31 00:00:00' AND n <> 'it''s'"}},
      {" Insert Into[TA400] (FILE_NAME, REGI_DATE) VALUES  (:FILE_NAME, Now())",
       {"Insert Into \"TA400\"(FILE_NAME, REGI_DATE) VALUES(:FILE_NAME, datetime('now','localtime'))"}},
      {"SELECT UCase([a]) & ' ' & Mid(b, 2, 3) FROM t", {"SELECT upper(\"a\") || ' ' || substr(b, 2, 3) FROM t"}},
  };
  // The Jet text is read as UTF-8 because some table and column names are Korean. c.Jet is printed
  // on failure to show which case broke.
  for (const auto& c : cases)
    EXPECT_EQ(TJetSql::Translate(QString::fromUtf8(c.Jet)), c.Sqlite) << c.Jet;
}

TEST(JetSql, QuotedNamesCannotEndTheirBracketEarly)
{
  EXPECT_EQ(TJetSql::QuoteName("a]b; DROP TABLE x"), "[a]]b; DROP TABLE x]");
  // Two rules of quoting meet here. QuoteName doubles the closing bracket and gives [x"]]y];
  // Translate undoes that and doubles the quotation mark instead, giving "x""]y".
  EXPECT_EQ(TJetSql::Translate("SELECT * FROM " + TJetSql::QuoteName("x\"]y")),
            QStringList{"SELECT * FROM \"x\"\"]y\""});
}

TEST(JetSql, UnterminatedTextIsAStatementError)
{
  try {
    TJetSql::Translate("SELECT * FROM t WHERE a = 'open");
    // Reached only if Translate accepts the open quote, which must count as a failure.
    FAIL();
  } catch (const EDatabaseError& error) {
    // The kind puts the fault in the statement itself, so callers can tell it from other database
    // errors.
    EXPECT_EQ(error.Kind(), TDbErrorKind::Statement);
  }
}
