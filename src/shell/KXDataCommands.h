#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>

class QAction;
class QDockWidget;
class QLabel;
class TfrmDataManager;
class TfrmDataManagerDialog;
class TfrmSetFieldPos;
class TKXDesignDocument;
class TKXPageModel;
class TKXMergeSet;
class TKXShellServices;
class TKXStockCommands;
enum class TKXFieldMatch;
struct TMainControls;

// What the data commands ask of the window: the document whose records they
// link, the merge set that holds them with its panel and counter, the data
// windows as the window shows them, and the stock commands for a design the
// wizard starts.
class TKXDataCommandsHost : public virtual TKXPageEditingHost {
public:
  virtual TKXDesignDocument& Document() = 0;
  virtual TKXShellServices& ShellServices() = 0;
  virtual TKXMergeSet& MergeSet() const = 0;
  virtual QDockWidget* DataPanel() const = 0;
  virtual QLabel* DataCounter() const = 0;
  virtual void OpenActiveMember(int Mode, int GroupID, const QString& ixField, const QString& ConnectStr) = 0;
  virtual void OpenActiveMember(const QString& TableName) = 0;
  // The sort the data manager last handed over with the records.
  virtual QString SortFieldName() const = 0;
  virtual QString SortOrder() const = 0;
  virtual void SetRecordSort(const QString& FieldName, const QString& Order) = 0;
  virtual void PresentDataManager(TfrmDataManager& Manager) = 0;
  virtual bool PresentFieldPlacement(TfrmSetFieldPos& Placement) = 0;
  virtual bool PresentSearchPrompt(TfrmDataManagerDialog& Prompt) = 0;
  virtual QAction* Action(const QString& Name) const = 0;
  virtual int PageTabCount() const = 0;
  virtual bool CurrentPageInUse() const = 0;
  virtual int CurrentPageNo() const = 0;
  virtual void KXDesignerRefreshApply(int nIdx) = 0;
  virtual void KXPrvLabelAfterLabelChange(TKXPvLabel* Sender, int LabelNo) = 0;
  virtual void FileNewFromWizard(int Gubun) = 0;
  virtual void dsActiveMemberDataChange() = 0;
  virtual void SetDataBtnEnabled() = 0;
  virtual bool BackstageVisible() const = 0;
  virtual void HideBackstage() = 0;
  // While a package is opened, the unpacked copy of LinkedFile; else the empty text.
  virtual QString UnpackedDataFile(const QString& LinkedFile) const = 0;
  virtual TKXStockCommands& StockCommands() = 0;
};

// The data commands: the data manager, the data wizard and the postal-code
// search link records to the page; the record buttons walk them, and a page
// read from a file opens its linked data again.
class TKXDataCommands : public QObject {
  Q_OBJECT
public:
  TKXDataCommands(TKXDataCommandsHost& Main, TMainControls& Controls);

  // The data wizard: links a data file's table to the page with the fields placed on it.
  void btnDataWizardClick();
  // A page read from a file opens its linked data again; a missing data file
  // is reported and may be chosen anew, the design staying either way.
  void RelinkReadPage(TKXPageModel& Page);
  // Data, Close: the records are unlinked, their grid and counter put away,
  // and the page holding them saves without a data file from now on.
  void lbtnDataCloseClick();
  // The next page read asks again for a data file that is not where it was.
  void ForgetDeclinedDataFile() { FDataFileDeclined = false; }

private:
  void lbtnDataManagerClick();
  void lbtnDataNextClick(QAction* Sender);
  // The postal-code search, hidden on the ribbon.
  void lbtnDataPostZipClick();
  void HandOverData(TfrmDataManager& Manager);
  // The user places the fields the page lacks and the records are linked;
  // false when he cancelled.
  bool PlaceFieldsAndHandOver(TfrmDataManager& Manager, TKXDesigner& Page, TKXFieldMatch Match);
  // Several pages, or several labels with content, keep the data windows shut (told).
  bool DataWindowsRefused();
  // Opens File's table as the merge set; false, with the reason shown, when it cannot.
  bool LinkWizardData(const QString& File, const QString& TableName);
  // Opens Page's data file on the data connection and its table or group as
  // the merge set; false, with the reason shown, when that fails.
  bool ReopenLinkedData(const TKXPageModel& Page);
  void SettleDataLink(bool RecordsWereOpen);
  // The records are put away as Data, Close does, but the page keeps the
  // link it stored: its list could not be reached, which the user did not choose.
  void CloseRecordsKeepingPageLink();
  void ShowLinkedRecords();

  // The main window, as far as these commands see it.
  TKXDataCommandsHost& FMain;
  TMainControls& FControls;
  // The data file the wizard last linked.
  QString FWizardFile;
  // The user declined to look for the data file of the page being read.
  bool FDataFileDeclined = false;
};
