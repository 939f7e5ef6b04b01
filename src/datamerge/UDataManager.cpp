/*
 * Runs the data management window, a stack of pages for creating, opening, editing, compacting and
 * exporting data, with ChangePage as the switch between them. The open data is either a data file
 * on the shared module's connection or a workbook's groups in a scratch database; isXLSOpen tells
 * which, and DataConnection follows it. CloseData saves a workbook, releases the data and empties
 * the lists that describe it. Both closeEvent and reject go through FormCloseQuery, which keeps
 * pending edits before it tells the host whether the design page takes the data over.
 */
#include "datamerge/UDataManager.h"

#include "common/KXShellServices.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "datamerge/KXImageFieldDelegate.h"
#include "datamerge/KXReportPage.h"
#include "datamerge/KXShownRowsFit.h"
#include "datamerge/UDataManagerDialog.h"
#include "datamerge/uDataPreview.h"
#include "platform/FileChooser.h"
#include "platform/NavBar.h"
#include "platform/ScreenFit.h"
#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

TfrmDataManager::TfrmDataManager(TfrmDM& DataModule, TKXShellServices& Host, QWidget* Parent)
    : QDialog(Parent), FDM(DataModule), FHost(Host)
{
  BuildWindow();
  ApplyEnglishCaptions(this);
  ResizeWithinScreen(*this);
  // Dialogs are reached through these function members. A cancelled file choice comes back as an
  // empty string, which ChangePage tests for before it goes on.
  AskOpenFileName = [this](const QString& Title, const QString& Filter, const QString& Folder) {
    const std::optional<TFileChoice> Choice =
        FileChooser().Choose({.Owner = this, .Title = Title, .Filter = Filter, .Folder = Folder});
    return Choice ? Choice->FileName : QString();
  };
  AskSaveFileName = [this](const QString& Title, const QString& Filter, const QString& Folder, QString& ChosenFilter) {
    return QFileDialog::getSaveFileName(this, Title, Folder, Filter, &ChosenFilter);
  };
  AskFolder = [this](const QString& Folder) { return QFileDialog::getExistingDirectory(this, QString(), Folder); };
  AskImageFile = [this](const QString& Title, const QString& Filter) {
    const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = this, .Title = Title, .Filter = Filter});
    return Choice ? Choice->FileName : QString();
  };
  RunPrompt = [](TfrmDataManagerDialog& Prompt) { return Prompt.exec() == QDialog::Accepted; };
  ShowDataPreview = [](TfrmDataPreview& Preview) { Preview.exec(); };
  // The widgets must exist by now, since the connections below refer to them directly.
  ConnectCommands();

  // Filling the list runs no handler, because QComboBox emits activated only for a user's choice.
  // ChangePage(1) at the end lays out the first example instead.
  rbExTable->clear();
  try {
    // Closing first makes Open read the catalogue afresh even if the table was left open.
    FDM.tbTA210.Close();
    FDM.tbTA210.Open();
    for (FDM.tbTA210.First(); !FDM.tbTA210.Eof(); FDM.tbTA210.Next())
      rbExTable->addItem(FDM.tbTA210.FieldByName(QStringLiteral("TABL_NAME")).AsString());
  } catch (const EDatabaseError&) {
    // Without the catalogue's examples the pages still create data from typed fields.
  }
  beSavePath1_1->setText(FHost.KXDataDir());
  // Called directly because a radio button's clicked signal waits for the user, and the controls
  // must match the starting mode before that.
  chkChange1_3Click();
  // Set before ChangePage, which writes the window title only once this is true.
  mbShown = true;
  ChangePage(1);
  mstrSortFieldName.clear();
  mstrSortOrder.clear();
  mnCurrentCellIndex = -1;
}

TfrmDataManager::~TfrmDataManager()
{
  // The data module is only referenced here and can outlive the window; a callback left on its
  // connection would call into a destroyed object.
  FDM.connData1.OnConverted = nullptr;
  // The model lets go of the dataset before FDataset is destroyed along with the other members.
  dsMember->SetDataset(nullptr);
}

