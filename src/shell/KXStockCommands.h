#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>

#include <optional>

#include <vector>

class TKXDesignDocument;
class TKXMergeSet;
class TKXPageModel;
class TSelectSheetPage;
struct TKXSheetInfo;
struct TKXStockChoice;
struct TMainControls;

// What the stock commands ask of the window: the stock page, the document
// and its pages, which they start again on a new stock, and the steps of
// the first start and of a change of stock.
class TKXStockCommandsHost : public virtual TKXPageEditingHost {
public:
  virtual TSelectSheetPage* SelectSheet() const = 0;
  virtual TKXDesignDocument& Document() = 0;
  virtual int CurrentPageNo() const = 0;
  // The page of number PageNo, just added, comes to the front.
  virtual void ShowAddedPage(int PageNo) = 0;
  virtual void ShowPage(int PageNo) = 0;
  virtual void KXDesignerRefreshApply(int nIdx) = 0;
  virtual bool LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode) = 0;
  // The status bar shows this nominal label size.
  virtual void SetNominalLabelSize(const QString& Width, const QString& Height) = 0;
  virtual void SetDataBtnEnabled() = 0;
  virtual void SetDataCommandsForPageCount() = 0;
  virtual void HideBackstage() = 0;
  virtual TKXMergeSet& MergeSet() const = 0;
  // Unlinks the records, their grid and counter put away.
  virtual void CloseLinkedData() = 0;
  // The stock page opened for a change of the document's stock, not a new document.
  virtual bool ChangingStock() const = 0;
  virtual void EndStockChange() = 0;
  // The window's first activation is under way, its first page still without a stock.
  virtual bool FirstActivation() const = 0;
  virtual void EndFirstActivation() = 0;
  // Asks to save a modified document; false when the user cancelled or the save failed.
  virtual bool AskToSaveBeforeClosing() = 0;
  // Whether the last close was cancelled, for the callers who ask afterwards.
  virtual void SetClosedCancel(bool Cancelled) = 0;
  // The next close keeps the mixed stock's parts on the stock page.
  virtual void KeepMixedPartsAtClose(bool Keep) = 0;
  virtual void AddRecentLabelStock() = 0;
};

// The label-stock page's commands: Confirm puts the chosen stock on a new
// design or on every page, Cancel walks away, and the code search and the
// catalogue editor find and change stocks.
class TKXStockCommands : public QObject {
  Q_OBJECT
public:
  TKXStockCommands(TKXStockCommandsHost& Main, TMainControls& Controls);

  // Fills the stock page from the catalogue and the recently used stocks.
  void SelectSheetCreate();
  void btnOKClick();
  // The page of number PageNo takes the stock shown on the stock page, as a
  // step the user can take back, or shows none when the stock page shows none.
  void TakeShownStock(int PageNo);
  // A new document of one page on the stock shown on the stock page.
  void ApplyStockAsNewDesign();
  // The stock page was opened to change the design's stock, not for a new design.
  bool ChangingStock() const { return FMain.ChangingStock(); }
  // Before a new design replaces the open one: a modified design is offered
  // for saving; false when the user cancels, and the design stays.
  bool CloseForNewDesign();
  // The stock the settings name goes on a first page without a stock.
  void ApplyDefaultStock();
  // The catalogue's stock of the names Page's stock has, shown on the stock
  // page and as a page takes it; none, the user told why where there is a
  // cause, when the catalogue has none or the design cannot take it.
  std::optional<TKXStockChoice> CatalogueStockOf(const TKXPageModel& Page);
  // The commands, the strip and the recent stocks follow the stock shown on
  // the stock page, taken again by every page of a design just opened.
  void FollowStockTakenAgain();

private:
  void btnCancelClick();
  // The catalogue editor, shown by the access word on the stock page.
  void btnLabelEditClick();
  // Looks up the product code typed on the stock page and positions the page
  // on the stock the user confirms.
  void btnCodeSearchClick();
  // The page of number PageNo starts on the stock shown on the stock page,
  // with nothing to take back, or on none when the stock page shows none.
  void StartOnShownStock(int PageNo);
  // The page of number PageNo starts on the stock the settings name, or on
  // none where the catalogue or the stock page has none.
  void StartOnDefaultStock(int PageNo);
  // The stock page's stock, as a page takes it.
  TKXStockChoice ChosenStock(const TKXSheetInfo& Stock, bool FirstMixedShape) const;
  // The stock shown on the stock page, from its preview, as a page takes
  // it with its first mixed shape; none when the stock page shows none.
  std::optional<TKXStockChoice> ShownStock() const;
  // The user is told of a stock the pages could not take, else the commands
  // follow the one they took.
  void FollowShownStock(const QString& Error);
  // Tells the user a stock a page could not take, else shows its nominal
  // size; whether it was taken.
  bool StockTaken(const QString& Error);
  // The stock page's stock goes to every page of the document.
  void TakeChosenStockOnEveryPage();
  void ApplyStockToEveryPage();
  // The data and file commands and the strip follow a stock on every page.
  void FollowStockOnEveryPage();
  // The stock page goes, the stock among the recent ones, with its note where it has one.
  void FollowConfirmedStock();
  // Whether the stock page's stock may go on the design; the user is told why not.
  bool ShownStockUsable() const;
  // Names the document "New Design.kvz" and shows page Index's stock in its strip.
  void BeginNewDesign(int Index);
  // The file commands, the strip and the data commands follow a new design
  // shown at page Index.
  void FollowNewDesign(int Index);

  // The main window, as far as these commands see it.
  TKXStockCommandsHost& FMain;
  TMainControls& FControls;
  // The page the stock page was opened for.
  int FStockPage = 0;
};
