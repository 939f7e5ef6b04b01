/*
 * Checks how print options turn into a print plan: how many labels or sheets, from which label on,
 * which record lands on which label, and in what order the pages are sent. The tests fill a
 * TKXPrintOptions, build a TKXPrintPlanner from it and mostly ask it about a TKXPlannedPage, which
 * pairs a stock with a dataset or null. Nothing is printed; the tests compare the returned plans,
 * runs, merge orders and texts. The stock in use holds 16 labels, so the expected sheet counts
 * come from dividing by 16.
 */
#include "PageSupport.h"

#include "common/KXLanguageResource.h"
#include "designer/print/KXDPrintPlanner.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "support/LinkedRecords.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves the other options at their defaults, so a case shows just what it changes.
TKXPrintOptions Mode(TKXPrintMode Chosen)
{
  TKXPrintOptions Options;
  Options.Mode = Chosen;
  return Options;
}

// The options of a labels or sheets print, the plans they make and the count
// shown beside the labels box, on the 2 x 8 stock.
TEST(PrintPlannerTest, LabelsAndSheetsOptionsMakeTheirPlans)
{
  // PreviewSheets is compared for sheets prints alone; in the ByLabels rows it is a filler. Rounds
  // and SheetsPerRun split the copies: 3 in a row are 1 round of 3 sheets, 3 collated are 3 rounds
  // of 1.
  struct TCase {
    const char* Name;
    TKXPrintOptions Options;
    TKXPrintUnit Unit;
    int LabelCount, PreviewSheets, PaperSheets;
    QString Shown;
    int Rounds, SheetsPerRun;
  };
  // Change gets the options by reference and edits them on top of the chosen mode, so each row can
  // build its options inside the table.
  auto With = [](TKXPrintMode Chosen, auto Change) {
    TKXPrintOptions Options = Mode(Chosen);
    Change(Options);
    return Options;
  };
  const TCase Cases[] = {
      {"20 labels", With(TKXPrintMode::Labels, [](auto& O) { O.Labels = 20; }), TKXPrintUnit::ByLabels, 20, 1, 1,
       "[2 Sheet]", 1, 1},
      {"16 labels fill one sheet", With(TKXPrintMode::Labels, [](auto& O) { O.Labels = 16; }), TKXPrintUnit::ByLabels,
       16, 1, 1, "[1 Sheet]", 1, 1},
      {"from the third label",
       With(TKXPrintMode::Labels,
            [](auto& O) {
              // Rows count from 0, so row 1 skips two labels: 2 + 15 = 17 places, one more than a
              // sheet holds, hence two sheets. Without the skip the 15 labels would fit on one.
              O.Labels = 15;
              O.Positioned = true;
              O.FirstLabelRow = 1;
            }),
       TKXPrintUnit::ByLabels, 15, 1, 1, "[2 Sheet]", 1, 1},
      {"no labels still plans one", With(TKXPrintMode::Labels, [](auto& O) { O.Labels = 0; }), TKXPrintUnit::ByLabels,
       1, 1, 1, "[1 Sheet]", 1, 1},
      {"3 copies in a row", With(TKXPrintMode::Sheets, [](auto& O) { O.Copies = 3; }), TKXPrintUnit::BySheets, 1, 3, 3,
       "[48 ea]", 1, 3},
      {"3 collated copies",
       With(TKXPrintMode::Sheets,
            [](auto& O) {
              // The count shown covers all copies, 3 x 16 = 48, although one round sends a single
              // sheet.
              O.Copies = 3;
              O.Collated = true;
            }),
       TKXPrintUnit::BySheets, 1, 1, 1, "[48 ea]", 3, 1},
      {"current page 2 sheets",
       With(TKXPrintMode::Sheets,
            [](auto& O) {
              // CurrentPage takes its number from CurrentPageSheets, 2 x 16 = 32 labels. Copies is
              // 5 to show that it has no part in the result.
              O.Sheets = TKXSheetChoice::CurrentPage;
              O.CurrentPageSheets = 2;
              O.Copies = 5;
            }),
       TKXPrintUnit::BySheets, 1, 2, 2, "[32 ea]", 1, 2},
  };
  const TKXSheetInfo Stock = TwoByEightStock();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TKXPrintPlanner Planner(Case.Options);
    // Labels and sheets prints need no dataset: RecordsProblem below must stay empty with null
    // here.
    const TKXPlannedPage Page{Stock, nullptr};
    const TKXPrintPlan Preview = Planner.PlanFor(Page, false);
    EXPECT_EQ(Preview.Unit, Case.Unit);
    EXPECT_FALSE(Preview.ApplyMargin);
    // The size of a labels plan is in LabelCount and that of a sheets plan in SheetCount, so the
    // preview is checked by the one its unit uses.
    if (Case.Unit == TKXPrintUnit::ByLabels)
      EXPECT_EQ(Preview.LabelCount, Case.LabelCount);
    else
      EXPECT_EQ(Preview.SheetCount, Case.PreviewSheets);
    // Paper gets the sheets of one run, not of the whole job: the collated case gives 1 here and
    // reaches its 3 copies through PrintRounds. A labels plan gives 1 even for 20 labels, which
    // need two sheets.
    const TKXPrintPlan Paper = Planner.PaperPlan(Page, Planner.SheetsPerRun());
    EXPECT_TRUE(Paper.ApplyMargin);
    EXPECT_EQ(Paper.SheetCount, Case.PaperSheets);
    EXPECT_EQ(Planner.CalcSheetsAndLabels(Page), Case.Shown);
    EXPECT_EQ(Planner.PrintRounds(), Case.Rounds);
    EXPECT_EQ(Planner.SheetsPerRun(), Case.SheetsPerRun);
    EXPECT_TRUE(Planner.RecordsProblem(Page).isEmpty());
  }
}

