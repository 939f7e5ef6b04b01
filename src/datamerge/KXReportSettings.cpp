/*
 * Fills the report's page and column records with their starting values and translates between
 * those records and the types around them. A record holds each font as four loose fields, and one
 * pair of templates gathers them into a TKXPFont or spreads them out again, steered by a table of
 * member pointers per font. Loading a template starts from these defaults and then overwrites what
 * the file names, so a key absent from the file keeps the value given here.
 */
#include "datamerge/KXReportSettings.h"

#include <QPageSize>
#include <QSizeF>

#include <cmath>

const QString DefaultReportTitle = QStringLiteral("Quorvel Report");
const QString DefaultFooterCaption = QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}");

namespace {

TKXPFont FontOf(const QString& Name, int Size, TColor Color, TFontStyles Style)
{
  // TKXPFont takes the colour first, unlike the parameters here.
  return TKXPFont{Color, Name, Size, Style};
}

// The four fields that hold one font of a record.
template <typename R> struct TFontFields {
  // Pointers to members rather than to data, so one table serves every record of type R.
  QString R::*Name;
  int R::*Size;
  TColor R::*Color;
  TFontStyles R::*Style;
};

template <typename R> TKXPFont ReadFont(const R& Record, const TFontFields<R>& Fields)
{
  return FontOf(Record.*Fields.Name, Record.*Fields.Size, Record.*Fields.Color, Record.*Fields.Style);
}

// Replaces all four fields, the style included; nothing of the former font stays.
template <typename R> void WriteFont(R& Record, const TFontFields<R>& Fields, const TKXPFont& Font)
{
  Record.*Fields.Name = Font.Name;
  Record.*Fields.Size = Font.Size;
  Record.*Fields.Color = Font.Color;
  Record.*Fields.Style = Font.Style;
}

constexpr TFontFields<TKXPreviewInfo> ColumnHeaderFontFields{
    &TKXPreviewInfo::ColumnHeaderFontName, &TKXPreviewInfo::ColumnHeaderFontSize,
    &TKXPreviewInfo::ColumnHeaderFontColor, &TKXPreviewInfo::ColumnHeaderFontStyle};
constexpr TFontFields<TKXPreviewInfo> HeaderFontFields{&TKXPreviewInfo::HeaderFontName, &TKXPreviewInfo::HeaderFontSize,
                                                       &TKXPreviewInfo::HeaderFontColor,
                                                       &TKXPreviewInfo::HeaderFontStyle};
constexpr TFontFields<TKXPreviewInfo> FooterFontFields{&TKXPreviewInfo::FooterFontName, &TKXPreviewInfo::FooterFontSize,
                                                       &TKXPreviewInfo::FooterFontColor,
                                                       &TKXPreviewInfo::FooterFontStyle};
constexpr TFontFields<TKXColumnInfo> ColumnFontFields{&TKXColumnInfo::FontName, &TKXColumnInfo::FontSize,
                                                      &TKXColumnInfo::FontColor, &TKXColumnInfo::FontStyle};

} // namespace

// The font is a copy: a change to it reaches the record only through SetColumnHeaderFont.
TKXPFont TKXPreviewInfo::ColumnHeaderFont() const
{
  return ReadFont(*this, ColumnHeaderFontFields);
}

void TKXPreviewInfo::SetColumnHeaderFont(const TKXPFont& Font)
{
  WriteFont(*this, ColumnHeaderFontFields, Font);
}

TKXPFont TKXPreviewInfo::HeaderFont() const
{
  return ReadFont(*this, HeaderFontFields);
}

void TKXPreviewInfo::SetHeaderFont(const TKXPFont& Font)
{
  WriteFont(*this, HeaderFontFields, Font);
}

TKXPFont TKXPreviewInfo::FooterFont() const
{
  return ReadFont(*this, FooterFontFields);
}

void TKXPreviewInfo::SetFooterFont(const TKXPFont& Font)
{
  WriteFont(*this, FooterFontFields, Font);
}

TKXPFont TKXColumnInfo::Font() const
{
  return ReadFont(*this, ColumnFontFields);
}

void TKXColumnInfo::SetFont(const TKXPFont& Value)
{
  WriteFont(*this, ColumnFontFields, Value);
}

void SetReportDefaults(TKXPreviewInfo& Info)
{
  // Resets the fields not set below as well, such as A4 portrait and the visible footer with its
  // line.
  Info = TKXPreviewInfo();
  Info.Title = DefaultReportTitle;
  // Must stay above 0: a template without a RowHeight line keeps this value, and the reader
  // refuses a row height of 0.
  Info.RowHeight = 4;
  Info.LeftMargin = 15;
  Info.TopMargin = 20;
  Info.RightMargin = 15;
  Info.BottomMargin = 20;
  // The empty style matters, because the template reader adds a file's styles to those already
  // held.
  Info.SetColumnHeaderFont(FontOf(QStringLiteral("Arial"), 12, clBlack, {}));
  Info.HeaderCaption = DefaultReportTitle;
  Info.SetHeaderFont(FontOf(QStringLiteral("Arial"), 16, clBlack, {}));
  Info.HeaderDistance = 5;
  Info.FooterCaption = DefaultFooterCaption;
  Info.SetFooterFont(FontOf(QStringLiteral("Arial"), 11, clBlack, {}));
}

TKXColumnInfo SetColumnDefaults(const QString& FieldName)
{
  TKXColumnInfo column;
  column.FieldName = FieldName;
  column.ColumnHeaderName = FieldName;
  column.ColumnWidth = 32;
  column.ColumnMargin = 3;
  // A size left at 0 would be saved in a template and then refused on reading, where the lowest is
  // 1.
  column.SetFont(FontOf(QStringLiteral("Arial"), 9, clBlack, {}));
  return column;
}

// Names compare case-sensitively. The pointer goes into the vector, so adding or removing columns
// can invalidate it.
TKXColumnInfo* FindReportColumn(TKXColumnList& Columns, const QString& FieldName)
{
  for (TKXColumnInfo& column : Columns)
    if (column.FieldName == FieldName)
      return &column;
  return nullptr;
}

std::optional<TKXPPaperSize> ReportPaperSize(const QPageSize& Paper)
{
  const QSizeF Upright = Paper.size(QPageSize::Millimeter);
  // Custom is left out, having no fixed size to compare.
  for (const TKXPPaperSize Size : {A3, A4, A5, A6, B4, B5, C5, Legal, Letter}) {
    const TKXPPaperDimensions Dimensions = PaperDimensions(Size, 0, 0);
    // Papers measured in inches are converted first: a width of 8.5 compares as 215.9 mm.
    const long double ToMM = Dimensions.Units == KXPInches ? MMPerInch : 1;
    // Width is compared with width and height with height, so a size of 297 x 210 does not match
    // upright A4.
    if (std::abs(static_cast<double>(Dimensions.Width * ToMM) - Upright.width()) < 1 &&
        std::abs(static_cast<double>(Dimensions.Height * ToMM) - Upright.height()) < 1)
      return Size;
  }
  return std::nullopt;
}
