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
#include "designer/KXDesigner.h"
#include "platform/FileChooser.h"
#include "platform/db/DbError.h"
#include "shell/KXMergeSet.h"
#include "shell/uMain.h"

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

void TfrmMain::WireDataCommands()
{
  FMergeSet = new TKXMergeSet(frmDM ? &frmDM->connData1 : nullptr, this);
  // Owned by the window, after its grid: the grid goes first when the window does.
  FMergeSet->setParent(this);
  FPageServices.DataSource = FMergeSet;
  FMergeSet->PackagedPictures = [this](const QString& Name) { return PackagedPictureFile(Name); };
  FDataPanel = new QDockWidget(this);
  FDataPanel->setObjectName(QStringLiteral("dpnData"));
  FDataPanel->setWidget(FMergeSet->dgActiveMemberView);
  FDataPanel->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  // The records stand under the design surface, between the side panels, so
  // showing them never makes the window taller than the side panels need.
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  addDockWidget(Qt::BottomDockWidgetArea, FDataPanel);
  FDataPanel->hide();
  FDataCounter = new QLabel(this);
  FDataCounter->setObjectName(QStringLiteral("stDataCounter"));
  statusBar()->addWidget(FDataCounter);
  FDataCounter->hide();

  ShowDataManager = [](TfrmDataManager& Manager) { Manager.exec(); };
  ShowFieldPlacement = [](TfrmSetFieldPos& Placement) { return Placement.exec() == QDialog::Accepted; };
  ShowSearchPrompt = [](TfrmDataManagerDialog& Prompt) { return Prompt.exec() == QDialog::Accepted; };
  connect(FControls.lbtnDataManager, &QAction::triggered, this, &TfrmMain::lbtnDataManagerClick);
  connect(FControls.lbtnDataWizard, &QAction::triggered, this, &TfrmMain::btnDataWizardClick);
  if (QAction* postZip = Action(QStringLiteral("lbtnDataPostZip")))
    connect(postZip, &QAction::triggered, this, &TfrmMain::lbtnDataPostZipClick);
  FDataPanel->installEventFilter(this);
  if (QAction* close = Action(QStringLiteral("lbtnDataClose")))
    connect(close, &QAction::triggered, this, &TfrmMain::lbtnDataCloseClick);
  for (const char* name : {"lbtnDataFirst", "lbtnDataPre", "lbtnDataNext", "lbtnDataLast", "lbtnDataSearch"})
    if (QAction* command = Action(QLatin1String(name)))
      connect(command, &QAction::triggered, this, [this, command] { lbtnDataNextClick(command); });
  connect(FMergeSet->dsActiveMember, &QAbstractItemModel::modelReset, this, &TfrmMain::dsActiveMemberDataChange);
  connect(FMergeSet->dgActiveMemberView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmMain::dsActiveMemberDataChange);
  SetDataBtnEnabled();
}

// A page of one plain stock may get data; once it has, the records can be
// walked and its stock stays as it is while the data is linked.
void TfrmMain::SetDataBtnEnabled()
{
  const TKXDesigner* page = CurrentDesigner();
  const bool stock =
      page && !page->Page().Stock().SheetInfo.LabelName.isEmpty() && page->Page().Stock().SheetInfo.MixLBLCnt <= 0;
  // A page whose data file could not be opened again is not linked.
  const bool linked = stock && page->Page().DataLink().UsedDB && FMergeSet && FMergeSet->Active();
  SetEnabledWhenDifferent({FControls.lbtnDataManager, FControls.lbtnDataWizard}, stock);
  for (const char* name :
       {"lbtnDataClose", "lbtnDataFirst", "lbtnDataPre", "lbtnDataNext", "lbtnDataLast", "lbtnDataSearch"})
    if (QAction* command = Action(QLatin1String(name)))
      SetEnabledWhenDifferent(command, linked);
  if (linked)
    SetEnabledLabelPaper(false);
  SetLoadFieldEnabled();
}

void TfrmMain::SetLoadFieldEnabled()
{
  SetEnabledWhenDifferent({FControls.btnData, FControls.lbtnData},
                          !mstrCurrentKVFFile.isEmpty() && FMergeSet && FMergeSet->Active());
}

bool TfrmMain::DataWindowsRefused()
{
  if (FPreviewTabs->count() > 1) {
    ShowCatalogMessage(75, this);
    return true;
  }
  if (const TKXDesigner* page = CurrentDesigner()) {
    const TKXSheetInfo& stock = page->Page().Stock().SheetInfo;
    const int labels = stock.MixLBLCnt >= 1 ? stock.MixLBLCnt : stock.LabelRows * stock.LabelCols;
    int withContent = 0;
    for (int label = 0; label <= labels && label < static_cast<int>(page->Page().Labels.size()); ++label)
      withContent += page->Page().Labels[static_cast<size_t>(label)] ? 1 : 0;
    if (withContent >= 2) {
      ShowCatalogMessage(76, this);
      return true;
    }
  }
  return false;
}

