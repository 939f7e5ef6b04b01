#pragma once

#include "designer/page/KXDSheetInfo.h"
#include "platform/db/DbDataset.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TDbConnection;
class TKXPvSheet;

// The label-stock selection page of the backstage view: company, product
// type and product code from the catalogue, the highlighted stock's sheet and
// its information line, and the recently used stocks. The highlighted stock
// is the preview's sheet record, from which the pages take their stock.
class TSelectSheetPage : public QWidget {
  Q_OBJECT
public:
  explicit TSelectSheetPage(QWidget* Parent = nullptr);
  ~TSelectSheetPage() override;

  // Opens the catalogue's lists and shows the first company; an unconnected
  // catalogue leaves the page empty.
  void SelectSheetCreate(TDbConnection& Catalogue, const QString& ImageDir, const QString& ProgramDir);

  bool HasCurrentStock() const;
  bool CurrentStockMixed() const { return HasCurrentStock() && SheetInfo().MixLBLCnt > 0; }
  QString CurrentCompName();
  QString CurrentTypeName();
  QString CurrentLablName();
  const TKXSheetInfo& SheetInfo() const;
  TKXPvSheet* SheetPreview() const { return FSheetPreview; }
  QCheckBox* LandScapeBox() const { return cbLandScape; }
  QString SheetInfoText() const;
  QString LabelCountText() const;

  // Positions company, type and stock on exactly these names; on a miss the
  // list that missed keeps its row and false comes back.
  bool LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode);
  // Moves the type list to its first row, and the preview to the stock then
  // highlighted, with its mixed parts read again.
  void ShowFirstType();
  // Positions company, type and stock on their catalogue numbers and gives the
  // product-code list the focus; false when one of them is not found.
  bool LocateStock(int CompNo, int TypeNo, int LablNo);
  QLineEdit* CodeBox() const { return txtCode; }
  QPushButton* CodeSearchButton() const { return btnCodeSearch; }
  QPushButton* DataWizardButton() const { return btnDataWizard; }
  // The shape record of mixed stock nIdx (its LABL_NOXX).
  TKXMixLBLInfo SelectSheetSetMixLBLInfoFromDB(int nIdx);
  // The picture names of the style-4 shapes of the named mixed stock.
  QString MixImageNames(const QString& LabelName);
  // Shows the stocks of the recent list (company, type, code) in its grid.
  void SetRecentLabels(const QList<QStringList>& Rows);
  // The word that shows the catalogue editor's button.
  void SetAccessWord(const QString& Value) { FAccessWord = Value; }
  // Reads the lists again after the catalogue changed (or moved to another
  // file) and shows the named stock, or the first one where it is gone.
  void ShowCatalogueAgain(const QString& Comp, const QString& Type, const QString& Code);

  QString mstrLblWidth;
  QString mstrLblHeight;
  bool mbOldMDB = false;
  QString mstrMixdNoxx;

  std::function<void()> OnConfirm;
  std::function<void()> OnCancel;
  // "Initialize" under the recently used labels.
  std::function<void()> OnClearRecentLabels;
  // The catalogue editor's button.
  std::function<void()> OnEditCatalogue;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildControls();
  void cmbDBLCompPropertiesChange(const QString& Text);
  void ShowCurrentCompany();
  void dsTA110DataChange();
  void dsTA120DataChange();
  void dsTA130DataChange();
  void SelectSheetSetPreviewSheet();
  void SetSheetPicture(TKXSheetInfo& Info);
  void ShowDescriptionRows(const QString& LabelName);
  void ApplyLandscapeList();
  // The preview shows the stock as the landscape box chooses to print it.
  void ShowChosenOrientation();
  // True when the row's stock was found exactly.
  bool dgRecentLabelViewCellClick(int Row);
  void gbProductInfoDblClick();
  void RowChosen(TDbDataset& Dataset, int Row);

  TDbDataset qTA100;
  TDbDataset qTA110;
  TDbDataset qTA120;
  TDbDataset qTA130;
  TDbDataset qTA130Dsp;
  TDbDataset qTA131;
  TDbDataset qTA132;
  QString FImageDir;
  QString FProgramDir;
  QString FAccessWord;
  bool FFilling = false;

  QComboBox* cmbDBLComp;
  QListWidget* dgTypeName;
  QListWidget* dgLablName;
  QTableWidget* dgLablDesc;
  TKXPvSheet* FSheetPreview;
  QLabel* lbImage;
  QLabel* lbNotFound;
  QLabel* lblCnt;
  QLabel* lbSheetInfo;
  QLineEdit* txtCode;
  QPushButton* btnCodeSearch;
  QCheckBox* cbLandScape;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnDataWizard;
  QTableWidget* dgRecentLabel;
  QPushButton* btnLabelEdit;
  QWidget* gbProductInfo;
};

// A number as Format's "%.Nn" writes it: halves away from zero on the decimal
// digits, thousands separated.
QString FormatNumberN(long double Value, int Decimals);
