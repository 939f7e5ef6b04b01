#pragma once

#include "platform/sheet/Workbook.h"

// Reads an Excel 5/95 or 97-2003 workbook (.xls) from its BIFF records:
// every worksheet in the order of the workbook (chart and macro sheets left
// out) with texts, numbers, Booleans, errors as their text ("#N/A"), numbers
// whose format is a date or time as dates and times, and each formula's
// saved result. Throws EWorkbookError naming the file and the first damage
// met, save a damaged cell, worksheet or number format that Parts leaves out;
// EWorkbookPasswordError for a workbook a password locks, an encrypted .xlsx
// among them.
TWorkbook ReadXlsWorkbook(const QString& FileName, TDamagedParts Parts = TDamagedParts::Refuse);
