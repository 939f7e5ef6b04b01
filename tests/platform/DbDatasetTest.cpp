/*
 * Runs datasets and connections against real SQLite files in temporary folders, with table
 * definitions and filters written in Access SQL. The fixture gives its tests a fresh People table
 * over one open connection. The tests then add or change records through Append or Edit, SetValue
 * and Post, and read them back through the same dataset, a second one or plain SQL. The last test
 * uses its own folder and checks the kind of error that bad files and unknown tables raise.
 */
#include "platform/db/DbDataset.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QSqlQuery>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fresh SQLite data file with one table of every Access type in use.
class DbDatasetTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    FFile = FFolder.filePath("data.sqlite");
    // Open reports an absent file as MissingFile, so an empty one is made first; a file of zero
    // bytes opens as a database without tables.
    QFile(FFile).open(QIODevice::WriteOnly);
    FConnection.Open(FFile);
    FConnection.Execute("CREATE TABLE [People] ( IMPORTANDINDEX  AUTOINCREMENT PRIMARY KEY,SelectRow LOGICAL DEFAULT "
                        "FALSE,[Name] VARCHAR(30), [Born] DATETIME, [Notes] MEMO, [Fee] CURRENCY, [Team] LONG)");
  }

  // Without Born the field is set to an invalid QVariant and stays null, which the sort and the
  // NULL filter below depend on. The new record is current afterwards.
  void AddPerson(TDbDataset& People, const QString& Name, int Team, const QVariant& Born = {})
  {
    People.Append();
    People.FieldByName("Name").SetValue(Name);
    People.FieldByName("Team").SetValue(Team);
    People.FieldByName("Born").SetValue(Born);
    People.Post();
  }

  QStringList Names(TDbDataset& People)
  {
    QStringList names;
    // The walk leaves the dataset at its end, so a caller that needs a current record must move to
    // one again.
    for (People.First(); !People.Eof(); People.Next())
      names << People.FieldByName("Name").AsString();
    return names;
  }

  // Members are destroyed in reverse order: the connection goes before the folder that deletes its
  // file.
  QTemporaryDir FFolder;
  QString FFile;
  TDbConnection FConnection;
};

} // namespace

TEST_F(DbDatasetTest, RecordsTypedInSurviveClosingAndReopening)
{
  {
    TDbDataset people(&FConnection);
    people.SetTableName("People");
    people.Open();
    EXPECT_TRUE(people.Eof());
    people.Append();
    people.FieldByName("Name").SetValue(QString::fromUtf8("김민준 0012"));
    people.FieldByName("Born").SetValue(QDateTime(QDate(1990, 2, 28), QTime(13, 5)));
    // SQLite gives a column type it does not know numeric affinity, which would turn this text
    // into the number 123; the leading zero has to survive.
    people.FieldByName("Notes").SetValue("0123");
    people.FieldByName("Fee").SetValue(12.5);
    people.Post();
    // The key and the default come back from the file.
    EXPECT_EQ(people.FieldByName("IMPORTANDINDEX").AsInteger(), 1);
    EXPECT_FALSE(people.FieldByName("SelectRow").AsBoolean());
    // The record just posted is still current, so Edit changes it without a search.
    people.Edit();
    people.FieldByName("SelectRow").SetValue(true);
    people.Post();
  }
  FConnection.Close();
  FConnection.Open(FFile);
  TDbDataset people(&FConnection);
  // True has to match the stored −1; SQLite's own TRUE is 1 and would find nothing.
  people.SetSQL("select * from [People] where SelectRow = True");
  people.Open();
  ASSERT_EQ(people.RecordCount(), 1);
  EXPECT_EQ(people.FieldByName("Name").AsString(), QString::fromUtf8("김민준 0012"));
  EXPECT_EQ(people.FieldByName("Born").AsDateTime(), QDateTime(QDate(1990, 2, 28), QTime(13, 5)));
  EXPECT_EQ(people.FieldByName("Notes").Value(), QVariant("0123"));
  EXPECT_DOUBLE_EQ(people.FieldByName("Fee").AsFloat(), 12.5);
  EXPECT_TRUE(people.FieldByName("Team").IsNull());
  EXPECT_EQ(people.FieldByName("Name").DataType(), TFieldType::ftWideString);
  EXPECT_EQ(people.FieldByName("Name").Size(), 30);
  EXPECT_EQ(people.FieldByName("IMPORTANDINDEX").DataType(), TFieldType::ftAutoInc);
  EXPECT_EQ(people.FieldByName("SelectRow").DataType(), TFieldType::ftBoolean);
  // Yes is stored as −1, as Access stores it.
  QSqlQuery raw = FConnection.Select("SELECT SelectRow FROM People");
  ASSERT_TRUE(raw.next());
  EXPECT_EQ(raw.value(0).toInt(), -1);
}

