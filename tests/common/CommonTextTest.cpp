/*
 * Checks the text helpers with tables of inputs and expected results, and the SQL helpers against
 * a small SQLite database held in memory. The text tests need no setup. The SQL tests share the
 * CommonQuery fixture, which opens a fresh connection with an empty people table before each test
 * and removes it afterwards; the helpers must report failure by returning false.
 */
#include "common/uCommonText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

struct TTextCase {
  QString Input;
  QString Expected;
};

// Count is deduced from the array, so a table can grow without a separate length. The input is
// printed on failure to tell which row broke.
template <size_t Count> void ExpectEach(const TTextCase (&Cases)[Count], QString (*Routine)(const QString&))
{
  for (const TTextCase& textCase : Cases)
    EXPECT_EQ(Routine(textCase.Input), textCase.Expected) << textCase.Input.toStdString();
}

} // namespace

TEST(CommonText, AddressCleaning)
{
  EXPECT_EQ(DigitsOnly(u"  02-123 4567  "_qs), u"021234567"_qs);
  EXPECT_EQ(DigitsOnly(u"\uFF11\uFF12 3"_qs), u"3"_qs) << "full-width digits are not digits";

  // The blank is a last resort: "Main St 12-4" is cut at "-" and keeps its inner blanks, while
  // "Elm Road" has no other separator and is cut at the blank. " Harbour" becomes empty because
  // its first blank has nothing before it.
  const TTextCase cuts[] = {
      {u"  Main St 12-4 "_qs, u"Main St 12"_qs},
      // "-" is tested before "(", so it wins although "(" comes first.
      {u"Apt (3)-7"_qs, u"Apt (3)"_qs},
      {u"12\u223C14"_qs, u"12"_qs},
      {u"Oak 5/6"_qs, u"Oak 5"_qs},
      {u"역삼동 123번지"_qs, u"역삼동 123"_qs},
      {u"Elm Road"_qs, u"Elm"_qs},
      // Only the blank is a separator; other white space is merely trimmed.
      {u"\tHarbour\r\n"_qs, u"Harbour"_qs},
      {u" Harbour"_qs, QString()},
  };
  ExpectEach(cuts, CutAddressAtSeparator);

  // Only blanks go; the tab stays.
  EXPECT_EQ(RemoveSpaces(u" a b\tc "_qs), u"ab\tc"_qs);
  EXPECT_EQ(RemovePunctuation(u"A-B_C(1).txt"_qs), u"ABC1txt"_qs);
  EXPECT_EQ(RemovePunctuation(u"{a}[b]~`@ é 한"_qs), u"ab é 한"_qs);
}

TEST(CommonText, FormatPhoneNumberByLength)
{
  // Length decides the grouping: 9 gives 2-3-4 and 11 gives 3-4-4. Of the two inputs with 10
  // digits, the one starting with 02 gives 2-4-4 and the other 3-3-4. Other lengths come back
  // unchanged, and letters are grouped like digits.
  const TTextCase cases[] = {
      {u"021234567"_qs, u"02-123-4567"_qs},
      {u"0212345678"_qs, u"02-1234-5678"_qs},
      {u"0311234567"_qs, u"031-123-4567"_qs},
      {u"01012345678"_qs, u"010-1234-5678"_qs},
      {u"12345"_qs, u"12345"_qs},
      {u"abcdefghi"_qs, u"ab-cde-fghi"_qs},
      {u"010123456789"_qs, u"010123456789"_qs},
      {QString(), QString()},
  };
  ExpectEach(cases, FormatPhoneNumber);
}

TEST(CommonText, InsertThousandsSeparatorsGroupsTheWholePartOnly)
{
  // The sign is not counted as a digit, otherwise "-123" would become "-,123". Digits after the
  // point are left alone, as .8912 shows.
  const TTextCase cases[] = {
      {u"123"_qs, u"123"_qs},
      {u"1000"_qs, u"1,000"_qs},
      {u"1234567"_qs, u"1,234,567"_qs},
      {u"-123456"_qs, u"-123,456"_qs},
      {u"+1000"_qs, u"+1,000"_qs},
      {u"-123"_qs, u"-123"_qs},
      {u"1234.5"_qs, u"1,234.5"_qs},
      {u"-1234567.8912"_qs, u"-1,234,567.8912"_qs},
      {u".5"_qs, u".5"_qs},
      {QString(), QString()},
  };
  ExpectEach(cases, InsertThousandsSeparators);
}

