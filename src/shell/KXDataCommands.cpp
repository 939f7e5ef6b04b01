/*
 * Runs the commands that link a data file to the design, step through its records and let them go.
 * The data manager, the wizard and a page just read each open records into the merge set, then
 * copy the link between document and page, and end in ShowLinkedRecords. The merge set being
 * active is the test of success throughout. A window that is cancelled ends in SettleDataLink,
 * which brings back records it may have closed. Closing has two forms: one clears the page's link
 * too, the other leaves it there for a later save.
 */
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
#include "designer/page/KXDesignDocument.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "platform/FileChooser.h"
#include "platform/db/DbError.h"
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

// The window is the parent, so it deletes this object along with its other children.
TKXDataCommands::TKXDataCommands(TKXDataCommandsHost& Main, TMainControls& Controls)
    : QObject(Main.Window()), FMain(Main), FControls(Controls)
{
  connect(FControls.lbtnDataManager, &QAction::triggered, this, &TKXDataCommands::lbtnDataManagerClick);
  connect(FControls.lbtnDataWizard, &QAction::triggered, this, &TKXDataCommands::btnDataWizardClick);
  // Actions looked up by name may be missing; a missing one is left unconnected.
  if (QAction* postZip = FMain.Action(QStringLiteral("lbtnDataPostZip")))
    connect(postZip, &QAction::triggered, this, &TKXDataCommands::lbtnDataPostZipClick);
  if (QAction* close = FMain.Action(QStringLiteral("lbtnDataClose")))
    connect(close, &QAction::triggered, this, &TKXDataCommands::lbtnDataCloseClick);
  // The five share one slot that tells them apart by object name, so each connection passes its
  // own action along.
  for (const char* name : {"lbtnDataFirst", "lbtnDataPre", "lbtnDataNext", "lbtnDataLast", "lbtnDataSearch"})
    if (QAction* command = FMain.Action(QLatin1String(name)))
      connect(command, &QAction::triggered, this, [this, command] { lbtnDataNextClick(command); });
}

// True when a data window must not open, after telling the user why: more than one page tab, or
// content in two or more labels of the page in front. Without a page the second test is skipped.
bool TKXDataCommands::DataWindowsRefused()
{
  if (FMain.PageTabCount() > 1) {
    ShowCatalogMessage(75, FMain.Window());
    return true;
  }
  if (const TKXDesigner* page = FMain.CurrentDesigner()) {
    const TKXSheetInfo& stock = page->Page().Stock().SheetInfo;
    // A stock with a mixed label count uses that count, any other rows times columns. A sheet of 7
    // rows and 2 columns gives 14, so slots 0 to 14 are looked at, as far as the page has them.
    const int labels = stock.MixLBLCnt >= 1 ? stock.MixLBLCnt : stock.LabelRows * stock.LabelCols;
    int withContent = 0;
    for (int label = 0; label <= labels && label < page->Page().LabelSlots(); ++label)
      withContent += page->Page().LabelHasContent(label) ? 1 : 0;
    if (withContent >= 2) {
      ShowCatalogMessage(76, FMain.Window());
      return true;
    }
  }
  return false;
}

void TKXDataCommands::lbtnDataPostZipClick()
{
  if (!frmDM)
    return;
  TfrmZipCode ZipCode(*frmDM, FMain.Window());
  // A size of 0 or less means no default font is set, and the window keeps its own.
  if (FMain.MainSettings().mnDefaultFontSize > 0)
    SetFormFont(&ZipCode, FMain.MainSettings().mstrDefaultFont, FMain.MainSettings().mnDefaultFontSize);
  ZipCode.exec();
}

