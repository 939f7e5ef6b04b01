#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

class TDbConnection;

// One entry of a catalogue list: a company, a product type or a stock, by its
// key and the name the lists show.
struct TKXCatalogueEntry {
  qint64 Number = 0;
  QString Name;
};

// A paper size of TA100.
struct TKXPaperSize {
  QString Code;
  long double WidthMM = 0;
  long double HeightMM = 0;
};

// The label-stock catalogue read as its editor shows it, each list in its
// display order. Every value from the user travels as a bound parameter.
// Throw EDatabaseError.
QList<TKXCatalogueEntry> CatalogueCompanies(TDbConnection& Catalogue);
QList<TKXCatalogueEntry> CatalogueTypes(TDbConnection& Catalogue, qint64 CompNoxx);
QList<TKXCatalogueEntry> CatalogueStocks(TDbConnection& Catalogue, qint64 TypeNoxx);
// The papers in code order.
QList<TKXPaperSize> CataloguePapers(TDbConnection& Catalogue);
// The whole TA130 row of a stock; an empty record when there is none.
QSqlRecord CatalogueStockRow(TDbConnection& Catalogue, qint64 LablNoxx);
