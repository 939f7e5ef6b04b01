#pragma once

#include "common/KXFieldList.h"
#include "common/UpdateCheck.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TKXShellServices;

// The data module: the connections to the catalogue database and to the
// user's data file, the datasets on them, and the opening, creation and
// rewriting of data files.
class TfrmDM {
public:
  explicit TfrmDM(TKXShellServices* Host = nullptr);
  ~TfrmDM();
  TfrmDM(const TfrmDM&) = delete;
  TfrmDM& operator=(const TfrmDM&) = delete;

  void SetHost(TKXShellServices* Host) { FHost = Host; }
  // The folder the catalogue is looked for in last (the program's folder).
  void SetProgramFolder(const QString& Folder) { FProgramFolder = Folder; }
  const QString& ProgramFolder() const { return FProgramFolder; }
  // Asked to end the program when the catalogue cannot be opened.
  std::function<void()> OnTerminate;

  void DataModuleCreate();
  void DataModuleDestroy();
  // Where the catalogue is looked for, in order.
  QStringList CatalogueCandidates() const;

  bool OpenADOConnection(TDbConnection& ac, const QString& fn);
  bool GetDBMode();
  bool isOldAddressDB(TDbConnection& ac, const QString& fn);
  void OpenDataDB(const QString& fn);
  void OpenDataDBEtc(const QString& fn);
  void OpenAddressDB(const QString&) {}
  void NewAddressDB(const QString&) {}
  void ExecDBCommand(TDbConnection& ac, const QString& cmd);
  QString GetAboutItem(const QString& item);
  void CreateRecentDataTable();
  // Where the update check looks, with the key it trusts.
  TUpdateLocations UpdateLocations() const;
  // Whether an update is due; the check only reads.
  TUpdateCheckResult UpdateChkeck();
  // The password the help-video request would send (a setting).
  static QString HelpVideoPassword();

  // Data files.
  bool CreateEmptyDB(const QString& fn);
  bool NewDataDB(const QString& fn, const TKXFieldList& fl, const QString& Table);
  bool NewDataDB(const QString& fn, const TKXFieldList& fl);
  bool NewSimpleDataDB(const QString& fn, const TKXFieldList& fl);
  void CreateDefaultAddressDB(TDbConnection& ac);
  QString GetCreateTableSQL(const QString& tn);
  void CreateConvertDB(TDbConnection& FromAc, TDbConnection& ac);
  QString GetConnectionToSQL(TDbConnection& ac);
  bool ModifyDB(const TKXFieldList& flAdd, const TKXFieldList& flDrop);
  // Prepares a data file's copy for a package. Works on AstrTableName, the
  // table the design merges, or on the file's first table when it holds none
  // of that name.
  void SaveModifyMDB(const QString& AstrMode, const QString& AstrDBFile, const QStringList& AslFieldList,
                     bool AbisSelData, const QString& AstrTableName = QString());
  // Turns absolute picture paths of the named fields into drive-relative
  // ones. An .xlsx workbook is rewritten in place; an .xls workbook, which is
  // only read, is written as an .xlsx workbook beside it (the user is told).
  // Answers the workbook written, or the empty text when nothing changed.
  QString SaveModifyExcel(const QString& AstrDBFile, const QStringList& AslFieldList);

  TDbConnection connQuorvel;
  TDbConnection connData1;
  TDbConnection connData2;

  TDbDataset tbTA210{&connQuorvel};
  TDbDataset tbTA220{&connQuorvel};
  TDbDataset tbAbout{&connQuorvel};
  TDbDataset Q{&connQuorvel};
  TDbDataset qrTA310_2{&connQuorvel};
  TDbDataset qrTA320_2{&connQuorvel};
  TDbDataset qrTA340{&connQuorvel};
  TDbDataset qrZipCode{&connQuorvel};
  TDbDataset qrZipCode2{&connQuorvel};
  TDbDataset qrTA400{&connQuorvel};
  TDbDataset qrTA401{&connQuorvel};

  TDbDataset tbGroup{&connData1};
  TDbDataset tbMember{&connData1};
  TDbDataset tbDummy{&connData1};
  TDbDataset tbQryMember{&connData1};

  std::unique_ptr<TKXFieldList> NewTable;

  // Event handlers.
  void dsGroupDataChange();
  void tbMemberNewRecord(TDbDataset& DataSet);
  bool tbMemberBeforeDelete();
  bool tbGroupBeforeDelete();
  void tbQryMemberNewRecord();
  void dsTA310_2DataChange();
  void dsTA320_2DataChange();
  void qrZipCodeCalcFields();

private:
  void SetUpDatasets();
  void OpenDataDBWith(const QString& fn, bool Etc);
  bool ConvertToAddressDB(const QString& fn, const QString& SaveTitle, int SameFileMessage);
  void CopyRecords(TDbConnection& From, TDbConnection& To);
  void AfterDataOpened(const QString& fn, bool Etc);
  QWidget* MainWindow() const;
  void RecordNewDataFile(const QString& fn, bool CopyIndexFields);
  void CreateAddressTables(TDbConnection& ac, const QString& MemberColumns);

  TKXShellServices* FHost = nullptr;
  QString FProgramFolder;
};

// The data module of the running program, created before the main window.
extern TfrmDM* frmDM;
