#pragma once

#include <QObject>
#include <QString>

class QAction;
class TfrmDataManager;
class TfrmMain;
class TKXDesigner;
enum class TKXFieldMatch;
struct TMainControls;

// The data commands: the data manager, the data wizard and the postal-code
// search link records to the page; the record buttons walk them, and a page
// read from a file opens its linked data again.
class TKXDataCommands : public QObject {
  Q_OBJECT
public:
  TKXDataCommands(TfrmMain& Main, TMainControls& Controls);

  // The data wizard: links a data file's table to the page with the fields placed on it.
  void btnDataWizardClick();
  // A page read from a file opens its linked data again; a missing data file
  // is reported and may be chosen anew, the design staying either way.
  void KXDesignerAfterLoadFromFile(TKXDesigner* Sender);
  // Data, Close: the records are unlinked, their grid and counter put away.
  void lbtnDataCloseClick();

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
  bool ReopenLinkedData(const TKXDesigner& Page);
  void ShowLinkedRecords();

  TfrmMain& FMain;
  TMainControls& FControls;
  // The data file the wizard last linked.
  QString FWizardFile;
};
