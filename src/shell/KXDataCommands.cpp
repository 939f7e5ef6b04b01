#include "shell/KXDataCommands.h"

#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXFieldCheck.h"
#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/UDataManagerDialog.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "datamerge/uZipCode.h"
#include "designer/KXDPvLabel.h"
#include "designer/KXDesigner.h"
#include "platform/FileChooser.h"
#include "platform/db/DbError.h"
#include "shell/KXDesignDocument.h"
#include "shell/KXMergeSet.h"
#include "shell/KXStockCommands.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

TKXDataCommands::TKXDataCommands(TKXDataCommandsHost& Host, TMainControls& Controls)
    : QObject(Host.Window()), FHost(Host), FControls(Controls)
{
  connect(FControls.lbtnDataManager, &QAction::triggered, this, &TKXDataCommands::lbtnDataManagerClick);
  connect(FControls.lbtnDataWizard, &QAction::triggered, this, &TKXDataCommands::btnDataWizardClick);
  if (QAction* postZip = FHost.Action(QStringLiteral("lbtnDataPostZip")))
    connect(postZip, &QAction::triggered, this, &TKXDataCommands::lbtnDataPostZipClick);
  if (QAction* close = FHost.Action(QStringLiteral("lbtnDataClose")))
    connect(close, &QAction::triggered, this, &TKXDataCommands::lbtnDataCloseClick);
  for (const char* name : {"lbtnDataFirst", "lbtnDataPre", "lbtnDataNext", "lbtnDataLast", "lbtnDataSearch"})
    if (QAction* command = FHost.Action(QLatin1String(name)))
      connect(command, &QAction::triggered, this, [this, command] { lbtnDataNextClick(command); });
}

bool TKXDataCommands::DataWindowsRefused()
{
  if (FHost.PageTabCount() > 1) {
    ShowCatalogMessage(75, FHost.Window());
    return true;
  }
  if (const TKXDesigner* page = FHost.CurrentDesigner()) {
    const TKXSheetInfo& stock = page->Page().Stock().SheetInfo;
    const int labels = stock.MixLBLCnt >= 1 ? stock.MixLBLCnt : stock.LabelRows * stock.LabelCols;
    int withContent = 0;
    for (int label = 0; label <= labels && label < static_cast<int>(page->Page().Labels.size()); ++label)
      withContent += page->Page().Labels[static_cast<size_t>(label)] ? 1 : 0;
    if (withContent >= 2) {
      ShowCatalogMessage(76, FHost.Window());
      return true;
    }
  }
  return false;
}

void TKXDataCommands::lbtnDataPostZipClick()
{
  if (!frmDM)
    return;
  TfrmZipCode ZipCode(*frmDM, FHost.Window());
  if (FHost.MainSettings().mnDefaultFontSize > 0)
    SetFormFont(&ZipCode, FHost.MainSettings().mstrDefaultFont, FHost.MainSettings().mnDefaultFontSize);
  ZipCode.exec();
}

void TKXDataCommands::lbtnDataManagerClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  FHost.Document().DataLink().mnDataFormExitState = 0;
  TfrmDataManager manager(*frmDM, FHost.ShellServices(), FHost.Window());
  ApplyEnglishCaptions(&manager);
  if (FHost.MergeSet().Active()) {
    manager.ISCurrMDB = true;
    manager.mstrSortFieldName = FHost.SortFieldName();
    manager.mstrSortOrder = FHost.SortOrder();
    manager.mstrCurrentTableName = FHost.Document().DataTableName();
    manager.ChangePage(3, FHost.Document().DataLink().mstrCurrentMDBFile, FHost.Document().DataTableName());
  }
  // A cancelled field placement goes back to the data manager.
  for (;;) {
    FHost.PresentDataManager(manager);
    if (FHost.Document().DataLink().mnDataFormExitState != 1 || !manager.HasOpenData()) {
      if (!manager.HasOpenData() && FHost.MergeSet().Active())
        lbtnDataCloseClick();
      return;
    }
    TKXDesigner* page = FHost.CurrentDesigner();
    const TKXFieldMatch match = page != nullptr && !page->Page().DataLink().UsedDB && !manager.SelectedGroup().isEmpty()
                                    ? CheckPageFields(*page, manager.FieldList())
                                    : TKXFieldMatch::AllFound;
    if (match == TKXFieldMatch::AllFound) {
      HandOverData(manager);
      return;
    }
    if (PlaceFieldsAndHandOver(manager, *page, match))
      return;
  }
}

