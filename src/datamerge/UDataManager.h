#pragma once

#include "common/KXFieldList.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXDataGridView.h"
#include "datamerge/KXWorkbookGroups.h"
#include "platform/db/DbDataset.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTableView;
class QTableWidget;
class QWidget;
class TKXNavBarItem;
class TKXPPreview;
class TKXReportPage;
class TfrmDataManagerDialog;
class TfrmDataPreview;
class TKXShellServices;
class TfrmDM;

// The data manager: creates data files, opens SQLite, Access and workbook data
// files, shows a tab per group and edits records, groups, fields and repeat
// counts. Every name that reaches a statement is quoted, every value bound.
class TfrmDataManager : public QDialog {
  Q_OBJECT
public:
  TfrmDataManager(TfrmDM& DataModule, TKXShellServices& Host, QWidget* Parent = nullptr);
  ~TfrmDataManager() override;

  // Window and pages.
  void ChangePage(int No, const QString& Parmam = QString(), const QString& TableName = QString());
  void biDataCreateClick(QAction* Item);
  void biLabelDesignClick();
  void biDataCloseClick();

  // Creating data files.
  void rbExTableClick(int Item);
  void btnEasyCreateSaveClick();
  void dlbSampleTable1_2Click();
  void btnOneAdd1_2Click(QPushButton* Button);
  void btnRenFieldName1_2Click();
  void btnNext1_2Click();
  void btnCreateDB1_2Click();
  QString UniqueNewFieldName(const QString& Name) const;
  void UpdateCreateButtons();

  // Opening and showing data.
  bool OpenDataFile(const QString& File, const QString& Group);
  void DBConnectAndDisp(const QString& Ver);
  void dgMemberActiveTabChanged(int Index);
  void lstGroupName1_3Click();
  void SaveWorkbook();
  void SetCurrentDataFile(const QString& File, bool Clear);
  void ListRecentDataFiles();
  void AddRecentDataFile(const QString& File);
  void btnSelectOpen1_4Click();
  void btnSelectDelete1_4Click();
  void btnAllDelete1_4Click();

  // Groups, fields and repeat counts.
  void btnGroupAdd1_3Click(QPushButton* Button);
  void lstAllFields1_3Click();
  void txtFieldName1_3PropertiesChange();
  void btnFieldAdd1_3Click();
  void btnFieldDelete1_3Click();
  void chkRepeatBox1_3Click();
  void UpdateFieldAddButton();
  QString NextImageFieldNumber() const;

  // Find, replace and batch formatting.
  void chkChange1_3Click();
  void btnSearchReplaceClick(QPushButton* Button);
  void btnAllChangeWord1_3Click();
  void btnBatchApply1_3Click();

  // Grid editing.
  void btnDataAdd1_3Click(QPushButton* Button);
  void btnDataSortClear1_3Click();
  void GridSortDataSet(const QString& FieldName, const QString& Order);
  void ImageFieldBtnClick(const QModelIndex& Cell);
  void dgMemberCellClick(const QModelIndex& Index);

  // Postal codes: the search's hand-over into the focused cell, the old-to-new
  // code conversion and the automatic codes written into "우편번호".
  void biSearchPostClick();
  void biTransZipClick();
  void biPostNoAutoClick();
  void WriteAutomaticPostalCodes(const QStringList& Codes);

  // Save as Excel and compaction.
  void SaveAsExcel(const QString& FileName);
  void CompactDataFile(const QString& FileName);

  // The data-list report: the shown group's records drawn into Preview under
  // the progress window; false when the drawing failed or was stopped.
  bool DrawReport(TKXPPreview& Preview, bool isSinglePage);
  void btnPreview3_4Click();
  // Shows the report preview; tests drive it instead.
  std::function<void(TfrmDataPreview& Preview)> ShowDataPreview;

  // What the window leaves for the design page after closing.
  TDbDataset* Dataset() const { return FDataset.get(); }
  // Takes the shown group's records over, so they outlive the window.
  std::unique_ptr<TDbDataset> TakeDataset();
  QString SelectedGroup() const;
  QStringList FieldList() const;
  bool HasOpenData() const { return !mstrCurrentMDBFile.isEmpty(); }

  // File choices; tests answer them instead of a dialog.
  std::function<QString(const QString& Title, const QString& Filter, const QString& Folder)> AskOpenFileName;
  std::function<QString(const QString& Title, const QString& Filter, const QString& Folder, QString& ChosenFilter)>
      AskSaveFileName;
  std::function<QString(const QString& Folder)> AskFolder;
  std::function<QString(const QString& Title, const QString& Filter)> AskImageFile;
  // Shows the group prompt; true when it was confirmed.
  std::function<bool(TfrmDataManagerDialog& Prompt)> RunPrompt;

  bool mbShown = false;
  bool isXLSOpen = false;
  bool isQuorvelMDB = false;
  bool isDelView = false;
  bool ISCurrMDB = false;
  bool mbLabelDesign = false;
  bool mbFindRepFlag = false;
  int mnFindWord = 0;
  int mnFindWordCnt = 0;
  int mnFindRepWord = 0;
  int mnGroupID = -1;
  QString mstrCurrentMDBFile;
  QString mstrCurrentTableName;
  QString mstrSortFieldName;
  QString mstrSortOrder;
  QString mstrCaption;
  QString mstrFieldSizeBak;
  int mnCurrentCellIndex = -1;
  TKXFieldList CreateNewTable;