void TKXDataCommands::lbtnDataManagerClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  FMain.Document().LeaveDataWindows(false);
  TfrmDataManager manager(*frmDM, FMain.ShellServices(), FMain.Window());
  ApplyEnglishCaptions(&manager);
  // Noted before the window opens, because the window may close these records; SettleDataLink
  // needs to know how things stood.
  const bool recordsOpen = FMain.MergeSet().Active();
  if (recordsOpen) {
    // With records already open the manager starts on the linked file and table, with the sort in
    // use, instead of at its first step.
    manager.ISCurrMDB = true;
    manager.mstrSortFieldName = FMain.SortFieldName();
    manager.mstrSortOrder = FMain.SortOrder();
    manager.mstrCurrentTableName = FMain.Document().DataTableName();
    manager.ChangePage(3, FMain.Document().DataLink().mstrCurrentMDBFile, FMain.Document().DataTableName());
  }
  // A cancelled field placement goes back to the data manager.
  for (;;) {
    FMain.PresentDataManager(manager);
    // Leaving without a confirmed choice. If the manager ends with no data open while the merge
    // set still has records, those are closed; whatever else the window disturbed is settled after
    // that.
    if (FMain.Document().DataLink().mnDataFormExitState != 1 || !manager.HasOpenData()) {
      if (!manager.HasOpenData() && FMain.MergeSet().Active())
        lbtnDataCloseClick();
      SettleDataLink(recordsOpen);
      return;
    }
    TKXDesigner* page = FMain.CurrentDesigner();
    // Fields are checked when a page without linked data meets a chosen group; in the other cases
    // the data is handed over directly. A result other than AllFound therefore proves that page is
    // not null, which the call below relies on.
    const TKXFieldMatch match = page != nullptr && !page->Page().DataLink().UsedDB && !manager.SelectedGroup().isEmpty()
                                    ? CheckPageFields(*page, manager.FieldList())
                                    : TKXFieldMatch::AllFound;
    if (match == TKXFieldMatch::AllFound) {
      HandOverData(manager);
      return;
    }
    // False runs the loop again with the same manager, so the choices made in it are still there.
    if (PlaceFieldsAndHandOver(manager, *page, match))
      return;
  }
}

// Lets the user place the fields on the page and links the data from inside that window. The
// answer is that of the placement window; false sends the caller back to the data manager.
bool TKXDataCommands::PlaceFieldsAndHandOver(TfrmDataManager& Manager, TKXDesigner& Page, TKXFieldMatch Match)
{
  FMain.Document().LeaveDataWindows(false);
  TfrmSetFieldPos placement(Page, FMain.Window());
  ApplyEnglishCaptions(&placement);
  QStringList fields = Manager.FieldList();
  // SelectRow is not offered for placing; the record search hides the same column.
  fields.removeAll(QStringLiteral("SelectRow"));
  placement.Prepare(fields, Manager.SelectedGroup(), Match, Manager.isXLSOpen);
  // The callback refers to locals of this method and of the caller, so it may run only while the
  // placement window is being presented.
  placement.ApplyToMain = [this, &Manager, &Page, &placement](bool ClearDesign) {
    FMain.Document().LeaveDataWindows(true);
    // The data is linked before the design is touched: when no records open, the callback returns
    // false and nothing on the page has been deleted.
    HandOverData(Manager);
    if (!FMain.MergeSet().Active())
      return false;
    if (ClearDesign) {
      Page.DeleteAll();
      FMain.Document().SetFileName({});
    }
    // Comes after the clearing, which would otherwise take the new fields with it.
    placement.Placing->CopyToPage(Page);
    FMain.FileNewFromWizard(1);
    Page.SetModified(true);
    return true;
  };
  return FMain.PresentFieldPlacement(placement);
}

