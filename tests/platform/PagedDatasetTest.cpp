#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int Records = 1000;

// A data file of Records people in teams of ten, every seventh ticked.
class PagedDatasetTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    const QString file = FFolder.filePath("paged.sqlite");
    QFile(file).open(QIODevice::WriteOnly);
    FConnection.Open(file);
    FConnection.Execute("CREATE TABLE People (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, SelectRow LOGICAL DEFAULT "
                        "FALSE, [Name] VARCHAR(30), [Team] LONG, [Born] DATETIME)");
    FConnection.Database().transaction();
    for (int i = 0; i < Records; ++i)
      FConnection.Execute("INSERT INTO People (SelectRow, Name, Team, Born) VALUES (:t, :n, :g, :b)",
                          {{"t", i % 7 == 0},
                           {"n", QStringLiteral("Person %1").arg(i, 4, 10, QLatin1Char('0'))},
                           {"g", i % 10},
                           {"b", QDateTime(QDate(1950, 1, 1).addDays(i * 13 % 9000), QTime(0, 0))}});
    FConnection.Database().commit();
  }

  std::unique_ptr<TDbDataset> People(bool Paged)
  {
    auto people = std::make_unique<TDbDataset>(&FConnection);
    people->SetTableName("People");
    people->SetPaged(Paged);
    people->AddCalcField("Label", TFieldType::ftString, 40);
    TDbDataset* dataset = people.get();
    people->OnCalcFields = [dataset] {
      dataset->FieldByName("Label").SetValue(dataset->FieldByName("Name").AsString() + "/" +
                                             dataset->FieldByName("Team").AsString());
    };
    return people;
  }

  static QStringList Walk(TDbDataset& People)
  {
    QStringList rows;
    for (People.First(); !People.Eof(); People.Next())
      rows << People.FieldByName("Label").AsString() + "|" + People.FieldByName("Born").DisplayText();
    return rows;
  }

  QTemporaryDir FFolder;
  TDbConnection FConnection;
};

} // namespace

TEST_F(PagedDatasetTest, AFirstViewReadsOnePageAndTheLastRecordOneMore)
{
  const auto people = People(true);
  people->Open();
  EXPECT_EQ(people->RecordCount(), Records);
  EXPECT_EQ(people->PagesFetched(), 0);
  for (int row = 0; row < 30; people->Next(), ++row)
    EXPECT_EQ(people->FieldByName("Name").AsString(), QStringLiteral("Person %1").arg(row, 4, 10, QLatin1Char('0')));
  EXPECT_EQ(people->PagesFetched(), 1);
  people->Last();
  EXPECT_EQ(people->FieldByName("Label").AsString(), "Person 0999/9");
  EXPECT_EQ(people->PagesFetched(), 2);
}

TEST_F(PagedDatasetTest, ARecordDeletedBehindItsBackReadsEmpty)
{
  const auto people = People(true);
  people->Open();
  FConnection.Execute("DELETE FROM People WHERE Name = 'Person 0005'");
  people->MoveBy(5);
  EXPECT_TRUE(people->FieldByName("Name").IsNull());
  people->Next();
  EXPECT_EQ(people->FieldByName("Name").AsString(), "Person 0006");
}

