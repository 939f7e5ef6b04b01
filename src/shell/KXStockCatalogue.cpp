#include "shell/KXStockCatalogue.h"

#include "platform/IniFile.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr int MaxLandscapeCodes = 65535;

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

} // namespace

TKXMixedShapes ReadMixLBLInfo(TDbConnection& Catalogue, qint64 LablNoxx)
{
  const bool hasImagePath = HasColumn(Catalogue, QStringLiteral("TA131"), QStringLiteral("IMAG_PATH"));
  const bool sorted = HasColumn(Catalogue, QStringLiteral("TA131"), QStringLiteral("SORT_ORDR")) &&
                      FirstRowIsSorted(Catalogue, LablNoxx);
  TDbDataset rows(&Catalogue);
  rows.SetSQL(QStringLiteral("SELECT * FROM TA131 WHERE LABL_NOXX = :labl") +
              (sorted ? QStringLiteral(" ORDER BY SORT_ORDR") : QString()));
  rows.SetParamValue(QStringLiteral("labl"), LablNoxx);
  rows.Open();

  TKXMixedShapes shapes;
  TKXMixLBLInfo& info = shapes.Info;
  auto length = [&rows](const char* Column) {
    return MixFloatToItem(rows.FieldByName(QLatin1String(Column)).AsFloat()) + QLatin1Char('/');
  };
  auto whole = [&rows](const char* Column) {
    return QString::number(rows.FieldByName(QLatin1String(Column)).AsInteger()) + QLatin1Char('/');
  };
  qint64 lastStyle = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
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
    lastStyle = rows.FieldByName(QStringLiteral("LABL_TYPE")).AsInteger();
    if (hasImagePath && lastStyle == 4)
      info.ImageName += rows.FieldByName(QStringLiteral("IMAG_PATH")).AsString() + QLatin1Char('/');
    shapes.MixdNoxx += rows.FieldByName(QStringLiteral("MIXD_NOXX")).AsString() + QLatin1Char('/');
    ++shapes.Count;
  }
  if (hasImagePath && lastStyle == 4 && QString(info.ImageName).remove(QLatin1Char('/')).trimmed().isEmpty())
    info.ImageName.clear();
  return shapes;
}

TKXLandscapeCodes TKXLandscapeCodes::Load(const QString& ProgramFolder)
{
  TKXLandscapeCodes list;
  const TIniFile ini(QDir(ProgramFolder).filePath(QStringLiteral("SO.ini")));
  // A mistyped count must not keep the selection page reading for ever.
  const int count = std::min(ini.ReadInteger(QStringLiteral("CODE"), QStringLiteral("CNT"), 0), MaxLandscapeCodes);
  for (int i = 1; i <= count; ++i) {
    const QString code = ini.ReadString(QStringLiteral("CODE"), QString::number(i)).trimmed();
    if (!code.isEmpty())
      list.FCodes << code;
  }
  return list;
}

bool TKXLandscapeCodes::Contains(const QString& ProductCode) const
{
  return FCodes.contains(ProductCode.trimmed(), Qt::CaseSensitive);
}