// The chosen group becomes the merge set; the manager's own records and
// connection are left behind, so nothing merged dies with the window.
void TKXDataCommands::HandOverData(TfrmDataManager& Manager)
{
  // These are copied before biDataCloseClick and used after it, so the rest does not depend on
  // what the manager still holds.
  const QString file = Manager.mstrCurrentMDBFile;
  const QString group = Manager.SelectedGroup();
  const bool addressBook = Manager.isQuorvelMDB;
  const bool workbook = Manager.isXLSOpen;
  const int groupId = Manager.mnGroupID;
  FMain.SetRecordSort(Manager.mstrSortFieldName, Manager.mstrSortOrder);
  Manager.biDataCloseClick();
  FMain.Document().LeaveDataWindows(true);
  // An empty group ends here without trying the connection, as || stops at the first true. Both
  // cases close the records and leave the design without a link.
  if (group.isEmpty() || !frmDM->OpenADOConnection(frmDM->connData1, file)) {
    lbtnDataCloseClick();
    return;
  }
  FMain.Document().LinkDataFile(file, QStringLiteral("DM_DATA"));
  // An address book is opened by group number, not by table name, so the group's name is set as
  // the table name separately. Other files open the group as a table.
  if (addressBook) {
    FMain.OpenActiveMember(2, groupId, QStringLiteral("GROUP_SERIAL_NUM"), QString());
    FMain.Document().ChooseDataRows(2, QStringLiteral("GROUP_SERIAL_NUM"));
    FMain.Document().SetDataTableName(group);
  } else {
    // A worksheet is addressed as a table by its name with a dollar sign, in brackets: Sheet1
    // becomes [Sheet1$].
    FMain.OpenActiveMember(workbook ? QStringLiteral("[") + group + QStringLiteral("$]") : group);
  }
  if (!FMain.MergeSet().Active()) {
    lbtnDataCloseClick();
    return;
  }
  FMain.MergeSet().FieldStatusSet(FMain.MergeSet().HasTickedRecord(), true);
  // The sort stored from the manager at the start can be applied only now that the records are
  // open.
  FMain.MergeSet().SetSort(FMain.SortFieldName(), FMain.SortOrder());
  // The page carries the link from now on, so a save stores it and an open reopens it.
  if (TKXDesigner* page = FMain.CurrentDesigner()) {
    FMain.Document().CopyDataLinkTo(page->Page(), true);
    page->Page().UseLinkedGroup(groupId);
    page->SetModified(true);
  }
  ShowLinkedRecords();
}

// Works in three steps: settle which design the wizard serves, run the wizard with a callback that
// links and places, then show the records or restore the earlier state.
void TKXDataCommands::btnDataWizardClick()
{
  if (!frmDM || DataWindowsRefused())
    return;
  // Without a design, or on the page of a first start that has no stock yet,
  // the wizard starts one on the chosen stock. The stock page opened by New
  // starts a new design as its Confirm does, offering a modified one for
  // saving first; opened to change the stock, it gives the current design
  // the chosen stock.
  const bool fromNew = FMain.BackstageVisible() && !FMain.StockCommands().ChangingStock();
  const bool newDesign = FMain.CurrentDesigner() == nullptr || !FMain.CurrentPageInUse() ||
                         !FMain.CurrentDesigner()->Sheet().Visible() || fromNew;
  // When closing the current design is refused, the command stops before a stock or a link has
  // changed.
  if (newDesign && !FMain.StockCommands().CloseForNewDesign())
    return;
  if (newDesign) {
    FMain.StockCommands().ApplyStockAsNewDesign();
  } else if (FMain.BackstageVisible()) {
    // Reached when the stock page is open to change the stock of the design in use; the page is
    // refreshed so that the wizard works on the new stock.
    FMain.StockCommands().TakeShownStock(FMain.CurrentPageNo());
    FMain.KXDesignerRefreshApply(FMain.CurrentPageNo());
  }
  // Read again, since starting a new design may have put another page in front.
  TKXDesigner* page = FMain.CurrentDesigner();
  if (page == nullptr || !page->Sheet().Visible())
    return;
  // Asked after a new design has been started, so that it describes the design the wizard works on
  // and not the one just closed.
  const bool recordsOpen = FMain.MergeSet().Active();
  TfrmWizardData wizard(*frmDM, *page, FMain.Window());
  ApplyEnglishCaptions(&wizard);
  // Starts with the file of the last wizard run that was accepted; a cancelled run does not change
  // it.
  wizard.edFileName->setText(FWizardFile);
  wizard.ApplyToMain = [this, &wizard, page](const QString& File, const QString& TableName, bool ClearDesign) {
    // Linking comes first, so a file that cannot be opened leaves the labels and their content as
    // they were.
    if (!LinkWizardData(File, TableName))
      return false;
    // Starting afresh empties every label of the page, not only the one in
    // view, and the strip selects the first label the fields go on.
    if (ClearDesign) {
      page->ClearLabels();
      if (TKXPvLabel* Strip = FMain.CurrentPrvLabel())
        Strip->MultiSelectInitialize();
    }
    FMain.Document().SetFileName({});
    wizard.Placing->CopyToPage(*page);
    FMain.FileNewFromWizard(1);
    // The choice of rows is made before the link is copied, so that the page receives it with the
    // rest.
    FMain.Document().ChooseDataRows(2, QString());
    FMain.Document().CopyDataLinkTo(page->Page(), true);
    page->Page().UseLinkedRecords(true);
    page->SetModified(true);
    return true;
  };
  if (wizard.exec() == QDialog::Accepted) {
    FMain.HideBackstage();
    FWizardFile = wizard.edFileName->text();
    ShowLinkedRecords();
  } else {
    // Cancelling does not take back the design started above: it stays, counts as modified, and
    // the file commands are brought into line with it.
    if (newDesign) {
      page->SetModified(true);
      FMain.SetFileMenuEnabled();
    }
    SettleDataLink(recordsOpen);
  }
  // Runs for both outcomes, since either may have opened or closed records.
  FMain.SetDataBtnEnabled();
}