// Collated sheet copies go round the pages, copies in a row stay with their
// page, and a labels print sends each page once.
TEST(PrintPlannerTest, RunsGoRoundThePagesOnlyForCollatedCopies)
{
  // Plans two pages. A run is a page, counted from 0, and the sheets of it sent in one go: {0, 3}
  // is three sheets of the first page.
  const auto Runs = [](TKXPrintMode Chosen, int Copies, bool Collated) {
    TKXPrintOptions Options = Mode(Chosen);
    Options.Copies = Copies;
    Options.Collated = Collated;
    return TKXPrintPlanner(Options).PrintRuns(2);
  };
  using TRuns = std::vector<TKXPrintRun>;
  EXPECT_EQ(Runs(TKXPrintMode::Sheets, 3, true), (TRuns{{0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 1}, {1, 1}}));
  EXPECT_EQ(Runs(TKXPrintMode::Sheets, 3, false), (TRuns{{0, 3}, {1, 3}}));
  // Copies and Collated are set but change nothing in a labels print.
  EXPECT_EQ(Runs(TKXPrintMode::Labels, 3, true), (TRuns{{0, 1}, {1, 1}}));
  EXPECT_TRUE(TKXPrintPlanner(Mode(TKXPrintMode::Sheets)).PrintRuns(0).empty());
}

// The first label counts in the print's direction and only when the user
// placed it; a preview of one page keeps one sheet, paper all.
TEST(PrintPlannerTest, FirstLabelAndSinglePageFollowTheOptions)
{
  const TKXSheetInfo Stock = TwoByEightStock();
  TKXPrintOptions Options = Mode(TKXPrintMode::Labels);
  Options.Labels = 40;
  // The position is set in all four rounds, so the zeros expected without Positioned show that the
  // planner drops it.
  Options.FirstLabelRow = 2;
  Options.FirstLabelCol = 1;
  Options.SinglePage = true;
  for (const bool Positioned : {false, true}) {
    for (const int Direction : {1, 2}) {
      Options.Positioned = Positioned;
      Options.Direction = Direction;
      const TKXPrintPlanner Planner(Options);
      // FirstLabelOffset turns the plan's position into the number of labels skipped: across 2 x 2
      // + 1 = 5, down 1 x 8 + 2 = 10.
      const TKXPrintPlan Plan = Planner.PlanFor({Stock, nullptr}, false);
      EXPECT_EQ(Plan.Direction, Direction);
      EXPECT_EQ(Plan.FirstLabelRow, Positioned ? 2 : 0);
      EXPECT_EQ(Plan.FirstLabelCol, Positioned ? 1 : 0);
      EXPECT_TRUE(Plan.SinglePage);
      EXPECT_FALSE(Planner.PlanFor({Stock, nullptr}, true).SinglePage);
      // Across, row 3 column 2 is the sixth label; down, the eleventh.
      EXPECT_EQ(FirstLabelOffset(Stock, Plan), !Positioned ? 0 : Direction == 1 ? 5 : 10);
    }
  }
}