void TfrmDataManager::ConnectCommands()
{
  // These items share one handler, which learns the page from the item passed to it. A new page
  // therefore needs an item with its number and a case in ChangePage.
  for (TKXNavBarItem* item :
       {biEasyDataCreate, biDataCreate, biOpenData, biRecentFileOpen, biSaveToXLS, biFileCompact, biPrintList})
    connect(item, &QAction::triggered, this, [this, item] { biDataCreateClick(item); });
  connect(biDataClose, &QAction::triggered, this, &TfrmDataManager::biDataCloseClick);
  connect(biLabelDesign, &QAction::triggered, this, &TfrmDataManager::biLabelDesignClick);
  connect(biPostNoAuto, &QAction::triggered, this, [this] { biDataCreateClick(biPostNoAuto); });
  connect(btnZipCodeSearch, &QPushButton::clicked, this, [this] { ChangePage(7); });
  connect(biSearchPost, &QAction::triggered, this, &TfrmDataManager::biSearchPostClick);
  connect(biTransZip, &QAction::triggered, this, &TfrmDataManager::biTransZipClick);
  connect(btnLabelDesign, &QPushButton::clicked, this, &TfrmDataManager::biLabelDesignClick);
  connect(btnDataOpen, &QPushButton::clicked, this, [this] { biDataCreateClick(biOpenData); });

  connect(rbExTable, &QComboBox::activated, this, &TfrmDataManager::rbExTableClick);
  connect(btnEasyCreateSave, &QPushButton::clicked, this, &TfrmDataManager::btnEasyCreateSaveClick);
  // A change to any cell makes the rows count as unsaved again, so biDataCloseClick will not clear
  // them.
  connect(sbXLS, &QTableWidget::itemChanged, this, [this] { FEasyRowsSaved = false; });
  connect(dlbSampleTable1_2, &QListWidget::itemClicked, this, &TfrmDataManager::dlbSampleTable1_2Click);
  for (QPushButton* button :
       {btnOneAdd1_2, btnAllAdd1_2, btnOneDelete1_2, btnAllDelete1_2, btnUserAdd1_2, btnUserDelete1_2})
    connect(button, &QPushButton::clicked, this, [this, button] { btnOneAdd1_2Click(button); });
  // A double click runs the same handler as the matching button, by passing that button as if it
  // had been pressed.
  connect(dlbSampleField1_2, &QListWidget::itemDoubleClicked, this, [this] { btnOneAdd1_2Click(btnOneAdd1_2); });
  connect(lstNewTable1_2, &QListWidget::itemDoubleClicked, this, [this] { btnOneAdd1_2Click(btnOneDelete1_2); });
  // Row is -1 when no item is current, for instance after the list is cleared, and the name box is
  // then emptied.
  connect(lstNewTable1_2, &QListWidget::currentRowChanged, this, [this](int Row) {
    txtRealfieldName1_2->setText(Row >= 0 ? lstNewTable1_2->item(Row)->text() : QString());
    UpdateCreateButtons();
  });
  connect(txtFieldName1_2, &QLineEdit::textChanged, this, &TfrmDataManager::UpdateCreateButtons);
  connect(btnRenFieldName1_2, &QPushButton::clicked, this, &TfrmDataManager::btnRenFieldName1_2Click);
  connect(btnNext1_2, &QPushButton::clicked, this, &TfrmDataManager::btnNext1_2Click);
  connect(btnCreateDB1_2, &QPushButton::clicked, this, &TfrmDataManager::btnCreateDB1_2Click);

  connect(dgMemberTabs, &QTabBar::currentChanged, this, &TfrmDataManager::dgMemberActiveTabChanged);
  connect(lstGroupName1_3, &QListWidget::itemClicked, this, &TfrmDataManager::lstGroupName1_3Click);
  for (QPushButton* button : {btnGroupAdd1_3, btnGroupDelete1_3, btnGroupCopy1_3, btnGroupMove1_3})
    connect(button, &QPushButton::clicked, this, [this, button] { btnGroupAdd1_3Click(button); });
  connect(lstAllFields1_3, &QListWidget::itemSelectionChanged, this, &TfrmDataManager::lstAllFields1_3Click);
  connect(txtFieldName1_3, &QLineEdit::textChanged, this, &TfrmDataManager::UpdateFieldAddButton);
  connect(cbFieldType1_3, &QComboBox::activated, this, &TfrmDataManager::txtFieldName1_3PropertiesChange);
  connect(btnFieldAdd1_3, &QPushButton::clicked, this, &TfrmDataManager::btnFieldAdd1_3Click);
  connect(btnFieldDelete1_3, &QPushButton::clicked, this, &TfrmDataManager::btnFieldDelete1_3Click);
  connect(chkRepeatBox1_3, &QCheckBox::clicked, this, &TfrmDataManager::chkRepeatBox1_3Click);

  for (QRadioButton* mode : {chkBatchApply1_3, chkFind1_3, chkChange1_3})
    connect(mode, &QRadioButton::clicked, this, &TfrmDataManager::chkChange1_3Click);
  for (QPushButton* button : {btnSearchData1_3, btnChangeWord1_3})
    connect(button, &QPushButton::clicked, this, [this, button] { btnSearchReplaceClick(button); });
  btnSearchData1_3->setProperty("Tag", 2);
  btnChangeWord1_3->setProperty("Tag", 3);
  connect(btnAllChangeWord1_3, &QPushButton::clicked, this, &TfrmDataManager::btnAllChangeWord1_3Click);
  connect(btnBatchApply1_3, &QPushButton::clicked, this, &TfrmDataManager::btnBatchApply1_3Click);

  for (QPushButton* button :
       {btnDataAdd1_3, btnDataDel_3, btnDataFirst_3, btnDataPrev1_3, btnDataNext1_3, btnDataLast1_3})
    connect(button, &QPushButton::clicked, this, [this, button] { btnDataAdd1_3Click(button); });
  connect(btnDataSortClear1_3, &QPushButton::clicked, this, &TfrmDataManager::btnDataSortClear1_3Click);
  connect(dgMember, &QTableView::clicked, this, &TfrmDataManager::dgMemberCellClick);
  // The grid is given as parent because setItemDelegate does not take ownership of the delegate.
  auto* images = new TKXImageFieldDelegate(dgMember);
  images->OnButtonClick = [this](const QModelIndex& Cell) { ImageFieldBtnClick(Cell); };
  dgMember->setItemDelegate(images);
  dsMember->OnSorted = [this](const QString& Field, const QString& Order) { GridSortDataSet(Field, Order); };
  dsMember->OnError = [this](const QString& Message) { ReportError(Message); };
  // Said where the user looks, without a box that the next typed key would answer.
  connect(dgMember, &TKXDataGridView::EditRefused, stBar,
          [this](const QString& Reason) { stBar->showMessage(Reason); });
  // Each reset of the model can bring other fields and rows, so the widths are worked out again
  // from the rows then on show.
  connect(dsMember, &QAbstractItemModel::modelReset, dgMember, [this] { FitColumnsToShownRows(*dgMember); });

  tbData1_5->OnPreview = [this] { btnPreview3_4Click(); };

  connect(btnSelectOpen1_4, &QPushButton::clicked, this, &TfrmDataManager::btnSelectOpen1_4Click);
  connect(dgRecent, &QTableWidget::cellDoubleClicked, this, &TfrmDataManager::btnSelectOpen1_4Click);
  connect(btnSelectDelete1_4, &QPushButton::clicked, this, &TfrmDataManager::btnSelectDelete1_4Click);
  connect(btnAllDelete1_4, &QPushButton::clicked, this, &TfrmDataManager::btnAllDelete1_4Click);

  // The connection holds a single callback of this kind, so a second window on the same module
  // would replace this one. It stays set until the destructor clears it.
  FDM.connData1.OnConverted = [this](const QString& File) { ConvertedToDataFile(File); };
}

