#pragma once

#include "platform/sheet/Workbook.h"

// Writes the workbook as an Office Open XML workbook (.xlsx) through
// libxlsxwriter. The file is replaced only once the new one is complete.
// Throws EWorkbookError.
void WriteXlsxWorkbook(const TWorkbook& Book, const QString& FileName);