void TfrmMain::lbtnDataPostZipClick()
{
  if (!frmDM)
    return;
  TfrmZipCode ZipCode(*frmDM, this);
  if (Settings.mnDefaultFontSize > 0)
    SetFormFont(&ZipCode, Settings.mstrDefaultFont, Settings.mnDefaultFontSize);
  ZipCode.exec();
}

void TfrmMain::lbtnDataManagerClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  FMergeData.mnDataFormExitState = 0;
  TfrmDataManager manager(*frmDM, *this, this);
  ApplyEnglishCaptions(&manager);
  if (FMergeSet->Active()) {
    manager.ISCurrMDB = true;
    manager.mstrSortFieldName = mstrSortFieldName;
    manager.mstrSortOrder = mstrSortOrder;
    manager.mstrCurrentTableName = mstrCurrentTableName;
    manager.ChangePage(3, FMergeData.mstrCurrentMDBFile, mstrCurrentTableName);
  }
  // A cancelled field placement goes back to the data manager.
  for (;;) {
    ShowDataManager(manager);
    if (FMergeData.mnDataFormExitState != 1 || !manager.HasOpenData()) {
      if (!manager.HasOpenData() && FMergeSet->Active())
        lbtnDataCloseClick();
      return;
    }
    TKXDesigner* page = CurrentDesigner();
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

bool TfrmMain::PlaceFieldsAndHandOver(TfrmDataManager& Manager, TKXDesigner& Page, TKXFieldMatch Match)
{
  FMergeData.mnDataFormExitState = 0;
  TfrmSetFieldPos placement(Page, this);
  ApplyEnglishCaptions(&placement);
  QStringList fields = Manager.FieldList();
  fields.removeAll(QStringLiteral("SelectRow"));
  placement.Prepare(fields, Manager.SelectedGroup(), Match, Manager.isXLSOpen);
  placement.ApplyToMain = [this, &Manager, &Page, &placement](bool ClearDesign) {
    FMergeData.mnDataFormExitState = 1;
    HandOverData(Manager);
    if (!FMergeSet->Active())
      return false;
    if (ClearDesign) {
      Page.DeleteAll();
      mstrCurrentKVFFile.clear();
    }
    DispCurrentDesingfile();
    placement.Placing->CopyToPage(Page);
    FileNewFromWizard(1);
    Page.SetModified(true);
    return true;
  };
  return ShowFieldPlacement(placement);
}

// The chosen group becomes the merge set; the manager's own records and
// connection are left behind, so nothing merged dies with the window.
void TfrmMain::HandOverData(TfrmDataManager& Manager)
{
  const QString file = Manager.mstrCurrentMDBFile;
  const QString group = Manager.SelectedGroup();
  const bool addressBook = Manager.isQuorvelMDB;
  const bool workbook = Manager.isXLSOpen;
  const int groupId = Manager.mnGroupID;
  mstrSortFieldName = Manager.mstrSortFieldName;
  mstrSortOrder = Manager.mstrSortOrder;
  Manager.biDataCloseClick();
  FMergeData.mnDataFormExitState = 1;
  if (group.isEmpty() || !frmDM->OpenADOConnection(frmDM->connData1, file)) {
    lbtnDataCloseClick();
    return;
  }
  FMergeData.mstrCurrentMDBFile = file;
  FMergeData.mstrDataMode = QStringLiteral("DM_DATA");
  if (addressBook) {
    OpenActiveMember(2, groupId, QStringLiteral("GROUP_SERIAL_NUM"), QString());
    FMergeData.mnCurrentSelectMode = 2;
    FMergeData.mstrCurrentIndexField = QStringLiteral("GROUP_SERIAL_NUM");
    mstrCurrentTableName = group;
  } else {
    OpenActiveMember(workbook ? QStringLiteral("[") + group + QStringLiteral("$]") : group);
  }
  if (!FMergeSet->Active()) {
    lbtnDataCloseClick();
    return;
  }
  FMergeSet->FieldStatusSet(FMergeSet->HasTickedRecord(), true);
  FMergeSet->SetSort(mstrSortFieldName, mstrSortOrder);
  // The page carries the link from now on, so a save stores it and an open reopens it.
  if (TKXDesigner* page = CurrentDesigner()) {
    CopyDataLinkToPage(*page, true);
    page->Page().DataLink().CurrentGroupID = groupId;
    page->Page().DataLink().UsedDB = true;
    page->SetModified(true);
  }
  ShowLinkedRecords();
}

void TfrmMain::btnDataWizardClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  // Without a design, or on the page of a first start that has no stock yet,
  // the wizard starts one on the chosen stock; from the stock page the chosen
  // stock is applied to the current design.
  const bool newDesign = CurrentDesigner() == nullptr || !Pages[static_cast<size_t>(mnCurrDesigner)].kxChkArray ||
                         !CurrentDesigner()->Sheet().Visible();
  if (newDesign) {
    ApplyStockAsNewDesign();
  } else if (BackstageVisible()) {
    SetSheetToDesign(CurrentDesigner());
    KXDesignerRefreshApply(mnCurrDesigner);
  }
  TKXDesigner* page = CurrentDesigner();
  if (page == nullptr || !page->Sheet().Visible())
    return;
  TfrmWizardData wizard(*frmDM, *page, this);
  ApplyEnglishCaptions(&wizard);
  wizard.edFileName->setText(FWizardFile);
  wizard.ApplyToMain = [this, &wizard, page](const QString& File, const QString& TableName, bool ClearDesign) {
    if (!LinkWizardData(File, TableName))
      return false;
    if (ClearDesign)
      page->DeleteAll();
    mstrCurrentKVFFile.clear();
    DispCurrentDesingfile();
    wizard.Placing->CopyToPage(*page);
    FileNewFromWizard(1);
    FMergeData.mnCurrentSelectMode = 2;
    FMergeData.mstrCurrentIndexField.clear();
    CopyDataLinkToPage(*page, true);
    page->Page().DataLink().UsedDB = true;
    page->SetModified(true);
    return true;
  };
  if (wizard.exec() == QDialog::Accepted) {
    HideBackstage();
    FWizardFile = wizard.edFileName->text();
    ShowLinkedRecords();
  } else if (newDesign) {
    page->SetModified(true);
    SetFileMenuEnabled();
  }
  SetDataBtnEnabled();
}

