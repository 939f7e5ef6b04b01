#pragma once

class TWorksheet;

// Spreadsheet programs keep a postal code typed as 01234 as the number 1234.
// In the first column whose header holds "우편" or, upper-cased, "ZIP", every
// value of exactly four characters gets its "0" back, as text. Answers how
// many values were repaired.
int RepairPostalCodes(TWorksheet& Sheet);