void TfrmDataManager::ReportError(const QString& Message)
{
  ErrorBoxOwned(this, Message);
}

// Code that reads or changes the open data should ask here each time rather than keep the
// reference, since the answer changes with isXLSOpen when other data is opened or closed.
TDbConnection& TfrmDataManager::DataConnection()
{
  return isXLSOpen ? FWorkbook.Connection() : FDM.connData1;
}

// An Access original was converted on its first change: from here on the
// window works on, shows and remembers the new data file.
void TfrmDataManager::ConvertedToDataFile(const QString& File)
{
  SetCurrentDataFile(File, false);
  AddRecentDataFile(File);
}

void TfrmDataManager::biDataCreateClick(QAction* Item)
{
  mstrCaption = QStringLiteral("Data management - ") + Item->text();
  // The page number is kept in the item's tooltip. A tooltip that is not a number gives 0, which
  // no case handles, so only the window title changes.
  ChangePage(Item->toolTip().toInt());
}

// Parmam and TableName matter only to page 3, which hands them to OpenDataFile; the other pages
// ignore them.
void TfrmDataManager::ChangePage(int No, const QString& Parmam, const QString& TableName)
{
  if (mstrCaption.isEmpty())
    mstrCaption = QStringLiteral("Data management");
  if (mbShown)
    setWindowTitle(mstrCaption);
  // Pages 5 to 8 need open data. Without it the user gets a message and the page on show stays,
  // although the title has already changed.
  if (No >= 5 && No <= 8 && mstrCurrentMDBFile.isEmpty()) {
    ShowCatalogMessage(35, this);
    return;
  }
  switch (No) {
  case 1:
    pgControl->setCurrentWidget(tbData1_1);
    // The sheet is laid out only while it has no columns, so returning to this page keeps rows
    // typed earlier.
    if (rbExTable->count() > 0 && sbXLS->columnCount() == 0)
      rbExTableClick(rbExTable->currentIndex());
    break;
  case 2: {
    mstrSortFieldName.clear();
    mstrSortOrder.clear();
    pgControl->setCurrentWidget(tbData1_2);
    beDBSavePath1_2->setText(FHost.KXDataDir());
    beDBSavePath1_2->selectAll();
    dlbSampleTable1_2->clear();
    for (int i = 0; i < rbExTable->count(); ++i)
      dlbSampleTable1_2->addItem(rbExTable->itemText(i));
    if (dlbSampleTable1_2->count() > 0) {
      dlbSampleTable1_2->setCurrentRow(0);
      // Selecting a row in code emits no itemClicked, so the handler is called directly to show
      // the first example's fields.
      dlbSampleTable1_2Click();
    }
    UpdateCreateButtons();
    break;
  }
  case 3:
    // When opening fails, the page on show stays.
    if (OpenDataFile(Parmam, TableName))
      pgControl->setCurrentWidget(tbData1_3);
    break;
  case 4:
    pgControl->setCurrentWidget(tbData1_4);
    ListRecentDataFiles();
    mstrSortFieldName.clear();
    mstrSortOrder.clear();
    break;
  case 5: {
    // The file to compact is chosen anew and need not be the open one; the dialog only starts in
    // the open file's folder.
    const QString file = AskOpenFileName(QStringLiteral("Open"), QStringLiteral("Data files|*.sqlite"),
                                         QFileInfo(mstrCurrentMDBFile).absolutePath());
    if (file.isEmpty())
      return;
    // The chooser's answer is checked again here, so a name without a file ends in a message and
    // CompactDataFile is not reached.
    if (!QFileInfo::exists(file)) {
      ShowCatalogMessage(30, this, file);
      return;
    }
    CompactDataFile(file);
    break;
  }
  case 6:
    // The page receives its fields before it is shown, taken from the field list of the editing
    // page.
    tbData1_5->Open(FieldList());
    pgControl->setCurrentWidget(tbData1_5);
    break;
  case 7:
    biPostNoAutoClick();
    break;
  case 8:
    SaveAsExcel(QString());
    break;
  default:
    break;
  }
}

