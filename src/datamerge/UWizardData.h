#pragma once

#include "platform/db/DbConnection.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class TDbDataset;
class TfrmDM;
class TKXDataGridModel;
class TKXDesigner;
class TKXFieldPlacing;

// The data wizard: the user picks a data file and one of its tables or
// worksheets and sees its rows (page 0), then places the fields he wants as
// merge-field texts on a copy of the label (page 1). "Apply" hands the table
// to the main window as its records and the placed fields to its page.
class TfrmWizardData : public QDialog {
  Q_OBJECT
public:
  // MainPage is the page "Apply" writes into; its stock is the wizard's.
  TfrmWizardData(TfrmDM& DataModule, TKXDesigner& MainPage, QWidget* Owner);
  ~TfrmWizardData() override;

  QStackedWidget* pgWizard;
  QLineEdit* edFileName;
  QToolButton* edFileNameButton;
  QListWidget* lstTable;
  QTableView* dbgList;
  TKXFieldPlacing* Placing;
  QPushButton* btnPrev;
  QPushButton* btnNext;
  QPushButton* btnOk;

  // Links the chosen table (a worksheet as "[Sheet$]") of File as the main
  // window's records; false, with the reason shown, keeps the wizard open
  // and the design as it was. Told ClearDesign when the user chose to start
  // the page afresh. The main window then takes the placed fields.
  std::function<bool(const QString& File, const QString& TableName, bool ClearDesign)> ApplyToMain;

  void ConnectDataFile();
  void edFileNamePropertiesButtonClick();
  // Takes File, typed or chosen: a workbook through its working copy.
  void UseFile(const QString& File);
  // The table or worksheet names the file offers, as listed.
  QStringList ListTables();
  void lstTableClick();
  void ShowPage(int Page);
  void btnOkClick();
  // The merge table name of the chosen entry.
  QString ChosenTableName() const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void CopyStockToSurface();
  bool IsWorkbook() const;
  // The table of the file that holds the listed Entry.
  QString SourceTable(const QString& Entry) const;
  // A workbook is worked on through its copy beside it; false when it
  // cannot be read or written.
  bool UseWorkingCopy();
  // Postal codes of Sheet that lost their leading zero get it back in the
  // working copy, which the merge then reads; an original is never written.
  void RepairPostalCodesOfCopy(const QString& Sheet);
  void BuildFieldList();
  void CloseTable();

  TfrmDM& FDM;
  TKXDesigner& FMainPage;
  TDbConnection ac;
  std::unique_ptr<TDbDataset> tbFrom;
  TKXDataGridModel* DataSource1;
  QString mstrEXT;
  bool FShown = false;
};