// Whatever is asked of the records, paged and whole datasets answer alike.
TEST_F(PagedDatasetTest, FilterSortEditsAndDeletionsMatchAWholeDataset)
{
  const auto whole = People(false);
  const auto paged = People(true);
  for (TDbDataset* dataset : {whole.get(), paged.get()}) {
    dataset->Open();
    dataset->SetFilter("SelectRow=True AND Team<>3");
    dataset->SetFiltered(true);
    dataset->SetSort("Born DESC, Name");
  }
  EXPECT_EQ(Walk(*paged), Walk(*whole));
  EXPECT_LT(paged->RecordCount(), Records / 5);

  for (TDbDataset* dataset : {whole.get(), paged.get()}) {
    ASSERT_TRUE(dataset->Locate("Name", "person 0707"));
    dataset->Edit();
    dataset->FieldByName("Born").SetValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    dataset->Post();
    dataset->Append();
    dataset->FieldByName("Name").SetValue("Newcomer");
    dataset->FieldByName("SelectRow").SetValue(true);
    dataset->FieldByName("Team").SetValue(1);
    dataset->FieldByName("Born").SetValue(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    dataset->Post();
    dataset->First();
    dataset->MoveBy(5);
    dataset->Delete();
    // Each writes the shared file; the other rereads it.
    dataset->Requery();
  }
  whole->Requery();
  EXPECT_EQ(whole->RecordCount(), paged->RecordCount());
  EXPECT_EQ(Walk(*paged), Walk(*whole));
  paged->First();
  EXPECT_EQ(paged->FieldByName("Name").AsString(), "Person 0707");
  paged->Last();
  EXPECT_EQ(paged->FieldByName("Name").AsString(), "Newcomer");

  for (TDbDataset* dataset : {whole.get(), paged.get()})
    dataset->SetFilter("Label LIKE '*/4'");
  EXPECT_EQ(Walk(*paged), Walk(*whole));
}

TEST_F(PagedDatasetTest, ADetailFollowsItsMasterPageByPage)
{
  FConnection.Execute("CREATE TABLE Teams (TeamNo LONG)");
  for (int team = 0; team < 10; ++team)
    FConnection.Execute("INSERT INTO Teams VALUES (:t)", {{"t", team}});
  TDbDataset teams(&FConnection);
  teams.SetTableName("Teams");
  teams.SetIndexFieldNames("TeamNo");
  const auto whole = People(false);
  const auto paged = People(true);
  for (TDbDataset* dataset : {whole.get(), paged.get()}) {
    dataset->SetMasterSource(&teams, "TeamNo", "Team");
    dataset->Open();
  }
  teams.Open();
  teams.MoveBy(4);
  EXPECT_EQ(paged->RecordCount(), Records / 10);
  EXPECT_EQ(Walk(*paged), Walk(*whole));
}

// A print walks the records once, forward, and the dataset drops the pages
// it passed; they are read again when asked for, and every answer stays as
// a whole dataset's, also for columns read whole before the walk.
TEST_F(PagedDatasetTest, AForwardWalkDropsThePagesItPassedAndReadsThemAgainWhenAsked)
{
  const auto whole = People(false);
  const auto paged = People(true);
  for (TDbDataset* dataset : {whole.get(), paged.get()}) {
    dataset->Open();
    dataset->SetSort("Born DESC, Name");
  }
  paged->SetForwardWalk(true);
  EXPECT_EQ(Walk(*paged), Walk(*whole));
  const int PagesOfTheWalk = paged->PagesFetched();
  paged->First();
  EXPECT_FALSE(paged->FieldByName("Name").AsString().isEmpty());
  EXPECT_EQ(paged->PagesFetched(), PagesOfTheWalk + 1) << "the first page was dropped and is read again";
  paged->SetForwardWalk(false);

  for (TDbDataset* dataset : {whole.get(), paged.get()}) {
    dataset->SetFilter("SelectRow=True AND Team<>3");
    dataset->SetFiltered(true);
    dataset->SetSort("Name DESC");
  }
  EXPECT_EQ(Walk(*paged), Walk(*whole));
}

namespace {

QString RecordText(const TDbRecord& Record)
{
  QStringList texts;
  for (const QString& name : Record.FieldNames())
    texts << Record.DisplayText(name);
  return texts.join(QLatin1Char('|'));
}

} // namespace

// A merge asks for records by number. Windowed, a table keeps only a key per
// window of records and answers as a whole read does: backwards over every
// record reading each window once, back and forth across window borders, by
// the cursor, with every record or the ticked ones only, from an SQLite table
// and from a CSV text. A sort needs every key and indexes the records again.
TEST_F(PagedDatasetTest, AWindowedDatasetReadsRecordsByNumberAsAWholeReadDoes)
{
  const QString csv = FFolder.filePath("people.csv");
  {
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Name,Ticked\n");
    for (int i = 0; i < Records; ++i)
      out.write(QStringLiteral("Person %1,%2\n").arg(i).arg(i % 7 == 0 ? 1 : 0).toUtf8());
  }
  TDbConnection csvConnection;
  csvConnection.Open(csv);
  struct TCase {
    TDbConnection* Connection;
    QString Table;
    QString Filter;
  };
  const TCase cases[] = {{&FConnection, "People", ""},
                         {&FConnection, "People", "SelectRow=True"},
                         {&csvConnection, "people#csv", ""},
                         {&csvConnection, "people#csv", "Ticked='1'"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE((c.Table + " " + c.Filter).toStdString());
    TDbDataset whole(c.Connection);
    TDbDataset windowed(c.Connection);
    windowed.SetPaged(true);
    windowed.SetWindowed(true);
    for (TDbDataset* dataset : {&whole, &windowed}) {
      dataset->SetTableName(c.Table);
      dataset->Open();
      dataset->SetFilter(c.Filter);
      dataset->SetFiltered(!c.Filter.isEmpty());
    }
    ASSERT_TRUE(windowed.Windowed());
    const int count = whole.RecordCount();
    ASSERT_EQ(windowed.RecordCount(), count);
    ASSERT_GT(count, TDbDataset::PageRecords);

    const int windows = (count + TDbDataset::PageRecords - 1) / TDbDataset::PageRecords;
    for (int number = count; number >= 1; --number)
      ASSERT_EQ(RecordText(windowed.RecordAt(number)), RecordText(whole.RecordAt(number))) << number;
    EXPECT_EQ(windowed.PagesFetched(), windows);
    for (const int number : {99, 100, 101, 100, 99, 1, count, 0, count + 1})
      EXPECT_EQ(RecordText(windowed.RecordAt(number)), RecordText(whole.RecordAt(number))) << number;
    QStringList walked;
    QStringList read;
    for (windowed.First(), whole.First(); !whole.Eof(); windowed.Next(), whole.Next()) {
      walked << windowed.FieldByName("Name").AsString();
      read << whole.FieldByName("Name").AsString();
    }
    EXPECT_TRUE(windowed.Eof());
    EXPECT_EQ(walked, read);

    // Found by one pass over the column: no window is read to find it.
    const QString middle = whole.RecordAt(count / 2).Value("Name").toString();
    const int windowsRead = windowed.PagesFetched();
    ASSERT_TRUE(whole.Locate("Name", middle.toUpper()));
    ASSERT_TRUE(windowed.Locate("Name", middle.toUpper()));
    EXPECT_EQ(windowed.RecNo(), whole.RecNo());
    EXPECT_FALSE(windowed.Locate("Name", middle.toUpper(), false));
    EXPECT_FALSE(windowed.Locate("Name", "Nobody"));
    EXPECT_EQ(windowed.RecNo(), whole.RecNo()) << "a record not found leaves the cursor";
    EXPECT_EQ(windowed.PagesFetched(), windowsRead);
  }

  TDbDataset sorted(&FConnection);
  sorted.SetPaged(true);
  sorted.SetWindowed(true);
  sorted.SetTableName("People");
  sorted.Open();
  sorted.SetSort("Name DESC");
  EXPECT_FALSE(sorted.Windowed());
  EXPECT_EQ(sorted.RecordAt(1).Value("Name").toString(), "Person 0999");
}

// A print reads the records a grid shows through a windowed copy of the
// grid's table: the same records in the same order, the ticked ones only when
// the grid shows those. A sorted or indexed grid's order needs every key, and
// such a grid is read as it is.
TEST_F(PagedDatasetTest, AWindowedCopyReadsTheRecordsAGridShowsInItsOrder)
{
  for (const QString filter : {"", "SelectRow=True"}) {
    SCOPED_TRACE(filter.toStdString());
    TDbDataset grid(&FConnection);
    grid.SetTableName("People");
    grid.SetPaged(true);
    grid.SetReadOnly(true);
    grid.Open();
    grid.SetFilter(filter);
    grid.SetFiltered(!filter.isEmpty());
    const std::unique_ptr<TDbDataset> copy = grid.WindowedCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Windowed());
    ASSERT_EQ(copy->RecordCount(), grid.RecordCount());
    for (int number = 1; number <= grid.RecordCount(); ++number)
      ASSERT_EQ(RecordText(copy->RecordAt(number)), RecordText(grid.RecordAt(number))) << number;
  }

  TDbDataset sorted(&FConnection);
  sorted.SetTableName("People");
  sorted.SetPaged(true);
  sorted.Open();
  sorted.SetSort("Name DESC");
  EXPECT_FALSE(sorted.WindowedCopy());
  TDbDataset indexed(&FConnection);
  indexed.SetTableName("People");
  indexed.SetPaged(true);
  indexed.SetIndexFieldNames("Team");
  indexed.Open();
  EXPECT_FALSE(indexed.WindowedCopy());
}

// Records are let go of without reading: by then their connection may be
// closed, or open on another file (the data windows do both), and a detail
// stops following a master that goes first. A dataset destroyed while open
// once read its table again and threw from its destructor.
TEST_F(PagedDatasetTest, RecordsAreLetGoOfWithoutReadingTheirConnection)
{
  FConnection.Execute("CREATE TABLE Teams (TeamNo LONG)");
  FConnection.Execute("INSERT INTO Teams VALUES (3)");
  const QString other = FFolder.filePath("other.sqlite");
  QFile(other).open(QIODevice::WriteOnly);
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "reopened on another file" : "closed");
    FConnection.Open(FFolder.filePath("paged.sqlite"));
    auto windowed = std::make_unique<TDbDataset>(&FConnection);
    windowed->SetTableName("People");
    windowed->SetPaged(true);
    windowed->SetWindowed(true);
    windowed->Open();
    auto teams = std::make_unique<TDbDataset>(&FConnection);
    teams->SetTableName("Teams");
    auto members = People(true);
    members->SetMasterSource(teams.get(), "TeamNo", "Team");
    teams->Open();
    members->Open();
    ASSERT_EQ(members->RecordCount(), Records / 10);
    auto followers = People(true);
    followers->SetMasterSource(teams.get(), "TeamNo", "Team");
    followers->Open();

    if (reopened)
      FConnection.Open(other);
    else
      FConnection.Close();
    EXPECT_NO_THROW(windowed.reset());
    EXPECT_NO_THROW(members.reset());
    EXPECT_NO_THROW(teams.reset());
    EXPECT_NO_THROW(followers.reset());
  }
}
