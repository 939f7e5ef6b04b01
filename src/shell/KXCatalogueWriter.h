#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class TDbConnection;

// The three lists of the catalogue the list editor changes, by the number
// the editor gives each.
enum class TKXCatalogueLevel { Companies = 110, Types = 120, Stocks = 130 };

// Writes the catalogue editor's changes. The catalogue the program ships is
// never written: the first edit copies it into the user's data folder and
// moves the connection onto that copy, which the program reads from then on.
// Values travel as bound parameters; each save is one transaction, so a
// failure leaves the catalogue as it was. Throw EDatabaseError.
class TKXCatalogueWriter {
public:
  TKXCatalogueWriter(TDbConnection& Catalogue, QString UserCopy);

  // The copy in the user's data folder that edits go to.
  static QString DefaultUserCopy();

  // Moves the connection onto the user's copy, making it from the catalogue
  // in use when there is none yet. True when the connection now works on
  // another file, whose lists the readers must read again.
  bool UseUserCopy();

  // The TA130 columns of stock LablNoxx, and the TA131 columns of each shape
  // (each map names its row by MIXD_NOXX), in one transaction.
  void SaveStock(qint64 LablNoxx, const QVariantMap& StockColumns, const QList<QVariantMap>& Shapes = {});

  // A new entry under Parent (ignored for companies), last in its list; its number.
  qint64 AddEntry(TKXCatalogueLevel Level, qint64 Parent, const QString& Name);
  void RenameEntry(TKXCatalogueLevel Level, qint64 Number, const QString& Name);
  // Deletes the entry (a stock with its shapes); false, changing nothing,
  // when entries of the next list still belong to it.
  bool DeleteEntry(TKXCatalogueLevel Level, qint64 Number);

private:
  void Update(const char* Table, const char* Key, const QVariantMap& Columns);

  TDbConnection& FCatalogue;
  QString FUserCopy;
};