bool TKXDataCommands::PlaceFieldsAndHandOver(TfrmDataManager& Manager, TKXDesigner& Page, TKXFieldMatch Match)
{
  FHost.Document().DataLink().mnDataFormExitState = 0;
  TfrmSetFieldPos placement(Page, FHost.Window());
  ApplyEnglishCaptions(&placement);
  QStringList fields = Manager.FieldList();
  fields.removeAll(QStringLiteral("SelectRow"));
  placement.Prepare(fields, Manager.SelectedGroup(), Match, Manager.isXLSOpen);
  placement.ApplyToMain = [this, &Manager, &Page, &placement](bool ClearDesign) {
    FHost.Document().DataLink().mnDataFormExitState = 1;
    HandOverData(Manager);
    if (!FHost.MergeSet().Active())
      return false;
    if (ClearDesign) {
      Page.DeleteAll();
      FHost.Document().SetFileName({});
    }
    FHost.DispCurrentDesingfile();
    placement.Placing->CopyToPage(Page);
    FHost.FileNewFromWizard(1);
    Page.SetModified(true);
    return true;
  };
  return FHost.PresentFieldPlacement(placement);
}

// The chosen group becomes the merge set; the manager's own records and
// connection are left behind, so nothing merged dies with the window.
void TKXDataCommands::HandOverData(TfrmDataManager& Manager)
{
  const QString file = Manager.mstrCurrentMDBFile;
  const QString group = Manager.SelectedGroup();
  const bool addressBook = Manager.isQuorvelMDB;
  const bool workbook = Manager.isXLSOpen;
  const int groupId = Manager.mnGroupID;
  FHost.SetRecordSort(Manager.mstrSortFieldName, Manager.mstrSortOrder);
  Manager.biDataCloseClick();
  FHost.Document().DataLink().mnDataFormExitState = 1;
  if (group.isEmpty() || !frmDM->OpenADOConnection(frmDM->connData1, file)) {
    lbtnDataCloseClick();
    return;
  }
  FHost.Document().DataLink().mstrCurrentMDBFile = file;
  FHost.Document().DataLink().mstrDataMode = QStringLiteral("DM_DATA");
  if (addressBook) {
    FHost.OpenActiveMember(2, groupId, QStringLiteral("GROUP_SERIAL_NUM"), QString());
    FHost.Document().DataLink().mnCurrentSelectMode = 2;
    FHost.Document().DataLink().mstrCurrentIndexField = QStringLiteral("GROUP_SERIAL_NUM");
    FHost.Document().SetDataTableName(group);
  } else {
    FHost.OpenActiveMember(workbook ? QStringLiteral("[") + group + QStringLiteral("$]") : group);
  }
  if (!FHost.MergeSet().Active()) {
    lbtnDataCloseClick();
    return;
  }
  FHost.MergeSet().FieldStatusSet(FHost.MergeSet().HasTickedRecord(), true);
  FHost.MergeSet().SetSort(FHost.SortFieldName(), FHost.SortOrder());
  // The page carries the link from now on, so a save stores it and an open reopens it.
  if (TKXDesigner* page = FHost.CurrentDesigner()) {
    FHost.Document().CopyDataLinkTo(page->Page(), true);
    page->Page().DataLink().CurrentGroupID = groupId;
    page->Page().DataLink().UsedDB = true;
    page->SetModified(true);
  }
  ShowLinkedRecords();
}

