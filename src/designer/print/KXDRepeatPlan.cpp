/*
 * Turns the copies each record asks for into a plan of which record begins each sheet, and reads a
 * single sheet's records back out of it. ReadRepeatCounts collects the counts, MakeRepeatPlan lays
 * them end to end over the sheets, and SheetRecords starts from a sheet's line. Entry i of the
 * counts belongs to record FirstRecordNo + i throughout, so no record may be left out of the list,
 * even one with 0 copies.
 */
#include "designer/print/KXDRepeatPlan.h"

#include "platform/db/DbDataset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

const QString RepeatFieldName = QStringLiteral("NUM_OF_REPEAT");

int RepeatCountOf(const QVariant& Value, bool AllRecords)
{
  const QString Text = Value.isNull() ? QString() : Value.toString().trimmed();
  if (Text.isEmpty())
    return AllRecords ? 0 : 1;
  // A workbook may hold a count as a number with a point ("2.0"): its value
  // is what counts.
  bool IsNumber = false;
  const double Number = Text.toDouble(&IsNumber);
  // Tested before the clamp, so "-2.5" gives 1 while "-2" gives 0.
  if (!IsNumber || !std::isfinite(Number) || std::trunc(Number) != Number)
    return 1;
  // Clamped while still a double, because converting one out of int's range is undefined.
  return static_cast<int>(std::clamp(Number, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

TKXRepeatPlan MakeRepeatPlan(int LabelsPerSheet, int StartOffset, int FirstRecordNo, const std::vector<int>& Counts)
{
  TKXRepeatPlan Plan;
  Plan.FirstRecordNo = FirstRecordNo;
  Plan.Counts = Counts;
  const int a = LabelsPerSheet;
  // Fill is the labels used on the current sheet, skipped ones included. With 4 labels a sheet,
  // offset 1, first record 5 and counts 2, 6, 1, record 5 brings it to 3 and record 6 to 9. That
  // ends two sheets and writes "2=4|6" and "3=1|6"; record 7 then follows on sheet 3.
  long long Fill = std::max(0, StartOffset);
  int Sheet = 1;
  for (std::size_t i = 0; i < Counts.size(); ++i) {
    const int c = std::max(0, Counts.at(i));
    Plan.Total += c;
    Fill += c;
    if (a <= 0 || Fill < a)
      continue;
    const long long k = Fill / a;
    const int Record = FirstRecordNo + static_cast<int>(i);
    const bool LastTaken = i + 1 == Counts.size();
    long long v = 0;
    for (long long j = 1; j <= k; ++j) {
      v = j < k ? a : Fill - a * k;
      // A record that ends exactly at a sheet's end leaves nothing over, so the next sheet begins
      // with the record after it, if one was taken.
      const int Begins = v == 0 && !LastTaken ? Record + 1 : Record;
      Plan.Lines << QStringLiteral("%1=%2|%3").arg(Sheet + j).arg(v).arg(Begins);
    }
    Fill = v;
    Sheet += static_cast<int>(k);
  }
  const long long Last = a > 0 ? (std::max(0, StartOffset) + static_cast<long long>(Plan.Total)) % a : 0;
  Plan.Lines << QStringLiteral("Last=%1").arg(Last);
  return Plan;
}

namespace {

// The copies left of the record a sheet begins with and that record's index
// into the plan's counts, from the sheet's line; none when it has no line.
std::optional<std::pair<int, std::size_t>> SheetStart(const TKXRepeatPlan& Plan, int Sheet)
{
  // The equals sign keeps sheet 1 from matching the line of sheet 12.
  const QString Key = QString::number(Sheet) + QLatin1Char('=');
  for (const QString& Line : Plan.Lines) {
    if (!Line.startsWith(Key))
      continue;
    const QStringList Parts = Line.mid(Key.size()).split(QLatin1Char('|'));
    const int Record = Parts.size() == 2 ? Parts.at(1).toInt() : 0;
    // The record becomes an index into Counts, so one outside them is refused.
    if (Record < Plan.FirstRecordNo || Record - Plan.FirstRecordNo >= static_cast<int>(Plan.Counts.size()))
      return std::nullopt;
    return std::pair{Parts.at(0).toInt(), static_cast<std::size_t>(Record - Plan.FirstRecordNo)};
  }
  return std::nullopt;
}

} // namespace

std::vector<int> SheetRecords(const TKXRepeatPlan& Plan, int Sheet, int LabelsPerSheet, int StartOffset)
{
  std::vector<int> Records;
  if (LabelsPerSheet <= 0 || Sheet < 1 || Plan.Counts.empty())
    return Records;
  int Room = LabelsPerSheet;
  std::size_t Index = 0;
  int Left = std::max(0, Plan.Counts.front());
  if (Sheet == 1) {
    Room -= std::clamp(StartOffset, 0, LabelsPerSheet - 1);
  } else {
    const auto Start = SheetStart(Plan, Sheet);
    if (!Start)
      return Records;
    Index = Start->second;
    // A rest of 0 begins the sheet with the record's full count.
    Left = Start->first > 0 ? Start->first : std::max(0, Plan.Counts.at(Index));
  }
  Records.reserve(static_cast<std::size_t>(Room));
  // Records with 0 copies take no room and are passed over. A record with more copies than room
  // fills the sheet, and the next sheet's own line holds its rest.
  while (Room > 0) {
    const int Take = std::min(Left, Room);
    Records.insert(Records.end(), static_cast<std::size_t>(Take), Plan.FirstRecordNo + static_cast<int>(Index));
    Room -= Take;
    if (++Index >= Plan.Counts.size())
      break;
    Left = std::max(0, Plan.Counts.at(Index));
  }
  return Records;
}

std::vector<int> ReadRepeatCounts(TDbDataset& Data, int FirstRecordNo, int Count, bool AllRecords)
{
  std::vector<int> Counts;
  // An empty list tells the merge order that there are no counts per record.
  if (!Data.Active() || !Data.FindField(RepeatFieldName))
    return Counts;
  const int Standing = Data.RecNo();
  const int First = AllRecords ? 1 : std::max(1, FirstRecordNo);
  const int Last = AllRecords ? Data.RecordCount() : std::min(Data.RecordCount(), First + std::max(0, Count) - 1);
  if (First <= Last) {
    Data.First();
    Data.MoveBy(First - 1);
    for (int RecordNo = First; RecordNo <= Last && !Data.Eof(); ++RecordNo, Data.Next())
      Counts.push_back(RepeatCountOf(Data.FieldByName(RepeatFieldName).Value(), AllRecords));
  }
  // Goes back by position, counting from the first record, as the loop has moved the cursor.
  Data.First();
  Data.MoveBy(Standing - 1);
  return Counts;
}