// Opens the file and its table, and links the file once records are there. If the connection fails
// nothing is closed here; if the table gives no records, what is open is closed. False keeps the
// wizard's callback from changing the page.
bool TKXDataCommands::LinkWizardData(const QString& File, const QString& TableName)
{
  if (!frmDM->OpenADOConnection(frmDM->connData1, File))
    return false;
  FMain.OpenActiveMember(TableName);
  if (!FMain.MergeSet().Active()) {
    lbtnDataCloseClick();
    return false;
  }
  FMain.Document().LinkDataFile(File, QStringLiteral("DM_DATA"));
  return true;
}

void TKXDataCommands::ShowLinkedRecords()
{
  FMain.DataPanel()->show();
  if (FControls.lbtnViewData)
    FControls.lbtnViewData->setChecked(true);
  // Comes after the panel is shown, so grid, counter and buttons follow the record now in focus.
  FMain.dsActiveMemberDataChange();
  FMain.SetDataBtnEnabled();
}

// Finds the data file of a page just read and opens its records again. The file is looked for in
// order: an unpacked copy, the file the document already links, the path stored in the page, and
// last one the user picks. A page without a data file is left alone.
void TKXDataCommands::RelinkReadPage(TKXPageModel& Page)
{
  if (Page.DataLink().CurrentMDBFile.isEmpty())
    return;
  // The user declined to look for this load's data file already.
  if (FDataFileDeclined) {
    // The refusal counts once: this call uses it up, and a later page with a missing file asks
    // again.
    FDataFileDeclined = false;
    return;
  }
  if (const QString Unpacked = FMain.UnpackedDataFile(Page.DataLink().CurrentMDBFile); !Unpacked.isEmpty())
    Page.MoveLinkedFile(Unpacked);
  else if (!FMain.Document().DataLink().mstrCurrentMDBFile.isEmpty())
    Page.MoveLinkedFile(FMain.Document().DataLink().mstrCurrentMDBFile);
  bool chosenAgain = false;
  if (!QFileInfo::exists(Page.DataLink().CurrentMDBFile)) {
    const QString missing = Page.DataLink().CurrentMDBFile;
    // The message takes two values in one string, parted by a semicolon: the bare file name, then
    // the full path.
    ShowCatalogMessage(2, FMain.Window(), QFileInfo(missing).fileName() + QLatin1Char(';') + missing);
    const bool addressBook = Page.DataLink().CurrentDataMode == QLatin1String("DM_ADDRESS");
    const std::optional<TFileChoice> choice =
        FileChooser().Choose({.Owner = FMain.Window(),
                              .Title = QStringLiteral("Open"),
                              .Filter = addressBook ? QStringLiteral("Vanta Mark Data Files(*.sqlite)|*.sqlite")
                                                    : QStringLiteral("Data File|*.sqlite;*.mdb;*.xls;*.xlsx;*.accdb"),
                              .Folder = FMain.MainSettings().KXDataDir});
    // A name that does not exist is treated like Cancel: the page keeps its stored path, and no
    // records are opened for it.
    if (!choice || !QFileInfo::exists(choice->FileName)) {
      FDataFileDeclined = true;
      return;
    }
    Page.MoveLinkedFile(choice->FileName);
    chosenAgain = true;
  }
  FMain.Document().TakeDataLinkOf(Page);
  if (ReopenLinkedData(Page)) {
    Page.UseLinkedRecords(true);
    ShowLinkedRecords();
  } else {
    // The form that keeps the page's link is used on purpose: the file may be out of reach just
    // now, and the next save must not lose where it was.
    CloseRecordsKeepingPageLink();
  }
  // Relinking marks the page as changed along the way. A file the user picked is a real change
  // worth saving; following an unpacked copy or the document's file is not, so the mark is
  // cleared.
  Page.SetModified(chosenAgain);
}

