#include "designer/print/KXDRepeatPlan.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RepeatPlanTest, CopiesPerRecordFallOnSheetsAsPlanned)
{
  struct TCase {
    int PerSheet, Offset, FirstRecord;
    std::vector<int> Counts;
    QStringList Lines;
    int Total;
  };
  const TCase Cases[] = {
      {10, 0, 1, {4, 8, 3}, {"2=2|2", "Last=5"}, 15},
      {10, 0, 1, {25}, {"2=10|1", "3=5|1", "Last=5"}, 25},
      {10, 0, 1, {10, 3}, {"2=0|2", "Last=3"}, 13},
      // The record that ends exactly at a boundary, when last, names itself.
      {10, 0, 1, {3, 7}, {"2=0|2", "Last=0"}, 10},
      {10, 5, 1, {6}, {"2=1|1", "Last=1"}, 6},
      {10, 0, 5, {12}, {"2=2|5", "Last=2"}, 12},
      {0, 0, 1, {4, 8}, {"Last=0"}, 12},
      {10, 0, 1, {-4, 3}, {"Last=3"}, 3},
  };
  for (const TCase& Case : Cases) {
    const TKXRepeatPlan Plan = MakeRepeatPlan(Case.PerSheet, Case.Offset, Case.FirstRecord, Case.Counts);
    EXPECT_EQ(Plan.Lines, Case.Lines) << Plan.Lines.join(' ').toStdString();
    EXPECT_EQ(Plan.Total, Case.Total);
  }
}

// One table of field values read by the rule itself and by the print walk
// over a linked table of texts, for all records and for a range.
TEST(RepeatPlanTest, EveryReaderOfTheRepeatFieldCountsTheSameCopies)
{
  struct TCase {
    QVariant Value;
    int AllRecords, Range;
  };
  const TCase Cases[] = {
      {QVariant(), 0, 1}, {"", 0, 1},    {" ", 0, 1},   {"3", 3, 3},   {" 4 ", 4, 4}, {"0", 0, 0},
      {"-3", 0, 0},       {"2.0", 2, 2}, {"2.5", 1, 1}, {"0.5", 1, 1}, {"abc", 1, 1}, {"1e2", 100, 100},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(RepeatCountOf(Case.Value, true), Case.AllRecords) << Case.Value.toString().toStdString();
    EXPECT_EQ(RepeatCountOf(Case.Value, false), Case.Range) << Case.Value.toString().toStdString();
  }
  EXPECT_EQ(RepeatCountOf(7, true), 7);
  EXPECT_EQ(RepeatCountOf(2.5, true), 1);

  QTemporaryDir Folder;
  const QString File = Folder.filePath("Counts.sqlite");
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection Connection;
  Connection.Open(File);
  Connection.Execute("CREATE TABLE [Items] ([NUM_OF_REPEAT] VARCHAR(10))");
  for (const TCase& Case : Cases)
    Connection.Execute("INSERT INTO Items (NUM_OF_REPEAT) VALUES (:r)", {{"r", Case.Value}});
  TDbDataset Items(&Connection);
  Items.SetTableName("Items");
  Items.Open();
  std::vector<int> AllRecords, Range;
  for (const TCase& Case : Cases) {
    AllRecords.push_back(Case.AllRecords);
    Range.push_back(Case.Range);
  }
  const int Count = static_cast<int>(std::size(Cases));
  EXPECT_EQ(ReadRepeatCounts(Items, 1, Count, true), AllRecords);
  EXPECT_EQ(ReadRepeatCounts(Items, 1, Count, false), Range);
}

} // namespace
