#pragma once

#include <QDialog>

class QTableWidget;
class TDbConnection;

// One stock the product-code search found.
struct TFoundStock {
  int LablNo = 0;
  int TypeNo = 0;
  QString LablName;
  QString LablDesc;
  int LabelCount = 0;
};

// "Find product code": the stocks whose code contains the searched digits,
// the typed code itself first, with their description and number of labels;
// the user confirms one.
class TfrmFindCode : public QDialog {
  Q_OBJECT
public:
  // Corrects the four catalogue rows the search window always corrects.
  TfrmFindCode(TDbConnection& Catalogue, QWidget* Owner);

  // Lists every stock whose code contains the digits of Typed, or is Typed
  // itself, which then comes first; false when there is none.
  bool Search(const QString& Typed);
  int FoundCount() const { return static_cast<int>(FFound.size()); }
  // The highlighted stock, or none when nothing was found.
  const TFoundStock* Highlighted() const;
  // The company of a product type, or 0.
  int CompanyOfType(int TypeNo) const;

private:
  void FormCreate();
  void ShowFound();

  TDbConnection& FCatalogue;
  QTableWidget* dbgList;
  std::vector<TFoundStock> FFound;
};