// Opens the records a page links, by its stored link, without changing the page. True when the
// merge set is active afterwards.
bool TKXDataCommands::ReopenLinkedData(const TKXPageModel& Page)
{
  if (frmDM == nullptr)
    return false;
  const QString file = Page.DataLink().CurrentMDBFile;
  // Pages read from the older format take this route unless they link an address book, which opens
  // like those of newer pages.
  if (Page.ReadFromOld5File() && Page.DataLink().CurrentDataMode != QLatin1String("DM_ADDRESS")) {
    frmDM->OpenDataDB(file);
    return FMain.MergeSet().Active();
  }
  if (!frmDM->OpenADOConnection(frmDM->connData1, file))
    return false;
  QStringList tables;
  // Listing the tables can throw on a damaged or foreign file; the error is shown here and becomes
  // a plain false, so callers need no handler.
  try {
    tables = frmDM->connData1.GetTableNames();
  } catch (const EDatabaseError& error) {
    ErrorBox(error.Message());
    return false;
  }
  // What the file contains decides, not the mode stored in the page: with both tables present it
  // is opened by mode, group and index field, otherwise by table name.
  if (tables.contains(QStringLiteral("MEMBER")) && tables.contains(QStringLiteral("GROUP_GB")))
    FMain.OpenActiveMember(Page.DataLink().CurrentSelectMode, Page.DataLink().CurrentGroupID,
                           Page.DataLink().CurrentIndexField, QString());
  else
    FMain.OpenActiveMember(Page.DataLink().CurrentTableName);
  return FMain.MergeSet().Active();
}

// A data window may have let go of the records the page links (it opened
// another file on their connection, or failed to link one): they are opened
// again, or the design links none, so that page, grid and counter agree.
// Records not open before the window (a list the design could not reach,
// which the user was told of) are not looked for again.
void TKXDataCommands::SettleDataLink(bool RecordsWereOpen)
{
  TKXDesigner* page = FMain.CurrentDesigner();
  // Nothing to settle when no records were open before, when they still are, or when the page uses
  // no data.
  if (!RecordsWereOpen || FMain.MergeSet().Active() || page == nullptr || !page->Page().DataLink().UsedDB)
    return;
  FMain.Document().TakeDataLinkOf(page->Page());
  if (ReopenLinkedData(page->Page()))
    ShowLinkedRecords();
  else
    CloseRecordsKeepingPageLink();
}

void TKXDataCommands::lbtnDataCloseClick()
{
  TKXDesigner* page = FMain.CurrentDesigner();
  // Asked before closing, because closing makes the document forget the file and the comparison
  // would then fail.
  const bool unlinking = page != nullptr && FMain.Document().HoldsDataLinkOf(page->Page());
  CloseRecordsKeepingPageLink();
  // The document's link is empty by now, so copying it clears the page's. A page whose link is not
  // the document's keeps its own.
  if (unlinking)
    FMain.Document().CopyDataLinkTo(page->Page(), true);
}

