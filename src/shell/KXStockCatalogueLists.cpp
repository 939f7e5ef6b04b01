/*
 * Runs the catalogue's SELECT statements and copies the rows into plain lists. The lists form a
 * chain: the Number of a company is the key for CatalogueTypes, the Number of a type the key for
 * CatalogueStocks, and that of a stock the key for CatalogueStockRow. Nothing is kept between
 * calls, so each call reads the tables anew.
 */
#include "shell/KXStockCatalogueLists.h"

#include "platform/db/DbConnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QList<TKXCatalogueEntry> Entries(TDbConnection& Catalogue, const QString& Statement, const QVariantMap& Params = {})
{
  QSqlQuery Rows = Catalogue.Select(Statement, Params);
  // Columns are read by position: every statement passed in must select the key first and the name
  // second.
  QList<TKXCatalogueEntry> List;
  while (Rows.next())
    List.append({Rows.value(0).toLongLong(), Rows.value(1).toString()});
  return List;
}

} // namespace

QList<TKXCatalogueEntry> CatalogueCompanies(TDbConnection& Catalogue)
{
  return Entries(Catalogue, QStringLiteral("SELECT COMP_NOXX, COMP_NAME FROM TA110 ORDER BY SORT_ORDR"));
}

QList<TKXCatalogueEntry> CatalogueTypes(TDbConnection& Catalogue, qint64 CompNoxx)
{
  return Entries(Catalogue,
                 QStringLiteral("SELECT TYPE_NOXX, TYPE_NAME FROM TA120 WHERE COMP_NOXX = :comp ORDER BY SORT_ORDR"),
                 {{QStringLiteral("comp"), CompNoxx}});
}

QList<TKXCatalogueEntry> CatalogueStocks(TDbConnection& Catalogue, qint64 TypeNoxx)
{
  return Entries(Catalogue,
                 QStringLiteral("SELECT LABL_NOXX, LABL_NAME FROM TA130 WHERE TYPE_NOXX = :type ORDER BY SORT_ORDR"),
                 {{QStringLiteral("type"), TypeNoxx}});
}

QList<TKXPaperSize> CataloguePapers(TDbConnection& Catalogue)
{
  QSqlQuery Rows =
      Catalogue.Select(QStringLiteral("SELECT SHET_CODE, SHET_WIDT, SHET_HIGT FROM TA100 ORDER BY SHET_CODE"));
  QList<TKXPaperSize> Papers;
  while (Rows.next())
    Papers.append({Rows.value(0).toString(), Rows.value(1).toDouble(), Rows.value(2).toDouble()});
  return Papers;
}

QSqlRecord CatalogueStockRow(TDbConnection& Catalogue, qint64 LablNoxx)
{
  QSqlQuery Row = Catalogue.Select(QStringLiteral("SELECT * FROM TA130 WHERE LABL_NOXX = :labl"),
                                   {{QStringLiteral("labl"), LablNoxx}});
  // The query stands before its first row until next() is called, and only the first row is used.
  return Row.next() ? Row.record() : QSqlRecord();
}
