#pragma once

#include "datamerge/KXAddressParsing.h"
#include "datamerge/KXPostalServices.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

// Automatic postal codes: looks up the address column of every record of a
// data group through the road-name address service, takes a single match
// or a shared code at once, retries an address that found nothing with a
// keyword rebuilt from its parts, and offers several candidates in a row's
// menu. The opener writes the decided codes back. Korean texts.
class TfrmPostNoAuto : public QDialog {
  Q_OBJECT
public:
  static constexpr int ColAddress = 0;
  static constexpr int ColCode = 1;
  static constexpr int ColStatus = 2;
  static constexpr int ColHidden = 3;
  static inline const QString StatusFound = QStringLiteral("OK");
  static inline const QString StatusChoose = QStringLiteral("주소선택");
  static inline const QString StatusFailed = QStringLiteral("검출실패");

  explicit TfrmPostNoAuto(QWidget* Owner = nullptr);

  // The group's field names and, per field, the texts of its records in order.
  void SetRecords(const QStringList& FieldNames, std::function<QStringList(const QString& Field)> ColumnTexts);

  void lstFieldNameClick();
  void btnSearchClick();
  void zViewCellClick(int Row, int Column);
  // The candidate menu of a row waiting for a choice, as the click shows it.
  QMenu* ShowRowCandidates(int Row);

  // How many rows the search went through (all of them unless stopped).
  int SearchedRows() const { return FSearchedRows; }
  bool FIsOneData = false;
  // The decided code of each searched row: empty where the row found
  // nothing or still waits for a choice.
  QStringList DecidedCodes() const;

  QListWidget* lstFieldName;
  QPushButton *btnSearch, *btnSearchStop, *btnApply, *btnCancel;
  QToolButton* btnHelp;
  QProgressBar* pgTotal;
  QLabel* lblCount;
  QTableWidget* dgZipList;
  QMenu* pmSelectPostNo;

  int mnSelectedRow = -1;
  int mnItemIndexTmp = -1;
  int mnSelStatNum = 0;
  bool mbSearchFlag = false;
  int mnMitLimit = 30;
  THttpLimits mServiceLimits = PostalAnswerLimits;

protected:
  void reject() override;

private:
  struct TRowCandidates {
    int Selection;
    QList<TAddressCandidate> Candidates;
  };

  void SearchAllAddresses();
  bool CheckAddressService();
  // Names what went wrong, in the service's words or the connection's.
  void WarnServiceFailed(const TAddressServiceAnswer& Answer);
  int CountAddressMatches(const QString& Keyword);
  void SearchRow(int Row);
  void SearchFallback(int Row, const QString& Address);
  void Resolve(int Row, const QString& Code);
  void OfferCandidates(int Row, const QString& Searched);
  bool Decide(int Row, const QString& Address, bool WordLevel);
  void ArrMitClick(int Selection, const QString& Code);
  void SetCell(int Row, int Column, const QString& Text);
  void SetLocked(bool Locked);
  void ClearResults(bool KeepAddresses);
  void BuildHelpMenu();

  std::function<QStringList(const QString&)> FColumnTexts;
  std::unique_ptr<TKXAddressService> FService;
  QList<TAddressCandidate> FLastCandidates;
  QList<TRowCandidates> FRowCandidates;
  bool FServiceFailed = false;
  int FSearchedRows = 0;
};