// Closes the records and brings panel, counter and buttons back to their state without data. The
// page stops using records but keeps the stored file and table, so they can be opened again.
void TKXDataCommands::CloseRecordsKeepingPageLink()
{
  if (TKXDesigner* page = FMain.CurrentDesigner())
    page->Page().UseLinkedRecords(false);
  FMain.MergeSet().Close();
  FMain.Document().ForgetDataFile();
  FMain.Document().LeaveDataWindows(false);
  FMain.Document().SetDataTableName({});
  FMain.DataPanel()->hide();
  FControls.lbtnViewData->setChecked(false);
  FMain.DataCounter()->hide();
  FMain.SetEnabledWhenDifferent(FControls.btnCopyPage, true);
  FMain.SetEnabledWhenDifferent(FControls.btnPastePage, true);
  // Follows the closing of the merge set, as the buttons depend on whether records are open.
  FMain.SetDataBtnEnabled();
  // The stock may be changed again now that no data is linked.
  if (TKXPvLabel* preview = FMain.CurrentPrvLabel())
    FMain.KXPrvLabelAfterLabelChange(preview, 0);
}

// Moves the focus among the records or searches them, depending on the name of the action that
// called. Without open records it does nothing.
void TKXDataCommands::lbtnDataNextClick(QAction* Sender)
{
  if (!FMain.MergeSet().Active())
    return;
  const QString name = Sender->objectName();
  const int records = FMain.MergeSet().dsActiveMember->RecordCount();
  if (name == QLatin1String("lbtnDataFirst")) {
    FMain.MergeSet().FocusRecord(0);
    FMain.MergeSet().mnDataFindWord = 0;
  } else if (name == QLatin1String("lbtnDataPre")) {
    FMain.MergeSet().FocusRecord(FMain.MergeSet().FocusedRecord() - 1);
    // Read back after the move instead of worked out, so the search position matches the record
    // that really has the focus.
    FMain.MergeSet().mnDataFindWord = FMain.MergeSet().FocusedRecord();
  } else if (name == QLatin1String("lbtnDataNext")) {
    FMain.MergeSet().FocusRecord(FMain.MergeSet().FocusedRecord() + 1);
    FMain.MergeSet().mnDataFindWord = FMain.MergeSet().FocusedRecord();
  } else if (name == QLatin1String("lbtnDataLast")) {
    // Records count from 0: with 250 of them the last is 249.
    FMain.MergeSet().FocusRecord(records - 1);
    FMain.MergeSet().mnDataFindWord = records - 1;
  } else if (name == QLatin1String("lbtnDataSearch")) {
    // Columns the program keeps for itself are not offered as search fields. The names must match
    // the data exactly, odd spelling included.
    static const QStringList hidden{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM", "IMPORTANDINDEX"};
    TfrmDataManagerDialog prompt(FMain.Window());
    prompt.ShowPage(TfrmDataManagerDialog::tsMainFind);
    for (int column = 0; column < FMain.MergeSet().dsActiveMember->columnCount(); ++column)
      if (!hidden.contains(FMain.MergeSet().dsActiveMember->FieldName(column)))
        prompt.cbFindField->addItem(FMain.MergeSet().dsActiveMember->FieldName(column));
    // A search without a hit says so and asks again, until one is found or the user stops.
    while (FMain.PresentSearchPrompt(prompt) && !prompt.txtFindContent->text().isEmpty() &&
           !FMain.MergeSet().Search(prompt.cbFindField->currentText(), prompt.txtFindContent->text()))
      ShowCatalogMessage(70, FMain.Window(), prompt.txtFindContent->text());
  }
  // Runs after each command, a cancelled search too, so the view follows the focused record.
  FMain.dsActiveMemberDataChange();
}