void TKXDataCommands::btnDataWizardClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  // Without a design, or on the page of a first start that has no stock yet,
  // the wizard starts one on the chosen stock; from the stock page the chosen
  // stock is applied to the current design.
  const bool newDesign =
      FHost.CurrentDesigner() == nullptr || !FHost.CurrentPageInUse() || !FHost.CurrentDesigner()->Sheet().Visible();
  if (newDesign) {
    FHost.StockCommands().ApplyStockAsNewDesign();
  } else if (FHost.BackstageVisible()) {
    FHost.StockCommands().SetSheetToDesign(FHost.CurrentDesigner());
    FHost.KXDesignerRefreshApply(FHost.CurrentPageNo());
  }
  TKXDesigner* page = FHost.CurrentDesigner();
  if (page == nullptr || !page->Sheet().Visible())
    return;
  TfrmWizardData wizard(*frmDM, *page, FHost.Window());
  ApplyEnglishCaptions(&wizard);
  wizard.edFileName->setText(FWizardFile);
  wizard.ApplyToMain = [this, &wizard, page](const QString& File, const QString& TableName, bool ClearDesign) {
    if (!LinkWizardData(File, TableName))
      return false;
    if (ClearDesign)
      page->DeleteAll();
    FHost.Document().SetFileName({});
    FHost.DispCurrentDesingfile();
    wizard.Placing->CopyToPage(*page);
    FHost.FileNewFromWizard(1);
    FHost.Document().DataLink().mnCurrentSelectMode = 2;
    FHost.Document().DataLink().mstrCurrentIndexField.clear();
    FHost.Document().CopyDataLinkTo(page->Page(), true);
    page->Page().DataLink().UsedDB = true;
    page->SetModified(true);
    return true;
  };
  if (wizard.exec() == QDialog::Accepted) {
    FHost.HideBackstage();
    FWizardFile = wizard.edFileName->text();
    ShowLinkedRecords();
  } else if (newDesign) {
    page->SetModified(true);
    FHost.SetFileMenuEnabled();
  }
  FHost.SetDataBtnEnabled();
}

bool TKXDataCommands::LinkWizardData(const QString& File, const QString& TableName)
{
  if (!frmDM->OpenADOConnection(frmDM->connData1, File))
    return false;
  FHost.OpenActiveMember(TableName);
  if (!FHost.MergeSet().Active()) {
    lbtnDataCloseClick();
    return false;
  }
  FHost.Document().DataLink().mstrCurrentMDBFile = File;
  FHost.Document().DataLink().mstrDataMode = QStringLiteral("DM_DATA");
  return true;
}

void TKXDataCommands::ShowLinkedRecords()
{
  FHost.DataPanel()->show();
  if (FControls.lbtnViewData)
    FControls.lbtnViewData->setChecked(true);
  FHost.dsActiveMemberDataChange();
  FHost.SetDataBtnEnabled();
}

void TKXDataCommands::KXDesignerAfterLoadFromFile(TKXDesigner* Sender)
{
  if (Sender == nullptr || Sender->Page().DataLink().CurrentMDBFile.isEmpty())
    return;
  // The user declined to look for this load's data file already.
  if (FDataFileDeclined) {
    FDataFileDeclined = false;
    return;
  }
  if (const QString Unpacked = FHost.UnpackedDataFile(Sender->Page().DataLink().CurrentMDBFile); !Unpacked.isEmpty())
    Sender->Page().DataLink().CurrentMDBFile = Unpacked;
  else if (!FHost.Document().DataLink().mstrCurrentMDBFile.isEmpty())
    Sender->Page().DataLink().CurrentMDBFile = FHost.Document().DataLink().mstrCurrentMDBFile;
  bool chosenAgain = false;
  if (!QFileInfo::exists(Sender->Page().DataLink().CurrentMDBFile)) {
    const QString missing = Sender->Page().DataLink().CurrentMDBFile;
    ShowCatalogMessage(2, FHost.Window(), QFileInfo(missing).fileName() + QLatin1Char(';') + missing);
    const bool addressBook = Sender->Page().DataLink().CurrentDataMode == QLatin1String("DM_ADDRESS");
    const std::optional<TFileChoice> choice =
        FileChooser().Choose({.Owner = FHost.Window(),
                              .Title = QStringLiteral("Open"),
                              .Filter = addressBook ? QStringLiteral("Vanta Mark Data Files(*.sqlite)|*.sqlite")
                                                    : QStringLiteral("Data File|*.sqlite;*.mdb;*.xls;*.xlsx;*.accdb"),
                              .Folder = FHost.MainSettings().KXDataDir});
    if (!choice || !QFileInfo::exists(choice->FileName)) {
      FDataFileDeclined = true;
      return;
    }
    Sender->Page().DataLink().CurrentMDBFile = choice->FileName;
    chosenAgain = true;
  }
  FHost.Document().DataLink().mstrDataMode = Sender->Page().DataLink().CurrentDataMode;
  FHost.Document().DataLink().mstrCurrentMDBFile = Sender->Page().DataLink().CurrentMDBFile;
  FHost.Document().DataLink().mnCurrentSelectMode = Sender->Page().DataLink().CurrentSelectMode;
  FHost.Document().DataLink().mstrCurrentIndexField = Sender->Page().DataLink().CurrentIndexField;
  if (ReopenLinkedData(*Sender)) {
    Sender->Page().DataLink().UsedDB = true;
    ShowLinkedRecords();
  } else {
    lbtnDataCloseClick();
  }
  Sender->SetModified(chosenAgain);
}