bool TfrmMain::LinkWizardData(const QString& File, const QString& TableName)
{
  if (!frmDM->OpenADOConnection(frmDM->connData1, File))
    return false;
  OpenActiveMember(TableName);
  if (!FMergeSet->Active()) {
    lbtnDataCloseClick();
    return false;
  }
  FMergeData.mstrCurrentMDBFile = File;
  FMergeData.mstrDataMode = QStringLiteral("DM_DATA");
  return true;
}

void TfrmMain::ShowLinkedRecords()
{
  FDataPanel->show();
  if (FControls.lbtnViewData)
    FControls.lbtnViewData->setChecked(true);
  dsActiveMemberDataChange();
  SetDataBtnEnabled();
}

void TfrmMain::KXDesignerAfterLoadFromFile(TKXDesigner* Sender)
{
  if (Sender == nullptr || Sender->Page().DataLink().CurrentMDBFile.isEmpty())
    return;
  // The user declined to look for this load's data file already.
  if (mbODOpend) {
    mbODOpend = false;
    return;
  }
  if (!FUnpackedDataFolder.isEmpty() && !UnpackedDataFile(Sender->Page().DataLink().CurrentMDBFile).isEmpty())
    Sender->Page().DataLink().CurrentMDBFile = UnpackedDataFile(Sender->Page().DataLink().CurrentMDBFile);
  else if (!FMergeData.mstrCurrentMDBFile.isEmpty())
    Sender->Page().DataLink().CurrentMDBFile = FMergeData.mstrCurrentMDBFile;
  bool chosenAgain = false;
  if (!QFileInfo::exists(Sender->Page().DataLink().CurrentMDBFile)) {
    const QString missing = Sender->Page().DataLink().CurrentMDBFile;
    ShowCatalogMessage(2, this, QFileInfo(missing).fileName() + QLatin1Char(';') + missing);
    const bool addressBook = Sender->Page().DataLink().CurrentDataMode == QLatin1String("DM_ADDRESS");
    const std::optional<TFileChoice> choice =
        FileChooser().Choose({.Owner = this,
                              .Title = QStringLiteral("Open"),
                              .Filter = addressBook ? QStringLiteral("Vanta Mark Data Files(*.sqlite)|*.sqlite")
                                                    : QStringLiteral("Data File|*.sqlite;*.mdb;*.xls;*.xlsx;*.accdb"),
                              .Folder = Settings.KXDataDir});
    if (!choice || !QFileInfo::exists(choice->FileName)) {
      mbODOpend = true;
      return;
    }
    Sender->Page().DataLink().CurrentMDBFile = choice->FileName;
    chosenAgain = true;
  }
  FMergeData.mstrDataMode = Sender->Page().DataLink().CurrentDataMode;
  FMergeData.mstrCurrentMDBFile = Sender->Page().DataLink().CurrentMDBFile;
  FMergeData.mnCurrentSelectMode = Sender->Page().DataLink().CurrentSelectMode;
  FMergeData.mstrCurrentIndexField = Sender->Page().DataLink().CurrentIndexField;
  if (ReopenLinkedData(*Sender)) {
    Sender->Page().DataLink().UsedDB = true;
    ShowLinkedRecords();
  } else {
    lbtnDataCloseClick();
  }
  Sender->SetModified(chosenAgain);
}

