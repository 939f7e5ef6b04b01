#pragma once

#include <QString>
#include <QVariant>

// What a number shows as under its cell's number format.
enum class TNumberKind {
  Number,
  DateTime, // a day number shown as a date, a time or both
  Duration  // elapsed time ("[h]:mm:ss"), which runs past a day
};

// The kind of an Excel number format, by its built-in number or its code.
TNumberKind NumberKindOfFormat(int FormatId, const QString& FormatCode);

// Whether an Excel number format shows a date, a time or a duration.
bool IsDateNumberFormat(int FormatId, const QString& FormatCode);

// Excel's day number (1900 system, or 1904 when Date1904) as a date, a time or
// both; a number outside Excel's dates stays a number.
QVariant ExcelSerialToValue(double Serial, bool Date1904);

// A number as a cell of its kind holds it: a number, a date or time, or the
// text of a duration as Excel shows it ("36:30:00" for [h]:mm:ss).
QVariant NumberCellValue(double Number, TNumberKind Kind, const QString& FormatCode, bool Date1904);
