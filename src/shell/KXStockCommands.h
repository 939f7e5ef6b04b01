#pragma once

#include <QObject>
#include <QString>

class TfrmMain;
class TKXDesigner;
struct TMainControls;

// The label-stock page's commands: Confirm puts the chosen stock on a new
// design or on every page, Cancel walks away, and the code search and the
// catalogue editor find and change stocks.
class TKXStockCommands : public QObject {
  Q_OBJECT
public:
  TKXStockCommands(TfrmMain& Main, TMainControls& Controls);

  // Fills the stock page from the catalogue and the recently used stocks.
  void SelectSheetCreate();
  void btnOKClick();
  // The stock shown on the stock page becomes Designer's.
  void SetSheetToDesign(TKXDesigner* Designer);
  // A new document of one page on the stock shown on the stock page.
  void ApplyStockAsNewDesign();
  // The stock the settings name goes on a first page without a stock.
  void ApplyDefaultStock();
  void RefreshMixImageNames(const QString& LabelName, int Index);

private:
  void btnCancelClick();
  // The catalogue editor, shown by the access word on the stock page.
  void btnLabelEditClick();
  // Looks up the product code typed on the stock page and positions the page
  // on the stock the user confirms.
  void btnCodeSearchClick();
  void SetSheetToDesign(TKXDesigner* Designer, const QString& lbComp, const QString& lbType, const QString& lbCode);
  void ApplyStockToEveryPage();
  // Names the document "New Design.kvz" and shows page Index's stock in its strip.
  void BeginNewDesign(int Index);

  TfrmMain& FMain;
  TMainControls& FControls;
  // The page the stock page was opened for.
  int FStockPage = 0;
};
