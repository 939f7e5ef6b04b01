#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDbDataset;

// The field whose value gives each record's copies.
extern const QString RepeatFieldName;

// The copies a record asks for in its NUM_OF_REPEAT field, the one rule for
// whoever reads it: an empty value counts 0 when every record prints and 1
// when a range does, a value that is no whole number ("2.5", "abc") counts 1,
// and a negative one 0.
int RepeatCountOf(const QVariant& Value, bool AllRecords);

// Where copies counted per record fall on the sheets: one line per sheet
// after the first, "sheet=copies|record" for the record that begins it, and
// "Last=" with the labels on the last sheet.
struct TKXRepeatPlan {
  QStringList Lines;
  int Total = 0;
  // The records the plan was made from: the first one's 1-based number and
  // the copies of each, in order.
  int FirstRecordNo = 1;
  std::vector<int> Counts;
};

// Counts holds the copies of each record taken, in order; FirstRecordNo is
// the 1-based number of the first; StartOffset the labels left empty on the
// first sheet. A stock without labels gives no sheet lines.
TKXRepeatPlan MakeRepeatPlan(int LabelsPerSheet, int StartOffset, int FirstRecordNo, const std::vector<int>& Counts);

// The record (1-based) of each label a plan's run puts on sheet Sheet (from
// 1): the sheet's line names the record it begins with and that record's
// copies there, and the records after it follow with their own copies. A
// sheet past the run gets none.
std::vector<int> SheetRecords(const TKXRepeatPlan& Plan, int Sheet, int LabelsPerSheet, int StartOffset);

// The copies each record of a range asks for: all records, or Count records
// from the 1-based FirstRecordNo (fewer where the data ends). The cursor is
// put back where it stood.
std::vector<int> ReadRepeatCounts(TDbDataset& Data, int FirstRecordNo, int Count, bool AllRecords);