bool TfrmMain::ReopenLinkedData(const TKXDesigner& Page)
{
  if (frmDM == nullptr)
    return false;
  const QString file = Page.Page().DataLink().CurrentMDBFile;
  if (Page.Page().isOldKvnFile && Page.Page().DataLink().CurrentDataMode != QLatin1String("DM_ADDRESS")) {
    frmDM->OpenDataDB(file);
    return FMergeSet->Active();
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
    OpenActiveMember(Page.Page().DataLink().CurrentSelectMode, Page.Page().DataLink().CurrentGroupID,
                     Page.Page().DataLink().CurrentIndexField, QString());
  else
    OpenActiveMember(Page.Page().DataLink().CurrentTableName);
  return FMergeSet->Active();
}

void TfrmMain::lbtnDataCloseClick()
{
  if (TKXDesigner* page = CurrentDesigner())
    page->Page().DataLink().UsedDB = false;
  FMergeSet->Close();
  FMergeData.mstrCurrentMDBFile.clear();
  FMergeData.mnDataFormExitState = 0;
  mstrCurrentTableName.clear();
  FDataPanel->hide();
  FControls.lbtnViewData->setChecked(false);
  FDataCounter->hide();
  SetEnabledWhenDifferent({static_cast<QObject*>(FControls.btnCopyPage), FControls.btnPastePage}, true);
  SetDataBtnEnabled();
  // The stock may be changed again now that no data is linked.
  if (TKXPvLabel* preview = CurrentPrvLabel())
    KXPrvLabelAfterLabelChange(preview, 0);
}

void TfrmMain::lbtnDataNextClick(QAction* Sender)
{
  if (!FMergeSet->Active())
    return;
  const QString name = Sender->objectName();
  const int records = FMergeSet->dsActiveMember->RecordCount();
  if (name == QLatin1String("lbtnDataFirst")) {
    FMergeSet->FocusRecord(0);
    FMergeSet->mnDataFindWord = 0;
  } else if (name == QLatin1String("lbtnDataPre")) {
    FMergeSet->FocusRecord(FMergeSet->FocusedRecord() - 1);
    FMergeSet->mnDataFindWord = FMergeSet->FocusedRecord();
  } else if (name == QLatin1String("lbtnDataNext")) {
    FMergeSet->FocusRecord(FMergeSet->FocusedRecord() + 1);
    FMergeSet->mnDataFindWord = FMergeSet->FocusedRecord();
  } else if (name == QLatin1String("lbtnDataLast")) {
    FMergeSet->FocusRecord(records - 1);
    FMergeSet->mnDataFindWord = records - 1;
  } else if (name == QLatin1String("lbtnDataSearch")) {
    static const QStringList hidden{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM", "IMPORTANDINDEX"};
    TfrmDataManagerDialog prompt(this);
    prompt.ShowPage(TfrmDataManagerDialog::tsMainFind);
    for (int column = 0; column < FMergeSet->dsActiveMember->columnCount(); ++column)
      if (!hidden.contains(FMergeSet->dsActiveMember->FieldName(column)))
        prompt.cbFindField->addItem(FMergeSet->dsActiveMember->FieldName(column));
    // A search without a hit says so and asks again, until one is found or the user stops.
    while (ShowSearchPrompt(prompt) && !prompt.txtFindContent->text().isEmpty() &&
           !FMergeSet->Search(prompt.cbFindField->currentText(), prompt.txtFindContent->text()))
      ShowCatalogMessage(70, this, prompt.txtFindContent->text());
  }
  dsActiveMemberDataChange();
}

void TfrmMain::dsActiveMemberDataChange()
{
  if (mbNowPrinting || !FDataCounter)
    return;
  FDataCounter->setText(FMergeSet->CounterText());
  FDataCounter->setVisible(FMergeSet->Active());
}
