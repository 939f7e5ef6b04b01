#pragma once

#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxPackage.h"

// Reads an Office Open XML workbook (.xlsx): every worksheet in the order of
// the workbook, with shared and inline texts, numbers, Booleans, and numbers
// whose format is a date or time as dates and times. Formulas give their
// cached value. Throws EWorkbookError naming the file and the first damage
// or bound met; a workbook is read whole or not at all.
TWorkbook ReadXlsxWorkbook(const QString& FileName, const TXlsxLimits& Limits = {});

// Whether an Excel number format shows a date or a time.
bool IsDateNumberFormat(int FormatId, const QString& FormatCode);

// Excel's day number (1900 system, or 1904 when Date1904) as a date, a time or
// both; a number outside Excel's dates stays a number.
QVariant ExcelSerialToValue(double Serial, bool Date1904);