// Eight records on a 2 x 8 stock: ranges by record numbers or by sheets,
// copies one after another or collated, each to the labels it fills.
TEST(PrintPlannerTest, RecordRangesAndCopiesChooseTheRecordsOfEachLabel)
{
  TLinkedRecords Records;
  Records.Link();
  const TKXSheetInfo Stock = TwoByEightStock();
  const TKXPlannedPage Page{Stock, Records.DataSet()};
  // Range is the first record, counted from 1, and the number of records, not the last one:
  // records 3 to 5 read {3, 3}. RecordOfLabel lists the record numbers in the order the labels are
  // filled.
  struct TCase {
    const char* Name;
    TKXPrintOptions Options;
    std::pair<int, int> Range;
    std::vector<int> RecordOfLabel;
    QString Shown;
  };
  auto With = [](TKXPrintMode Chosen, auto Change) {
    TKXPrintOptions Options = Mode(Chosen);
    Change(Options);
    return Options;
  };
  const TCase Cases[] = {
      {"every record", Mode(TKXPrintMode::Data), {1, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, "[1 Sheet]"},
      {"records 3 to 5",
       With(TKXPrintMode::Data,
            [](auto& O) {
              O.RecordRangeChosen = true;
              O.FirstRecordNo = 3;
              O.LastRecordNo = 5;
            }),
       {3, 3},
       {3, 4, 5},
       "[1 Sheet]"},
      {"a range past the records is cut",
       With(TKXPrintMode::Data,
            [](auto& O) {
              // The end is cut from 40 to 8, which leaves records 7 and 8 and a count of 2.
              O.RecordRangeChosen = true;
              O.FirstRecordNo = 7;
              O.LastRecordNo = 40;
            }),
       {7, 2},
       {7, 8},
       "[1 Sheet]"},
      {"record 0 reads as the first",
       With(TKXPrintMode::Data,
            [](auto& O) {
              // The expected count is that of the numbers as entered, 2 - 0 + 1 = 3, with the
              // start moved up to 1, so the labels run to record 3.
              O.RecordRangeChosen = true;
              O.FirstRecordNo = 0;
              O.LastRecordNo = 2;
            }),
       {1, 3},
       {1, 2, 3},
       "[1 Sheet]"},
      {"two copies each",
       With(TKXPrintMode::Data, [](auto& O) { O.Copies = 2; }),
       {1, 8},
       {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8},
       "[1 Sheet]"},
      {"three collated copies",
       With(TKXPrintMode::Data,
            [](auto& O) {
              // The whole range repeats, 3 x 8 = 24 labels, and needs a second sheet. The two
              // copies above repeat each record in place and end at 16, exactly one sheet.
              O.Copies = 3;
              O.Collated = true;
            }),
       {1, 8},
       {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8},
       "[2 Sheet]"},
      {"the first sheet of records",
       With(TKXPrintMode::Page,
            [](auto& O) {
              // In Page mode the range counts sheets of 16 records: sheet 1 means records 1 to 16,
              // cut to the 8 there are.
              O.RecordRangeChosen = true;
              O.FirstRecordSheet = 1;
              O.RecordSheets = 1;
            }),
       {1, 8},
       {1, 2, 3, 4, 5, 6, 7, 8},
       "[1 Sheet]"},
      {"the second sheet of records has none",
       With(TKXPrintMode::Page,
            [](auto& O) {
              // The start is (2 - 1) x 16 + 1 = 17, past the eighth record, so the count is 0 and
              // no label gets a record.
              O.RecordRangeChosen = true;
              O.FirstRecordSheet = 2;
              O.RecordSheets = 2;
            }),
       {17, 0},
       {},
       "[1 Sheet]"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TKXPrintPlanner Planner(Case.Options);
    EXPECT_EQ(Planner.RecordRange(Page), Case.Range);
    // With open records there is an order even when the range holds none; it is then empty, not
    // absent.
    const std::optional<TKXMergeOrder> Order = Planner.MergeOrderFor(Page);
    ASSERT_TRUE(Order.has_value());
    std::vector<int> RecordOfLabel;
    for (int Label = 0; Label < Order->LabelCount(); ++Label)
      RecordOfLabel.push_back(Order->RecordOf(Label));
    EXPECT_EQ(RecordOfLabel, Case.RecordOfLabel);
    // The plan keeps at least one label: the empty range has 0 labels in its order but 1 here.
    EXPECT_EQ(Planner.PlanFor(Page, true).LabelCount, std::max<int>(1, static_cast<int>(Case.RecordOfLabel.size())));
    EXPECT_EQ(Planner.CalcSheetsAndLabels(Page), Case.Shown);
    // Text 6 answers a range without records, text 7 in the next test a dataset that is null or
    // not open.
    EXPECT_EQ(Planner.RecordsProblem(Page), Case.RecordOfLabel.empty() ? LanguageText(6) : QString());
  }
}

// Without open records a records print says so and plans no merge.
TEST(PrintPlannerTest, RecordsModeWithoutOpenRecordsIsRefused)
{
  TLinkedRecords Closed;
  const TKXSheetInfo Stock = TwoByEightStock();
  const TKXPrintPlanner Planner(Mode(TKXPrintMode::Data));
  // The cast gives both entries the same type, which a braced list in a range-based for needs.
  for (TDbDataset* Records : {static_cast<TDbDataset*>(nullptr), Closed.DataSet()}) {
    const TKXPlannedPage Page{Stock, Records};
    EXPECT_FALSE(Planner.MergeOrderFor(Page).has_value());
    EXPECT_EQ(Planner.RecordsProblem(Page), LanguageText(7));
    EXPECT_EQ(Planner.RecordRange(Page), std::make_pair(1, 0));
  }
}

// Each record's copies from its NUM_OF_REPEAT field: an empty value counts 0
// when every record prints and 1 in a range.
TEST(PrintPlannerTest, RepeatFieldGivesEachRecordItsCopies)
{
  // Locals are destroyed in reverse order, so the dataset goes before its connection and the
  // connection before the folder with the file. Keep them declared this way round.
  QTemporaryDir Folder;
  const QString File = Folder.filePath("Repeats.sqlite");
  // Leaves an empty file behind, which SQLite takes as a new database without tables.
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection Connection;
  Connection.Open(File);
  Connection.Execute("CREATE TABLE [Items] ([Name] VARCHAR(10), [NUM_OF_REPEAT] VARCHAR(5))");
  const QVariant Counts[] = {QString("2"), QVariant(), QString("3")};
  for (int Item = 0; Item < 3; ++Item)
    Connection.Execute("INSERT INTO Items (Name, NUM_OF_REPEAT) VALUES (:n, :r)",
                       {{"n", QString("Item %1").arg(Item + 1)}, {"r", Counts[Item]}});
  TDbDataset Items(&Connection);
  Items.SetTableName("Items");
  Items.Open();
  // Moves off the first record, so that a cursor reset to the start would show in the last check.
  Items.MoveBy(1);
  const TKXSheetInfo Stock = TwoByEightStock();
  TKXPrintOptions Options = Mode(TKXPrintMode::Data);
  Options.RepeatByField = true;
  // No record is expected 7 times: the field replaces Copies altogether.
  Options.Copies = 7;
  for (const bool Range : {false, true}) {
    // The range spans all three records, so whether it was chosen is the one difference between
    // the rounds: the second record, with no count, gets no label without a range and one label
    // with it.
    Options.RecordRangeChosen = Range;
    Options.FirstRecordNo = 1;
    Options.LastRecordNo = 3;
    const std::optional<TKXMergeOrder> Order = TKXPrintPlanner(Options).MergeOrderFor({Stock, &Items});
    ASSERT_TRUE(Order.has_value());
    std::vector<int> RecordOfLabel;
    for (int Label = 0; Label < Order->LabelCount(); ++Label)
      RecordOfLabel.push_back(Order->RecordOf(Label));
    const std::vector<int> Expected = Range ? std::vector<int>{1, 1, 2, 3, 3, 3} : std::vector<int>{1, 1, 3, 3, 3};
    EXPECT_EQ(RecordOfLabel, Expected);
  }
  // Reading the counts leaves the cursor where it stood.
  EXPECT_EQ(Items.RecNo(), 2);
}

} // namespace