TEST(CommonText, DelimitedItems)
{
  struct TGetCase {
    int N;
    QString Text;
    QString Expected;
  };
  // An item counts only when a delimiter follows it, so "c" in "a;b;c" cannot be fetched. The same
  // empty result stands for a missing item, a negative index and a text without delimiters.
  const TGetCase gets[] = {
      {0, u"a;b;c"_qs, u"a"_qs}, {1, u"a;b;c"_qs, u"b"_qs}, {2, u"a;b;c"_qs, QString()}, {5, u"a;b;c"_qs, QString()},
      {0, u"abc"_qs, QString()}, {1, u";x;"_qs, u"x"_qs},   {-1, u"a;b"_qs, QString()},
  };
  for (const TGetCase& get : gets)
    EXPECT_EQ(GetDelimitedItem(get.N, get.Text, u";"_qs), get.Expected) << get.N << " " << get.Text.toStdString();

  struct TReplaceCase {
    int N;
    QString Text;
    QString Expected;
  };
  // A failed replacement returns an empty text, not the original, so a caller that stores the
  // result unchecked loses its list. An empty item, as in ";b;", cannot be replaced either.
  const TReplaceCase replaces[] = {
      {1, u"a;b;c;"_qs, u"a;X;c;"_qs},
      {0, u"a;b;c;"_qs, u"X;b;c;"_qs},
      // The item is replaced where it stands, not where its text first occurs.
      {1, u"ab;b;c;"_qs, u"ab;X;c;"_qs},
      {2, u"a;b;c"_qs, QString()},
      {0, u";b;"_qs, QString()},
      {0, u"abc"_qs, QString()},
  };
  for (const TReplaceCase& replace : replaces)
    EXPECT_EQ(ReplaceDelimitedItem(replace.N, replace.Text, u"X"_qs, u";"_qs), replace.Expected)
        << replace.N << " " << replace.Text.toStdString();

  EXPECT_EQ(GetDelimitedItem(0, u"a;b"_qs, QString()), QString());
}

// The two functions differ here on empty text alone: IsAllDigits accepts it, IsDigitText does not.
// Digits of other scripts fail in both.
TEST(CommonText, DigitTests)
{
  EXPECT_TRUE(IsAllDigits(QString()));
  EXPECT_FALSE(IsDigitText(QString()));
  EXPECT_TRUE(IsAllDigits(u"0123456789"_qs));
  EXPECT_TRUE(IsDigitText(u"0123456789"_qs));
  for (const QString& text : {u"12a"_qs, u" 12"_qs, u"-1"_qs, u"\u0661\u0662"_qs}) {
    EXPECT_FALSE(IsAllDigits(text)) << text.toStdString();
    EXPECT_FALSE(IsDigitText(text)) << text.toStdString();
  }
}

// Gives each test its own database. An in-memory SQLite database lives and dies with its
// connection, so the table must be reached through the same connection name.
class CommonQuery : public testing::Test {
protected:
  void SetUp() override
  {
    // A random name keeps this connection apart from others registered in the process.
    FConnection = QUuid::createUuid().toString();
    QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_qs, FConnection);
    database.setDatabaseName(u":memory:"_qs);
    ASSERT_TRUE(database.open());
    QSqlQuery(u"CREATE TABLE people (name TEXT, age INTEGER)"_qs, database).exec();
  }

  void TearDown() override
  {
    QSqlDatabase::database(FConnection).close();
    // A connection should have no query left on it when it is removed; the queries are locals of
    // the test bodies and are gone by now.
    QSqlDatabase::removeDatabase(FConnection);
  }

  QSqlQuery Query() const { return QSqlQuery(QSqlDatabase::database(FConnection)); }

  QString FConnection;
};

TEST_F(CommonQuery, ValuesAreBoundNeverPasted)
{
  QSqlQuery query = Query();
  // Quotes, a semicolon and a comment mark would break or extend the statement if the name were
  // pasted into it.
  const QString awkwardName = u"O'Brien\"; DROP TABLE people; --"_qs;
  ASSERT_TRUE(ExecSqlText(query, u"INSERT INTO people (name, age) VALUES (?, ?)"_qs, {awkwardName, 42}));
  ASSERT_TRUE(ExecSqlText(query, u"INSERT INTO people (name, age) VALUES (?, ?)"_qs, {u"Kim"_qs, 30}));

  ASSERT_TRUE(OpenSqlQuery(query, u"SELECT name, age FROM people WHERE name = ?"_qs, {awkwardName}));
  EXPECT_TRUE(query.isActive());
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString(), awkwardName);
  EXPECT_EQ(query.value(1).toInt(), 42);
  EXPECT_FALSE(query.next());

  // Two rows left show that the DROP TABLE inside the name was stored as text and not run.
  ASSERT_TRUE(OpenSqlQuery(query, u"SELECT COUNT(*) FROM people"_qs));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 2);
}

TEST_F(CommonQuery, FailuresAreReportedAsFalse)
{
  QSqlQuery query = Query();
  // Leaves an active result behind, so the next checks prove that a failed open also clears the
  // old one.
  ASSERT_TRUE(OpenSqlQuery(query, u"SELECT * FROM people"_qs));

  EXPECT_FALSE(OpenSqlQuery(query, u"SELECT * FROM nowhere"_qs));
  EXPECT_FALSE(query.isActive());
  // Valid SQL is not enough for OpenSqlQuery; the statement must also return rows.
  EXPECT_FALSE(OpenSqlQuery(query, u"DELETE FROM people"_qs)) << "a statement without a result set";
  EXPECT_FALSE(query.isActive());

  EXPECT_FALSE(ExecSqlText(query, u"INSERT INTO nowhere VALUES (1)"_qs));
  // Two placeholders with one value must fail.
  EXPECT_FALSE(ExecSqlText(query, u"INSERT INTO people (name, age) VALUES (?, ?)"_qs, {u"only one"_qs}));
  EXPECT_FALSE(ExecSqlText(query, u"this is not SQL"_qs));

  // The name is not registered, so the lookup gives an invalid connection; both helpers must
  // return false on it.
  QSqlQuery unconnected(QSqlDatabase::database(u"no such connection"_qs, false));
  EXPECT_FALSE(ExecSqlText(unconnected, u"SELECT 1"_qs));
  EXPECT_FALSE(OpenSqlQuery(unconnected, u"SELECT 1"_qs));
}
