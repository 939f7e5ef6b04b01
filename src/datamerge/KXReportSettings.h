#pragma once

#include "platform/Units.h"
#include "printengine/KXPPageSetup.h"
#include "printengine/KXPTypes.h"

#include <QString>

#include <optional>
#include <vector>

class QPageSize;

// The page of a data-list report: paper, margins, the page header and
// footer and the font of the column header row. Lengths are millimetres.
struct TKXPreviewInfo {
  TKXPPaperSize PaperSize = A4;
  TKXPOrientation Orientation = KXPPortrait;
  QString Title;
  long double RowHeight = 0;
  long double LeftMargin = 0;
  long double TopMargin = 0;
  long double RightMargin = 0;
  long double BottomMargin = 0;
  QString ColumnHeaderFontName;
  int ColumnHeaderFontSize = 0;
  TColor ColumnHeaderFontColor = clBlack;
  TFontStyles ColumnHeaderFontStyle;
  bool HeaderVisible = true;
  TAlignment HeaderAlignment = taCenter;
  QString HeaderCaption;
  bool HeaderShowLine = false;
  QString HeaderFontName;
  int HeaderFontSize = 0;
  TColor HeaderFontColor = clBlack;
  TFontStyles HeaderFontStyle;
  long double HeaderDistance = 0;
  bool FooterVisible = true;
  TAlignment FooterAlignment = taLeftJustify;
  QString FooterCaption;
  bool FooterShowLine = true;
  QString FooterFontName;
  int FooterFontSize = 0;
  TColor FooterFontColor = clBlack;
  TFontStyles FooterFontStyle;
  bool isOddEvenBackColor = true;

  TKXPFont ColumnHeaderFont() const;
  void SetColumnHeaderFont(const TKXPFont& Font);
  TKXPFont HeaderFont() const;
  void SetHeaderFont(const TKXPFont& Font);
  TKXPFont FooterFont() const;
  void SetFooterFont(const TKXPFont& Font);

  bool operator==(const TKXPreviewInfo&) const = default;
};

// One column of the report: the field it prints, its header and its font.
struct TKXColumnInfo {
  QString FieldName;
  QString ColumnHeaderName;
  TAlignment ColumnHeaderAlignment = taLeftJustify;
  long double ColumnWidth = 0;
  long double ColumnMargin = 0;
  TAlignment Alignment = taLeftJustify;
  QString FontName;
  int FontSize = 0;
  TColor FontColor = clBlack;
  TFontStyles FontStyle;

  TKXPFont Font() const;
  void SetFont(const TKXPFont& Value);

  bool operator==(const TKXColumnInfo&) const = default;
};

// The report's columns in report order.
using TKXColumnList = std::vector<TKXColumnInfo>;

// What a report holds at most, so that a damaged template cannot ask for a
// page the drawing cannot reach or a row that costs without bound: lengths
// in millimetres up to the long side of the largest paper a report prints on
// (A3), font sizes in points up to a line as tall as that side, and more
// columns than any paper shows side by side.
constexpr long double MaxReportLengthMM = 420;
constexpr int MinReportFontSize = 1;
constexpr int MaxReportFontSize = static_cast<int>(MaxReportLengthMM / MMPerInch * 72);
constexpr int MaxReportColumns = 256;

extern const QString DefaultReportTitle;
extern const QString DefaultFooterCaption;

void SetReportDefaults(TKXPreviewInfo& Info);
// The report's paper of the size of Paper, within a millimetre; none when a
// report does not print on such paper.
std::optional<TKXPPaperSize> ReportPaperSize(const QPageSize& Paper);
// A new column printing FieldName, with the column defaults.
TKXColumnInfo SetColumnDefaults(const QString& FieldName);
// The first column printing FieldName, or null.
TKXColumnInfo* FindReportColumn(TKXColumnList& Columns, const QString& FieldName);
