#pragma once

#include "platform/sheet/CellFormats.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxPackage.h"

// Reads an Office Open XML workbook (.xlsx): every worksheet in the order of
// the workbook, with shared and inline texts, numbers, Booleans, errors as
// their text ("#DIV/0!"), numbers whose format is a date or time as dates and
// times and durations as their elapsed time. Formulas give their cached
// value; chart sheets are left out. Throws EWorkbookError naming the file and the first damage
// or bound met; a workbook is read whole or not at all.
TWorkbook ReadXlsxWorkbook(const QString& FileName, const TXlsxLimits& Limits = {});