  // Components named as the window's design names them.
  QStackedWidget* pgControl;
  QWidget *tbData1_1, *tbData1_2, *tbData1_3, *tbData1_4;
  TKXReportPage* tbData1_5;
  QStatusBar* stBar;
  QLabel* stBarPanel0;
  QPushButton *btnLabelDesign, *btnDataOpen;
  TKXNavBarItem *biEasyDataCreate, *biDataCreate, *biOpenData, *biRecentFileOpen, *biSaveToXLS, *biFileCompact,
      *biPrintList, *biDataClose, *biLabelDesign;
  // Hidden entries: nothing in the window shows them.
  TKXNavBarItem *biSearchPost, *biTransZip, *biPostNoAuto;
  QPushButton* btnZipCodeSearch;
  // Easy data.
  QComboBox* rbExTable;
  QLineEdit* beSavePath1_1;
  QPushButton* btnEasyCreateSave;
  QTableWidget* sbXLS;
  // Data creation.
  QListWidget *dlbSampleTable1_2, *dlbSampleField1_2, *lstNewTable1_2;
  QPushButton *btnOneAdd1_2, *btnAllAdd1_2, *btnOneDelete1_2, *btnAllDelete1_2, *btnUserAdd1_2, *btnUserDelete1_2;
  QLineEdit *txtFieldName1_2, *txtRealfieldName1_2, *txtGroupName1_2, *beDBSavePath1_2, *txtDBFileName1_2;
  QComboBox* cbFieldType1_2;
  QSpinBox* seFieldSize1_2;
  QPushButton *btnRenFieldName1_2, *btnNext1_2, *btnCreateDB1_2;
  // Data editing.
  QTabBar* dgMemberTabs;
  TKXDataGridView* dgMember;
  TKXDataGridModel* dsMember;
  QListWidget *lstGroupName1_3, *lstAllFields1_3;
  QPushButton *btnGroupAdd1_3, *btnGroupDelete1_3, *btnGroupCopy1_3, *btnGroupMove1_3;
  QLineEdit* txtFieldName1_3;
  QComboBox* cbFieldType1_3;
  QSpinBox* seFieldSize1_3;
  QCheckBox* chkRepeatBox1_3;
  QPushButton *btnFieldAdd1_3, *btnFieldDelete1_3;
  QPushButton *btnDataAdd1_3, *btnDataDel_3, *btnDataFirst_3, *btnDataPrev1_3, *btnDataNext1_3, *btnDataLast1_3,
      *btnDataSortClear1_3;
  // Find and replace.
  QComboBox* cbFieldNames1_3;
  QRadioButton *chkBatchApply1_3, *chkFind1_3, *chkChange1_3;
  QLabel *lbFind, *lbContent, *lbChangeWord1_3;
  QComboBox* cbForm;
  QPushButton *btnBatchApply1_3, *btnSearchData1_3, *btnChangeWord1_3, *btnAllChangeWord1_3;
  QLineEdit *txtSearchWord1_3, *txtChangeWord1_3;
  // Recent data files.
  QTableWidget* dgRecent;
  QPushButton *btnSelectOpen1_4, *btnSelectDelete1_4, *btnAllDelete1_4;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  void BuildWindow();
  QWidget* BuildNavigation();
  QWidget* BuildEasyDataPage();
  QWidget* BuildCreatePage();
  QWidget* BuildEditPage();
  QWidget* BuildFindBox();
  QWidget* BuildRecentPage();
  void ConnectCommands();

  TDbConnection& DataConnection();
  void ShowGroup(const QString& Group);
  void ShowAddressGroup(int GroupId);
  void RebuildColumns();
  void FillFieldList(const QString& Group);
  void SelectGroupInList(const QString& Group);
  void ResetSearch();
  int FocusedRow() const;
  void FocusRow(int Row, int Column = -1);
  void CloseData();
  void ReportError(const QString& Message);
  bool CheckFieldTypeFor(QPushButton* Button, const QString& FieldName);
  bool FindNextMatch(bool Replacing);
  QList<TDbBookmark> RowsWhere(int Column, const std::function<bool(const QString& Text)>& Matches);
  bool WriteText(TDbBookmark Record, int Column, const QString& Text);
  // Writes Text into a cell of the shown records when its field takes it.
  bool WriteCell(int Row, int Column, const QString& Text);
  void RefuseValue(const QString& FieldName, TFieldType Type);
  bool FormCloseQuery();
  bool EnsureGroupTableExists(const QString& Group);
  void ConvertedToDataFile(const QString& File);
  void AddressGroupCommand(QPushButton* Button);
  void ChangeColumns(const QString& Group,
                     const std::function<void(TDbConnection& Data, const QString& Table)>& Change);

  TfrmDM& FDM;
  TKXShellServices& FHost;
  TKXWorkbookGroups FWorkbook;
  std::unique_ptr<TDbDataset> FDataset;
  // GROUP_SERIAL_NUM and GROUP_NAME of each address-book group, in tab order.
  std::vector<std::pair<int, QString>> FAddressGroups;
  QString FRecentPathOfRow;
  // The rows typed for easy data are all in the file saved last, so that
  // "Close data" may empty them; rows typed since are kept.
  bool FEasyRowsSaved = false;
};
