#pragma once

#include "datamerge/KXReportSettings.h"

#include <QByteArray>
#include <QString>

// The report template file (.kvp): a header line, then key=value lines for
// the page and, after each column's comment line, for that column.

// The whole file's bytes with CR LF lines: in the system's legacy code page,
// or in UTF-8 behind its byte order mark when a text is past that code page.
QByteArray ReportTemplateText(const TKXPreviewInfo& Info, const TKXColumnList& Columns);
// Writes the template whole or not at all; raises EWriteError naming the file.
void SaveReportTemplate(const QString& FileName, const TKXPreviewInfo& Info, const TKXColumnList& Columns);

// One line taken apart: the key before the first "=" trimmed and upper-cased,
// and at most 255 characters after it, trimmed. Valid is false for a line to
// skip: no "=", an empty key, a key beginning with "#", or an empty value
// other than a page caption's.
struct TKXTemplateLine {
  bool Valid = false;
  QString Key;
  QString Value;
};
TKXTemplateLine ParseTemplateLine(const QString& Line);

// Applies the defaults and empties Columns, then applies the file's lines in
// order. A file that cannot be read, whose first line is not the template's
// header, a number that cannot be read or lies outside its setting's limits
// (KXReportSettings.h) or a column past the most a report holds raises
// EKXError naming the file and the line; what was read before it stays in
// effect. So does a row height of 0 or margins that leave no row on the paper.
void LoadReportTemplate(const QString& FileName, TKXPreviewInfo& Info, TKXColumnList& Columns);
// The same for the file's text.
void ReadReportTemplate(const QString& Text, TKXPreviewInfo& Info, TKXColumnList& Columns);
