#pragma once

#include "datamerge/KXAddressParsing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDbDataset;
class TfrmDM;

// The postal-code search: parcel-number addresses and postal codes from the
// catalogue's table TAZIP (the data module's query), road-name addresses
// through the maker's postal search script. The chosen code, address or
// both go to the opener or to the clipboard. The window keeps its Korean
// texts; its last page and search kind are kept between lookups.
class TfrmZipCode : public QDialog {
  Q_OBJECT
public:
  explicit TfrmZipCode(TfrmDM& DataModule, QWidget* Owner = nullptr);

  // The hand-over text by the chosen kind; empty when nothing is chosen.
  QString GetZipCodeAddr();
  // The chosen row's postal code and address, for openers that write both.
  std::optional<TRoadResult> ChosenResult() const;

  void btnJiSearchClick();
  void btnDoSearchClick();
  void btnCopytoClipClick();

  QTabWidget* pgc1;
  QWidget *tsJi, *tsDo;
  QComboBox *cbGubun, *cbAddrDo, *cbAddrSi;
  QLabel* lbKeyword;
  QLineEdit* edKeyword;
  QPushButton* btnJiSearch;
  QComboBox *cbSTATE, *cbDo, *cbSi;
  QLineEdit *edRoadName, *edDong, *edJibeon, *edLogAddr, *edDong2, *edJibeon2;
  QCheckBox* chk1;
  QPushButton* btnDoSearch;
  QTableWidget* dbgZipcode;
  QRadioButton *rbZipCode, *rbAddress, *rbZipAndAddr;
  QPushButton *btnCopytoClip, *btnOK, *btnCancel;
  QLabel* pnWait;
  QLineEdit* edClipboard;

  int mnRoadGbn = 0;
  int mnJibeonGbn = 0;

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

private:
  QWidget* BuildParcelPage();
  QWidget* BuildRoadPage();
  QWidget* BuildHandOver();
  void pgc1Change(int Page);
  void cbGubunChange(int Kind);
  void cbAddrDoChange();
  void cbSTATEChange(int Kind);
  void cbDoChange();
  void cbSiChange();
  void SearchParcelNumber();
  bool OpenParcelQuery(const TParcelSearch& Search);
  bool CheckRoadInput();
  QString TypedNumber(const QLineEdit* Box) const;
  void ShowResults(const QList<TRoadResult>& Rows);
  std::optional<QString> PostSearchForm(const QString& Path, const QString& Field, const QString& Value);
  void ReadSettings();
  void WriteSettings();

  TfrmDM& FDM;
  QList<TRoadResult> FParcelRows;
  QList<TRoadResult> FRoadRows;
  bool FShownOnce = false;
};
