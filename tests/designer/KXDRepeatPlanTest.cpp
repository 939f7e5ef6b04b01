#include "designer/print/KXDRepeatPlan.h"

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

TEST(RepeatPlanTest, EmptyAndOddCountsFollowTheRangeRule)
{
  EXPECT_EQ(RepeatCountOf(QVariant(), true), 0);
  EXPECT_EQ(RepeatCountOf(QVariant(), false), 1);
  EXPECT_EQ(RepeatCountOf(QString(" "), true), 0);
  EXPECT_EQ(RepeatCountOf(QString("2.5"), true), 1);
  EXPECT_EQ(RepeatCountOf(QString("abc"), false), 1);
  EXPECT_EQ(RepeatCountOf(QString("-3"), true), 0);
  EXPECT_EQ(RepeatCountOf(7, true), 7);
}

} // namespace