TEST_F(DbDatasetTest, FilterSortMasterDetailAndBookmarks)
{
  FConnection.Execute("CREATE TABLE Teams (TeamNo LONG, Title VARCHAR(20))");
  FConnection.Execute("INSERT INTO Teams VALUES (1, 'Red')");
  FConnection.Execute("INSERT INTO Teams VALUES (2, 'Blue')");
  TDbDataset people(&FConnection);
  people.SetTableName("People");
  people.Open();
  AddPerson(people, "Cho", 1, QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
  AddPerson(people, "ahn", 2);
  AddPerson(people, "Baek", 1, QDateTime(QDate(1970, 1, 1), QTime(0, 0)));

  // Case is ignored: in byte order the lower-case "ahn" would come last.
  people.SetSort("Name");
  EXPECT_EQ(Names(people), (QStringList{"ahn", "Baek", "Cho"}));
  people.SetSort("Team DESC, Name");
  EXPECT_EQ(Names(people), (QStringList{"ahn", "Baek", "Cho"}));
  // The record without a date sorts below the dated ones, so it ends a descending list.
  people.SetSort("Born DESC");
  EXPECT_EQ(Names(people), (QStringList{"Cho", "Baek", "ahn"}));

  // Access notation: * is the wildcard and # encloses a date. Cho matches by name despite the
  // small c, Baek by the 1970 birth date, and the order by Born still holds.
  people.SetFilter("Team=1 AND (Name LIKE 'c*' OR Born < #1/1/1975#)");
  people.SetFiltered(true);
  EXPECT_EQ(Names(people), (QStringList{"Cho", "Baek"}));
  // In standard SQL a comparison with NULL matches nothing; here it finds the record whose date is
  // null. The new filter applies at once, as filtering is already on.
  people.SetFilter("Born = NULL");
  EXPECT_EQ(Names(people), (QStringList{"ahn"}));
  people.SetFiltered(false);

  TDbDataset teams(&FConnection);
  teams.SetTableName("Teams");
  teams.SetIndexFieldNames("TeamNo");
  people.SetSort("Name");
  // The link is made while the master is still closed. Opening it and moving in it must each
  // refilter the details without reopening them.
  people.SetMasterSource(&teams, "TeamNo", "Team");
  teams.Open();
  EXPECT_EQ(Names(people), (QStringList{"Baek", "Cho"}));
  teams.Next();
  EXPECT_EQ(Names(people), (QStringList{"ahn"}));
  // A new detail record belongs to the master's current record.
  people.Append();
  people.FieldByName("Name").SetValue("Dong");
  people.Post();
  EXPECT_EQ(people.FieldByName("Team").AsInteger(), 2);

  // Neither the field's name nor the value is matched by case.
  ASSERT_TRUE(people.Locate("name", "DONG"));
  const TDbBookmark dong = people.GetBookmark();
  people.First();
  EXPECT_EQ(people.FieldByName("Name").AsString(), "ahn");
  people.GotoBookmark(dong);
  EXPECT_EQ(people.FieldByName("Name").AsString(), "Dong");
  // A search that finds nothing leaves the current record where it was.
  EXPECT_FALSE(people.Locate("Name", "Nobody"));
  EXPECT_EQ(people.FieldByName("Name").AsString(), "Dong");
}

TEST_F(DbDatasetTest, DeletionAsksAndCanBeRefused)
{
  TDbDataset people(&FConnection);
  people.SetTableName("People");
  people.Open();
  AddPerson(people, "One", 1);
  AddPerson(people, "Two", 1);
  bool allow = false;
  // The handler holds allow by reference, so changing the variable later changes its answer.
  people.BeforeDelete = [&allow] { return allow; };
  // Adding left "Two" current; the deletions below are aimed at "One".
  people.First();
  people.Delete();
  EXPECT_EQ(people.RecordCount(), 2);
  allow = true;
  people.Delete();
  EXPECT_EQ(Names(people), QStringList{"Two"});
  // Reading the table again shows that the record left the file and not just the dataset's memory.
  people.Requery();
  EXPECT_EQ(Names(people), QStringList{"Two"});
}

TEST_F(DbDatasetTest, CalculatedFieldsAndEventsFollowTheRecords)
{
  TDbDataset people(&FConnection);
  people.SetTableName("People");
  people.AddCalcField("Label", TFieldType::ftString, 40);
  people.OnCalcFields = [&people] {
    people.FieldByName("Label").SetValue(people.FieldByName("Name").AsString() + " #" +
                                         people.FieldByName("Team").AsString());
  };
  int changes = 0;
  people.OnDataChange = [&changes] { ++changes; };
  // Runs as the record is appended, so Team is 7 before Name is typed, and the calculated label
  // must pick up both.
  people.OnNewRecord = [&people] { people.FieldByName("Team").SetValue(7); };
  people.Open();
  people.Append();
  people.FieldByName("Name").SetValue("Kim");
  people.Post();
  EXPECT_EQ(people.FieldByName("Label").AsString(), "Kim #7");
  EXPECT_GT(changes, 0);
}

TEST_F(DbDatasetTest, HostileNamesAndValuesStayData)
{
  // The bracket would end a quoted Access name early and let the rest run as a statement; table x
  // is there to show whether that happened.
  const QString group = "a]b; DROP TABLE x";
  FConnection.Execute("CREATE TABLE x (a LONG)");
  FConnection.Execute("CREATE TABLE " + TJetSql::QuoteName(group) + " (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, " +
                      TJetSql::QuoteName("it's\"]") + " VARCHAR(20))");
  EXPECT_TRUE(FConnection.TableExists(group));
  EXPECT_TRUE(FConnection.TableExists("x"));
  TDbDataset table(&FConnection);
  table.SetTableName(group);
  table.Open();
  table.Append();
  table.FieldByName("it's\"]").SetValue("'); DROP TABLE x; --");
  table.Post();
  // The column's name holds an apostrophe ahead of :v, which must not keep the placeholder from
  // being found and bound.
  FConnection.Execute("UPDATE " + TJetSql::QuoteName(group) + " SET " + TJetSql::QuoteName("it's\"]") + " = :v",
                      {{"v", "O'Brien"}});
  table.Requery();
  EXPECT_EQ(table.FieldByName("it's\"]").AsString(), "O'Brien");
  EXPECT_TRUE(FConnection.TableExists("x"));
}

TEST(DbConnection, ErrorsComeBackTyped)
{
  QTemporaryDir folder;
  const QString text = folder.filePath("notes.sqlite");
  QFile file(text);
  file.open(QIODevice::WriteOnly);
  file.write("These are not the records you are looking for.");
  file.close();
  const struct {
    QString File;
    TDbErrorKind Kind;
  } cases[] = {{folder.filePath("missing.sqlite"), TDbErrorKind::MissingFile}, {text, TDbErrorKind::UnreadableFormat}};
  for (const auto& c : cases) {
    TDbConnection connection;
    try {
      connection.Open(c.File);
      // Reached just when Open returned instead of throwing.
      ADD_FAILURE() << c.File.toStdString();
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.Kind(), c.Kind) << c.File.toStdString();
      EXPECT_FALSE(connection.Connected());
    }
  }
  const QString empty = folder.filePath("empty.sqlite");
  QFile(empty).open(QIODevice::WriteOnly);
  TDbConnection connection;
  connection.Open(empty);
  TDbDataset dataset(&connection);
  dataset.SetTableName("Nowhere");
  try {
    dataset.Open();
    ADD_FAILURE();
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Kind(), TDbErrorKind::NoSuchTable);
  }
  // Plain SQL must report the same kind of error as the dataset did.
  try {
    connection.Execute("SELECT * FROM Nowhere");
    ADD_FAILURE();
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Kind(), TDbErrorKind::NoSuchTable);
  }
}
