/*
 * Reads the shapes of a mixed stock from table TA131 and the landscape product codes from
 * "SO.ini". ReadMixLBLInfo first settles the row order, then walks the rows and adds one "/"-ended
 * item per shape to each string of numbers, every number passing through TShapeNumbers. A damaged
 * number throws and ends the whole read, so no partly read stock reaches the caller.
 * TKXLandscapeCodes is loaded once and then answers from its list without the file.
 */
#include "shell/KXStockCatalogue.h"

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "platform/db/DbError.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxLandscapeCodes = 65535;
// Kind numbers of a shape (label type, hole type) are small; anything beyond
// this is a damaged row, not a kind.
constexpr long double MaxShapeKind = 32767;

bool HasColumn(TDbConnection& Catalogue, const QString& Table, const QString& Column)
{
  for (const TDbColumnInfo& info : Catalogue.Columns(Table))
    if (info.Name.compare(Column, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Whether the first shape row (in table order) holds a sort value.
bool FirstRowIsSorted(TDbConnection& Catalogue, qint64 LablNoxx)
{
  TDbDataset rows(&Catalogue);
  rows.SetSQL(QStringLiteral("SELECT SORT_ORDR FROM TA131 WHERE LABL_NOXX = :labl"));
  rows.SetParamValue(QStringLiteral("labl"), LablNoxx);
  rows.Open();
  rows.First();
  return !rows.Eof() && !rows.FieldByName(QStringLiteral("SORT_ORDR")).AsString().trimmed().isEmpty();
}

// Reads the numbers of one shape row. An empty cell is 0 as it always was; text
// that is no number, and numbers out of range, are damage the user is told of,
// never a 0 or a wrapped value that would draw something else.
class TShapeNumbers {
public:
  TShapeNumbers(TDbDataset& Rows, const QString& FileName, qint64 LablNoxx)
      : FRows(Rows), FFileName(FileName), FLablNoxx(LablNoxx)
  {
  }

  // Length and Kind share Number: a length may have decimals, a kind must be whole. The limit
  // holds for the size without the sign, so -2.5 passes as a length.
  long double Length(const char* Column) const { return Number(Column, MaxSheetLengthMM, false); }
  qint64 Kind(const char* Column) const { return static_cast<qint64>(Number(Column, MaxShapeKind, true)); }

private:
  long double Number(const char* Column, long double Limit, bool Whole) const
  {
    const QVariant value = FRows.FieldByName(QLatin1String(Column)).Value();
    if (value.isNull())
      return 0;
    bool ok = false;
    long double number = 0;
    // Text goes through MixItemToFloat, and its EConvertError only leaves ok false, so that bad
    // text ends in the same EDatabaseError as a number out of range.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
      try {
        number = MixItemToFloat(value.toString());
        ok = true;
      } catch (const EConvertError&) {
      }
    } else {
      number = value.toDouble(&ok);
    }
    // For a kind, 4 passes, 2.5 fails because trunc gives 2, and 40000 fails because it is above
    // 32767.
    ok = ok && std::isfinite(number) && std::fabs(number) <= Limit && (!Whole || number == std::trunc(number));
    if (!ok)
      throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                           QStringLiteral("The label catalogue \"%1\" is damaged: the shape of stock %2 holds "
                                          "\"%3\" in %4, which is no %5 up to %6.")
                               .arg(FFileName)
                               .arg(FLablNoxx)
                               .arg(value.toString(), QLatin1String(Column),
                                    Whole ? QStringLiteral("whole number") : QStringLiteral("length in mm"))
                               .arg(static_cast<double>(Limit)));
    return number;
  }

  TDbDataset& FRows;
  QString FFileName;
  qint64 FLablNoxx;
};

} // namespace

