#pragma once

#include "platform/sheet/Workbook.h"

// Reads an Excel 97-2003 workbook (.xls) through freexl. Throws EWorkbookError.
TWorkbook ReadXlsWorkbook(const QString& FileName);