bool TKXDataCommands::ReopenLinkedData(const TKXDesigner& Page)
{
  if (frmDM == nullptr)
    return false;
  const QString file = Page.Page().DataLink().CurrentMDBFile;
  if (Page.Page().isOldKvnFile && Page.Page().DataLink().CurrentDataMode != QLatin1String("DM_ADDRESS")) {
    frmDM->OpenDataDB(file);
    return FHost.MergeSet().Active();
  }
  if (!frmDM->OpenADOConnection(frmDM->connData1, file))
    return false;
  QStringList tables;
  try {
    tables = frmDM->connData1.GetTableNames();
  } catch (const EDatabaseError& error) {
    ErrorBox(error.Message());
    return false;
  }
  if (tables.contains(QStringLiteral("MEMBER")) && tables.contains(QStringLiteral("GROUP_GB")))
    FHost.OpenActiveMember(Page.Page().DataLink().CurrentSelectMode, Page.Page().DataLink().CurrentGroupID,
                           Page.Page().DataLink().CurrentIndexField, QString());
  else
    FHost.OpenActiveMember(Page.Page().DataLink().CurrentTableName);
  return FHost.MergeSet().Active();
}

void TKXDataCommands::lbtnDataCloseClick()
{
  if (TKXDesigner* page = FHost.CurrentDesigner())
    page->Page().DataLink().UsedDB = false;
  FHost.MergeSet().Close();
  FHost.Document().DataLink().mstrCurrentMDBFile.clear();
  FHost.Document().DataLink().mnDataFormExitState = 0;
  FHost.Document().SetDataTableName({});
  FHost.DataPanel()->hide();
  FControls.lbtnViewData->setChecked(false);
  FHost.DataCounter()->hide();
  FHost.SetEnabledWhenDifferent(FControls.btnCopyPage, true);
  FHost.SetEnabledWhenDifferent(FControls.btnPastePage, true);
  FHost.SetDataBtnEnabled();
  // The stock may be changed again now that no data is linked.
  if (TKXPvLabel* preview = FHost.CurrentPrvLabel())
    FHost.KXPrvLabelAfterLabelChange(preview, 0);
}

void TKXDataCommands::lbtnDataNextClick(QAction* Sender)
{
  if (!FHost.MergeSet().Active())
    return;
  const QString name = Sender->objectName();
  const int records = FHost.MergeSet().dsActiveMember->RecordCount();
  if (name == QLatin1String("lbtnDataFirst")) {
    FHost.MergeSet().FocusRecord(0);
    FHost.MergeSet().mnDataFindWord = 0;
  } else if (name == QLatin1String("lbtnDataPre")) {
    FHost.MergeSet().FocusRecord(FHost.MergeSet().FocusedRecord() - 1);
    FHost.MergeSet().mnDataFindWord = FHost.MergeSet().FocusedRecord();
  } else if (name == QLatin1String("lbtnDataNext")) {
    FHost.MergeSet().FocusRecord(FHost.MergeSet().FocusedRecord() + 1);
    FHost.MergeSet().mnDataFindWord = FHost.MergeSet().FocusedRecord();
  } else if (name == QLatin1String("lbtnDataLast")) {
    FHost.MergeSet().FocusRecord(records - 1);
    FHost.MergeSet().mnDataFindWord = records - 1;
  } else if (name == QLatin1String("lbtnDataSearch")) {
    static const QStringList hidden{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM", "IMPORTANDINDEX"};
    TfrmDataManagerDialog prompt(FHost.Window());
    prompt.ShowPage(TfrmDataManagerDialog::tsMainFind);
    for (int column = 0; column < FHost.MergeSet().dsActiveMember->columnCount(); ++column)
      if (!hidden.contains(FHost.MergeSet().dsActiveMember->FieldName(column)))
        prompt.cbFindField->addItem(FHost.MergeSet().dsActiveMember->FieldName(column));
    // A search without a hit says so and asks again, until one is found or the user stops.
    while (FHost.PresentSearchPrompt(prompt) && !prompt.txtFindContent->text().isEmpty() &&
           !FHost.MergeSet().Search(prompt.cbFindField->currentText(), prompt.txtFindContent->text()))
      ShowCatalogMessage(70, FHost.Window(), prompt.txtFindContent->text());
  }
  FHost.dsActiveMemberDataChange();
}
