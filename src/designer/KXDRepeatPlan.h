#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The copies a record asks for in its NUM_OF_REPEAT field: an empty value
// counts 0 when every record prints and 1 when a range does, a value that is
// no whole number counts 1, and a negative one 0.
int RepeatCountOf(const QVariant& Value, bool AllRecords);

// Where copies counted per record fall on the sheets: one line per sheet
// after the first, "sheet=copies|record" for the record that begins it, and
// "Last=" with the labels on the last sheet.
struct TKXRepeatPlan {
  QStringList Lines;
  int Total = 0;
};

// Counts holds the copies of each record taken, in order; FirstRecordNo is
// the 1-based number of the first; StartOffset the labels left empty on the
// first sheet. A stock without labels gives no sheet lines.
TKXRepeatPlan MakeRepeatPlan(int LabelsPerSheet, int StartOffset, int FirstRecordNo, const std::vector<int>& Counts);
