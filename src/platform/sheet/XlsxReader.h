#pragma once

#include "platform/sheet/CellFormats.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxPackage.h"

// Reads an Office Open XML workbook (.xlsx): every worksheet in the order of
// the workbook, with shared and inline texts, numbers, Booleans, errors as
// their text ("#DIV/0!"), numbers whose format is a date or time as dates and
// times and durations as their elapsed time. Formulas give their cached
// value; chart sheets are left out. Throws EWorkbookError naming the file and the first damage
// or bound met, save a damaged cell or worksheet that Parts leaves out.
TWorkbook ReadXlsxWorkbook(const QString& FileName, const TXlsxLimits& Limits = {},
                           TDamagedParts Parts = TDamagedParts::Refuse);