TKXMixedShapes ReadMixLBLInfo(TDbConnection& Catalogue, qint64 LablNoxx)
{
  const bool hasImagePath = HasColumn(Catalogue, QStringLiteral("TA131"), QStringLiteral("IMAG_PATH"));
  // The column test must come first: && then skips FirstRowIsSorted, whose statement names
  // SORT_ORDR and would fail on a table without it.
  const bool sorted = HasColumn(Catalogue, QStringLiteral("TA131"), QStringLiteral("SORT_ORDR")) &&
                      FirstRowIsSorted(Catalogue, LablNoxx);
  TDbDataset rows(&Catalogue);
  rows.SetSQL(QStringLiteral("SELECT * FROM TA131 WHERE LABL_NOXX = :labl") +
              (sorted ? QStringLiteral(" ORDER BY SORT_ORDR") : QString()));
  rows.SetParamValue(QStringLiteral("labl"), LablNoxx);
  rows.Open();

  TKXMixedShapes shapes;
  TKXMixLBLInfo& info = shapes.Info;
  // Keeps a reference to rows, so each call reads the row the loop stands on; rows must outlive
  // it.
  const TShapeNumbers numbers(rows, Catalogue.FileName(), LablNoxx);
  auto length = [&numbers](const char* Column) { return MixFloatToItem(numbers.Length(Column)) + QLatin1Char('/'); };
  auto whole = [&numbers](const char* Column) { return QString::number(numbers.Kind(Column)) + QLatin1Char('/'); };
  qint64 lastStyle = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Shapes of kinds 1 and 4 give "1/4/". All strings of numbers grow by one item per row, so
    // item n of each belongs to the same shape.
    info.Style += whole("LABL_TYPE");
    info.Left += length("MAGN_LEFT");
    info.Top += length("MAGN_TOPX");
    info.Height += length("LABL_HIGT");
    info.Width += length("LABL_WIDT");
    info.HRound += length("ROND_HIGT");
    info.WRound += length("ROND_WIDT");
    info.HoleStyle += whole("HOLE_TYPE");
    info.HoleLeft += length("HOLE_LEFT");
    info.HoleTop += length("HOLE_TOPX");
    info.HoleHeight += length("HOLE_HIGT");
    info.HoleWidth += length("HOLE_WIDT");
    info.HoleHRound += length("HOLO_HIGT");
    info.HoleWRound += length("HOLO_WIDT");
    lastStyle = numbers.Kind("LABL_TYPE");
    // Only a row of kind 4 adds an image item, so ImageName counts those rows and not all shapes.
    if (hasImagePath && lastStyle == 4)
      info.ImageName += rows.FieldByName(QStringLiteral("IMAG_PATH")).AsString() + QLatin1Char('/');
    shapes.MixdNoxx += rows.FieldByName(QStringLiteral("MIXD_NOXX")).AsString() + QLatin1Char('/');
    ++shapes.Count;
  }
  // Two rows of kind 4 without a path give "//", which holds nothing but separators and becomes an
  // empty string. The test runs only when the last row is of kind 4.
  if (hasImagePath && lastStyle == 4 && QString(info.ImageName).remove(QLatin1Char('/')).trimmed().isEmpty())
    info.ImageName.clear();
  return shapes;
}

TKXLandscapeCodes TKXLandscapeCodes::Load(const QString& ProgramFolder)
{
  TKXLandscapeCodes list;
  const TIniFile ini(QDir(ProgramFolder).filePath(QStringLiteral("SO.ini")));
  // One pass over the file: the codes are looked up by number afterwards.
  const QHash<QString, QString> values = ini.ReadSectionValues(QStringLiteral("CODE"));
  bool ok = false;
  // A missing or unreadable count leaves ok false and lists no code; a negative one never enters
  // the loop.
  const int listed = values.value(QStringLiteral("cnt")).trimmed().toInt(&ok);
  // A mistyped count must not keep the selection page reading for ever.
  const int count = ok ? std::min(listed, MaxLandscapeCodes) : 0;
  // The keys are "1" up to the count. With a count of 3 and an empty "2", the list holds the codes
  // of "1" and "3".
  for (int i = 1; i <= count; ++i) {
    const QString code = values.value(QString::number(i)).trimmed();
    if (!code.isEmpty())
      list.FCodes << code;
  }
  return list;
}

bool TKXLandscapeCodes::Contains(const QString& ProductCode) const
{
  // Only the argument is trimmed here, as Load trimmed the listed codes.
  return FCodes.contains(ProductCode.trimmed(), Qt::CaseSensitive);
}