void TfrmDataManager::biLabelDesignClick()
{
  if (!HasOpenData()) {
    ShowCatalogMessage(pgControl->currentWidget() == tbData1_1 ? 58 : 59, this);
    return;
  }
  // Must be set before close, because closing runs FormCloseQuery, which reads the flag to skip
  // its question and then resets it.
  mbLabelDesign = true;
  close();
}

void TfrmDataManager::CloseData()
{
  // Saving comes first: closing the groups deletes the scratch database that holds the edits.
  if (isXLSOpen && FWorkbook.Active())
    SaveWorkbook();
  // Released from the outside in: the model drops the dataset, the dataset is destroyed, and only
  // then do the connections close. In another order the grid or the dataset could still reach into
  // a closed database.
  dsMember->SetDataset(nullptr);
  FDataset.reset();
  FWorkbook.Close();
  FDM.connData1.Close();
  // Removing the current tab emits currentChanged, which is connected to dgMemberActiveTabChanged.
  // The flag marks these changes as part of closing and must be lowered again afterwards.
  isDelView = true;
  while (dgMemberTabs->count() > 0)
    dgMemberTabs->removeTab(0);
  isDelView = false;
  lstGroupName1_3->clear();
  lstAllFields1_3->clear();
  cbFieldNames1_3->clear();
  FAddressGroups.clear();
  SetCurrentDataFile(QString(), true);
  isXLSOpen = false;
  isQuorvelMDB = false;
  mnGroupID = -1;
}

