#pragma once

#include <QString>

// The pages of a print a user chose in the printer setting, as typed there
// ("2", "2-3", "1,3"; "3-" runs to the last sheet and "-2" from the first),
// read against the sheets the print has.
struct TKXPPageChoice {
  // The pages as the print system takes them: closed ranges in ascending
  // order, none overlapping ("1-1,3-5").
  QString Ranges;
  // Why the pages cannot print, naming what was chosen and what may be; empty when they can.
  QString Problem;
};

// Reads Typed against a print of Sheets sheets: a text that is no list of
// pages and ranges, an empty one, a range that runs backwards, page 0 or a
// page past the last sheet is refused.
TKXPPageChoice ReadPageChoice(const QString& Typed, int Sheets);