void TfrmDataManager::biDataCloseClick()
{
  mstrSortFieldName.clear();
  mstrSortOrder.clear();
  mstrCurrentTableName.clear();
  // CloseData still needs isXLSOpen as it stands in order to save a workbook, and resets it
  // itself.
  CloseData();
  // The page's own data is gone; what opens next is handed over only when asked.
  ISCurrMDB = false;
  FHost.ForgetDataFile();
  FHost.LeaveDataWindows(false);
  // Saved rows left in the easy-data sheet would be saved a second time.
  if (FEasyRowsSaved) {
    // Only the cells are cleared. The columns stay, so ChangePage(1) finds them and does not lay
    // the sheet out again.
    sbXLS->clearContents();
    FEasyRowsSaved = false;
  }
  ChangePage(1);
}

// Keeps the status bar and mstrCurrentMDBFile in step. ChangePage takes an empty
// mstrCurrentMDBFile to mean that nothing is open, so the name should change only through here.
// With Clear set, File is ignored.
void TfrmDataManager::SetCurrentDataFile(const QString& File, bool Clear)
{
  stBar->clearMessage();
  if (Clear) {
    stBarPanel0->clear();
    stBarPanel0->setToolTip(QString());
    mstrCurrentMDBFile.clear();
    return;
  }
  stBarPanel0->setText(QStringLiteral("DB file : ") + File);
  stBarPanel0->setToolTip(File);
  mstrCurrentMDBFile = File;
}

// Closing keeps what was typed: an open edit is posted and a workbook's
// groups are written back. The design page then takes the data over only
// when the user wants it (asked unless the window was opened on the page's
// own data or left through "Label design").
bool TfrmDataManager::FormCloseQuery()
{
  // Posted before anything is asked: the editor would post on losing the
  // focus to the question, and its own question would come on top.
  dgMember->PostPendingEdit();
  // Written after the pending edit is posted, so that the last typed cell reaches the workbook
  // too.
  if (isXLSOpen && FWorkbook.Active())
    SaveWorkbook();
  // With nothing open there is nothing to hand over, and the window closes without a question or a
  // call to the host.
  if (!HasOpenData())
    return true;
  // "Label design" hands the data over once: when the field placement it
  // leads to is cancelled, this window comes back and its next close asks.
  const bool chosen = ISCurrMDB || mbLabelDesign;
  mbLabelDesign = false;
  // Asked, only Yes takes the data over.
  FHost.LeaveDataWindows(chosen || ShowCatalogMessage(33, this) == 1);
  return true;
}

// The base class is not called, because QDialog's own closeEvent calls reject, and FormCloseQuery
// would then run and ask twice.
void TfrmDataManager::closeEvent(QCloseEvent* Event)
{
  if (FormCloseQuery())
    Event->accept();
  else
    Event->ignore();
}

// Escape reaches a dialog through reject without a close event, so the same saving and question
// are needed here.
void TfrmDataManager::reject()
{
  if (FormCloseQuery())
    QDialog::reject();
}

// Gives an empty name when no group is current, which callers must allow for.
QString TfrmDataManager::SelectedGroup() const
{
  const QListWidgetItem* item = lstGroupName1_3->currentItem();
  return item ? item->text() : QString();
}

// The names come from the list widget in its order, so the result is empty once CloseData has
// cleared it.
QStringList TfrmDataManager::FieldList() const
{
  QStringList fields;
  for (int i = 0; i < lstAllFields1_3->count(); ++i)
    fields << lstAllFields1_3->item(i)->text();
  return fields;
}

// Hands ownership to the caller. The model is detached first so that the grid does not go on
// reading a dataset this window no longer owns; FDataset is null afterwards, and a later CloseData
// has nothing left to destroy.
std::unique_ptr<TDbDataset> TfrmDataManager::TakeDataset()
{
  dsMember->SetDataset(nullptr);
  return std::move(FDataset);
}
