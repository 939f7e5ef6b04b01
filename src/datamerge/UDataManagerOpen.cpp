/*
 * Opens a data file in the data manager and shows its groups as tabs, a group list and a grid.
 * OpenDataFile sets isXLSOpen and isQuorvelMDB, and the later steps read these flags to choose the
 * connection, the table and the fields to hide. DBConnectAndDisp then rebuilds the tabs and lists,
 * and ShowGroup or ShowAddressGroup puts a fresh FDataset behind the grid. The tab bar and the
 * group list follow each other by index, so both must be filled in the same order. The rest keeps
 * the list of recently opened files in the user database's TA400 table, restricted to DIVISION 1.
 */
#include "datamerge/UDataManager.h"

#include "common/KXShellServices.h"
#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXDataStatements.h"
#include "datamerge/KXShownRowsFit.h"
#include "datamerge/KXWorkbookCopy.h"
#include "platform/db/DbError.h"
#include "platform/db/DbFileKind.h"
#include "platform/db/JetSql.h"
#include "platform/sheet/Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>

namespace {

// lstGroupName1_3Click ticks the repeat box when the chosen group has a field of this name.
const QString RepeatField = QStringLiteral("NUM_OF_REPEAT");

// The extension decides first, in either case, so "list.xlsx" passes by name alone;
// DetectDbFileKind is asked only about files with other names.
bool IsWorkbookFile(const QString& File)
{
  const QString ext = QFileInfo(File).suffix().toUpper();
  return ext == QLatin1String("XLS") || ext == QLatin1String("XLSX") || DetectDbFileKind(File) == TDbFileKind::Workbook;
}

// Every kind of file the data manager reads, all together first, then kind by kind.
const QString DataFileFilter = QStringLiteral(
    "Data files|*.sqlite;*.mdb;*.accdb;*.xls;*.xlsx;*.csv;*.dbf;*.db;*.htm;*.html|SQLite data files|*.sqlite|"
    "Access databases|*.mdb;*.accdb|Excel workbooks|*.xls;*.xlsx|CSV text|*.csv|dBase tables|*.dbf|"
    "Paradox tables|*.db|HTML tables|*.htm;*.html|All files|*.*");

// An empty folder matches nothing; without that test QDir would take it as the current directory.
// The added slash keeps a sibling with the same beginning out: "/tmp/kx2/a.csv" is not under
// "/tmp/kx".
bool IsUnder(const QString& File, const QString& Folder)
{
  if (Folder.isEmpty())
    return false;
  const QString folder = QDir(Folder).absolutePath() + QLatin1Char('/');
  return QFileInfo(File).absoluteFilePath().startsWith(folder);
}

} // namespace

// An empty File asks the user for one. False means that nothing was opened: the choice was
// cancelled, the file is missing, or reading it failed. Once CloseData has run, a failure also
// leaves the earlier data closed.
bool TfrmDataManager::OpenDataFile(const QString& File, const QString& Group)
{
  QString file = File;
  if (file.isEmpty())
    file = AskOpenFileName(QStringLiteral("Open"), DataFileFilter, FHost.KXDataDir());
  if (file.isEmpty())
    return false;
  if (!QFileInfo::exists(file)) {
    ShowCatalogMessage(30, this, file);
    return false;
  }

  QString shown = file;
  if (IsWorkbookFile(file)) {
    TWorkbookCopyPlan plan;
    // Planning comes before CloseData, so an error here leaves the data that is already open as it
    // was.
    try {
      plan = PlanWorkbookCopy(this, file);
    } catch (const EWorkbookError& error) {
      ReportError(error.Message());
      return false;
    }
    // From here on the working copy is the open file, and its path is also what is recorded as
    // current below.
    shown = plan.Copy;
    CloseData();
    try {
      // Without plan.Write the file already at the copy's path is opened as it stands.
      if (plan.Write)
        TKXWorkbookGroups::WriteWorkingCopy(plan.Book, shown);
      FWorkbook.Open(shown);
    } catch (const EKXError& error) {
      ReportError(error.Message());
      return false;
    }
    // Both flags must be set before DBConnectAndDisp, which picks its source of group names by
    // isXLSOpen.
    isXLSOpen = true;
    isQuorvelMDB = false;
    DBConnectAndDisp(QStringLiteral("V9OpenXLS"));
  } else {
    CloseData();
    if (!FDM.OpenADOConnection(FDM.connData1, file))
      return false;
    isXLSOpen = false;
    const QStringList tables = FDM.connData1.GetTableNames();
    // Only a database holding both tables counts as an address database. Its groups are then rows
    // of GROUP_GB, and the empty argument below tells DBConnectAndDisp so; for other databases
    // each table is a group.
    isQuorvelMDB = tables.contains(QStringLiteral("MEMBER")) && tables.contains(QStringLiteral("GROUP_GB"));
    DBConnectAndDisp(isQuorvelMDB ? QString() : QStringLiteral("V9OpenMDB"));
  }

  QString group = Group;
  // A group may arrive in sheet notation: "[Sheet1$]" loses "$]" to become "[Sheet1", then the
  // leading bracket, leaving "Sheet1" as the list shows it.
  if (group.contains(QLatin1String("$]"))) {
    group.remove(QLatin1String("$]"));
    if (group.startsWith(QLatin1Char('[')))
      group.remove(0, 1);
  }
  // A named group that is not in the list leaves the current row alone; the first row is chosen
  // only when no name was given.
  const QList<QListWidgetItem*> found =
      group.isEmpty() ? QList<QListWidgetItem*>() : lstGroupName1_3->findItems(group, Qt::MatchExactly);
  if (!found.isEmpty())
    lstGroupName1_3->setCurrentItem(found.first());
  else if (group.isEmpty() && lstGroupName1_3->count() > 0)
    lstGroupName1_3->setCurrentRow(0);
  lstGroupName1_3Click();

  const QString current = isXLSOpen ? shown : FDM.connData1.FileName();
  SetCurrentDataFile(current, false);
  // Files in the temporary folder are not remembered as recent.
  if (!IsUnder(current, FHost.KXTempDir()))
    AddRecentDataFile(current);
  return true;
}

// Only whether Ver is empty matters here: empty reads address groups from GROUP_GB, any other text
// lists the tables or sheets of the open file.
void TfrmDataManager::DBConnectAndDisp(const QString& Ver)
{
  // The grid's model lets go of the dataset before it is destroyed, so that it never points at a
  // deleted one.
  dsMember->SetDataset(nullptr);
  FDataset.reset();
  // While this is set, dgMemberActiveTabChanged loads nothing, so removing and adding tabs cannot
  // open half-prepared groups. It must be cleared again on the normal paths and on a database
  // error, or the tabs would stay dead.
  isDelView = true;
  while (dgMemberTabs->count() > 0)
    dgMemberTabs->removeTab(0);
  lstGroupName1_3->clear();
  lstAllFields1_3->clear();
  cbFieldNames1_3->clear();
  FAddressGroups.clear();

  try {
    if (!Ver.isEmpty()) {
      const QStringList groups = isXLSOpen ? FWorkbook.GroupNames() : FDM.connData1.GetTableNames();
      for (const QString& group : groups) {
        dgMemberTabs->addTab(group);
        lstGroupName1_3->addItem(group);
      }
      isDelView = false;
      if (groups.isEmpty())
        return;
      // The last shown table and its sort order survive a reopening if the file still has that
      // table. With "Sheet2" remembered and only "Sheet1" and "Sheet3" present, "Sheet1" is shown
      // unsorted.
      if (!groups.contains(mstrCurrentTableName)) {
        mstrCurrentTableName = groups.first();
        mstrSortFieldName.clear();
        mstrSortOrder.clear();
      }
      dgMemberTabs->setCurrentIndex(static_cast<int>(groups.indexOf(mstrCurrentTableName)));
      ShowGroup(mstrCurrentTableName);
      mnGroupID = -1;
      return;
    }
    QSqlQuery groups = FDM.connData1.Select(
        QStringLiteral("SELECT GROUP_SERIAL_NUM, GROUP_NAME FROM GROUP_GB ORDER BY GROUP_SERIAL_NUM"));
    while (groups.next())
      FAddressGroups.emplace_back(groups.value(0).toInt(), groups.value(1).toString());
    // Tabs, list rows and FAddressGroups share one order, which lets a tab index find its group's
    // id later.
    for (const auto& [id, name] : FAddressGroups) {
      dgMemberTabs->addTab(name);
      lstGroupName1_3->addItem(name);
    }
    isDelView = false;
    if (!FAddressGroups.empty()) {
      dgMemberTabs->setCurrentIndex(0);
      ShowAddressGroup(FAddressGroups.front().first);
    }
  } catch (const EDatabaseError& error) {
    isDelView = false;
    ReportError(error.Message());
  }
}

// Shows one whole table or sheet. Database errors are left to the caller, and both callers here
// catch them.
void TfrmDataManager::ShowGroup(const QString& Group)
{
  // Assigning the new dataset deletes the old one, so the model has to be detached first.
  dsMember->SetDataset(nullptr);
  FDataset = std::make_unique<TDbDataset>(&DataConnection());
  FDataset->SetTableName(isXLSOpen ? TKXWorkbookGroups::TableOf(Group) : Group);
  FDataset->SetPaged(true);
  // Not each table has a SelectRow field, so it is looked up rather than assumed; where present,
  // new records start unticked.
  FDataset->OnNewRecord = [this] {
    if (const auto tick = FDataset->FindField(QStringLiteral("SelectRow")))
      tick->SetValue(false);
  };
  FDataset->Open();
  // The sort field is kept when the user changes groups, so it is applied only if this group has
  // such a field.
  if (!mstrSortFieldName.isEmpty() && FDataset->FindField(mstrSortFieldName))
    FDataset->SetSort(TJetSql::QuoteName(mstrSortFieldName) + QLatin1Char(' ') + mstrSortOrder);
  // Clears the number cleaning that ShowAddressGroup may have set on the same model.
  dsMember->CleanTyped = nullptr;
  dsMember->SetDataset(FDataset.get());
  mnGroupID = -1;
  RebuildColumns();
}

// All address groups live in the one MEMBER table, so a group is that table under a filter: id 7
// gives GROUP_SERIAL_NUM=7.
void TfrmDataManager::ShowAddressGroup(int GroupId)
{
  dsMember->SetDataset(nullptr);
  FDataset = std::make_unique<TDbDataset>(&FDM.connData1);
  FDataset->SetTableName(QStringLiteral("MEMBER"));
  FDataset->SetPaged(true);
  FDataset->SetIndexFieldNames(QStringLiteral("MEMBER_SERIAL_NUM"));
  FDataset->SetFilter(QStringLiteral("GROUP_SERIAL_NUM=%1").arg(GroupId));
  FDataset->SetFiltered(true);
  // A new record takes the id of the group on show; without it the record would fall outside the
  // filter.
  FDataset->OnNewRecord = [this, GroupId] {
    FDataset->FieldByName(QStringLiteral("GROUP_SERIAL_NUM")).SetValue(GroupId);
    FDataset->FieldByName(QStringLiteral("SelectRow")).SetValue(false);
  };
  FDataset->Open();
  if (!mstrSortFieldName.isEmpty() && FDataset->FindField(mstrSortFieldName))
    FDataset->SetSort(TJetSql::QuoteName(mstrSortFieldName) + QLatin1Char(' ') + mstrSortOrder);
  dsMember->CleanTyped = &CleanTypedNumber;
  dsMember->SetDataset(FDataset.get());
  mnGroupID = GroupId;
  RebuildColumns();
}

// Sets the hidden state of each column both ways, so a column hidden for the previous group comes
// back when the new one has an ordinary field there.
void TfrmDataManager::RebuildColumns()
{
  static const QStringList hidden{"IMPORTANDINDEX", "MEMBER_SERIAL_NUM", "GROUP_SERIAL_NUM"};
  for (int column = 0; column < dsMember->columnCount(); ++column)
    dgMember->setColumnHidden(column, hidden.contains(dsMember->FieldName(column)));
  // With no sorted field in this group the column is negative, and the header then shows no sort
  // arrow. Any order other than "DESC" is shown as ascending.
  const int sorted = dsMember->ColumnOfField(mstrSortFieldName);
  dgMember->horizontalHeader()->setSortIndicator(sorted, mstrSortOrder == QLatin1String("DESC") ? Qt::DescendingOrder
                                                                                                : Qt::AscendingOrder);
  FitColumnsToShownRows(*dgMember);
}

void TfrmDataManager::ResetSearch()
{
  mnFindWord = 0;
  mnFindWordCnt = 0;
  mbFindRepFlag = false;
}

// The search is reset even when the tab change is otherwise ignored, as during a rebuild of the
// tabs.
void TfrmDataManager::dgMemberActiveTabChanged(int Index)
{
  ResetSearch();
  if (Index < 0 || isDelView || dgMemberTabs->tabText(Index).isEmpty())
    return;
  try {
    if (isQuorvelMDB) {
      ShowAddressGroup(FAddressGroups.at(static_cast<size_t>(Index)).first);
    } else {
      mstrCurrentTableName = dgMemberTabs->tabText(Index);
      ShowGroup(mstrCurrentTableName);
    }
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  // The comparison here and its twin in lstGroupName1_3Click let list and tabs follow each other
  // and stop as soon as both are on the same row.
  if (lstGroupName1_3->currentRow() != Index)
    lstGroupName1_3->setCurrentRow(Index);
  lstGroupName1_3Click();
}

// Fills both field choosers with the group's columns, leaving out the bookkeeping ones. Which
// those are depends on the source; a workbook has none to leave out.
void TfrmDataManager::FillFieldList(const QString& Group)
{
  lstAllFields1_3->clear();
  cbFieldNames1_3->clear();
  const QStringList system = isXLSOpen      ? QStringList()
                             : isQuorvelMDB ? QStringList{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM"}
                                            : QStringList{"IMPORTANDINDEX", "SelectRow"};
  // An address group's name is not a table name: its fields are always those of MEMBER.
  const QString table = isQuorvelMDB ? QStringLiteral("MEMBER") : isXLSOpen ? TKXWorkbookGroups::TableOf(Group) : Group;
  for (const TDbColumnInfo& column : DataConnection().Columns(table))
    if (!system.contains(column.Name)) {
      lstAllFields1_3->addItem(column.Name);
      cbFieldNames1_3->addItem(column.Name);
    }
}

// Does nothing without a current row. If the columns cannot be read, it stops before the tabs are
// moved.
void TfrmDataManager::lstGroupName1_3Click()
{
  const int row = lstGroupName1_3->currentRow();
  if (row < 0)
    return;
  try {
    FillFieldList(lstGroupName1_3->item(row)->text());
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
    return;
  }
  chkRepeatBox1_3->setChecked(!lstAllFields1_3->findItems(RepeatField, Qt::MatchExactly).isEmpty());
  if (dgMemberTabs->currentIndex() != row)
    dgMemberTabs->setCurrentIndex(row);
  // The field list was just refilled, so no field is chosen that could be deleted.
  btnFieldDelete1_3->setEnabled(false);
}

// Takes the first row with this text. Without a match, the fields of the row already current are
// loaded again.
void TfrmDataManager::SelectGroupInList(const QString& Group)
{
  for (int row = 0; row < lstGroupName1_3->count(); ++row)
    if (lstGroupName1_3->item(row)->text() == Group) {
      lstGroupName1_3->setCurrentRow(row);
      break;
    }
  lstGroupName1_3Click();
}

void TfrmDataManager::SaveWorkbook()
{
  if (!FWorkbook.Active())
    return;
  // A cell still being edited must be posted first, or its text would be missing from the saved
  // workbook.
  dgMember->PostPendingEdit();
  try {
    FWorkbook.Save();
  } catch (const EKXError& error) {
    ReportError(error.Message());
  }
}

// --- recent data files ------------------------------------------------------

void TfrmDataManager::ListRecentDataFiles()
{
  dgRecent->setRowCount(0);
  try {
    // Newest first; ID settles the order of files opened at the same moment.
    QSqlQuery recent = TKXUserDatabase::Tables().Select(QStringLiteral(
        "SELECT ID, FILE_NAME, FILE_PATH, REGI_DATE FROM TA400 WHERE DIVISION = 1 ORDER BY REGI_DATE DESC, ID DESC"));
    while (recent.next()) {
      const int row = dgRecent->rowCount();
      dgRecent->insertRow(row);
      auto* name = new QTableWidgetItem(recent.value(1).toString());
      // The record's ID travels with the name cell, where btnSelectDelete1_4Click reads it back.
      name->setData(Qt::UserRole, recent.value(0));
      dgRecent->setItem(row, 0, name);
      dgRecent->setItem(row, 1, new QTableWidgetItem(recent.value(2).toString()));
    }
  } catch (const EDatabaseError&) {
    // The recent list is a convenience; a user database without it lists nothing.
  }
}

// A file already listed only gets a new date, which moves it to the top instead of listing it
// twice.
void TfrmDataManager::AddRecentDataFile(const QString& File)
{
  try {
    TDbConnection& userTables = TKXUserDatabase::Tables();
    QSqlQuery count = userTables.Select(QStringLiteral("SELECT count(*) FROM TA400 WHERE DIVISION = 1"));
    count.next();
    const bool known = [&userTables, &File] {
      QSqlQuery same =
          userTables.Select(QStringLiteral("SELECT ID FROM TA400 WHERE DIVISION = 1 AND FILE_PATH = :FilePath"),
                            {{QStringLiteral("FilePath"), File}});
      return same.next();
    }();
    // Room is made only for a new file. With 16 entries the oldest is deleted before the insert,
    // so the list stays at 16; with 15 it simply grows to 16.
    if (!known && count.value(0).toInt() > 15)
      userTables.Execute(QStringLiteral("DELETE FROM TA400 WHERE ID IN (SELECT ID FROM TA400 WHERE DIVISION = 1 "
                                        "ORDER BY REGI_DATE, ID LIMIT 1)"));
    const QDateTime now = QDateTime::currentDateTime();
    if (known)
      userTables.Execute(
          QStringLiteral("UPDATE [TA400] SET REGI_DATE = :RegiDate WHERE FILE_PATH = :FilePath AND DIVISION = 1"),
          {{QStringLiteral("RegiDate"), now}, {QStringLiteral("FilePath"), File}});
    else
      userTables.Execute(QStringLiteral("INSERT INTO [TA400] (FILE_NAME, FILE_PATH, DIVISION, REGI_DATE) VALUES "
                                        "(:FileName, :FilePath, 1, :RegiDate)"),
                         {{QStringLiteral("FileName"), QFileInfo(File).fileName()},
                          {QStringLiteral("FilePath"), File},
                          {QStringLiteral("RegiDate"), now}});
  } catch (const EDatabaseError&) {
    // Opening the data matters more than remembering it.
  }
}

void TfrmDataManager::btnSelectOpen1_4Click()
{
  const int row = dgRecent->currentRow();
  const QString path = row >= 0 && dgRecent->item(row, 1) ? dgRecent->item(row, 1)->text() : QString();
  if (path.isEmpty())
    return;
  // A file that has gone is reported, but its entry stays in the list until the user deletes it.
  if (!QFileInfo::exists(path)) {
    ShowCatalogMessage(21, this);
    return;
  }
  ChangePage(3, path);
}

void TfrmDataManager::btnSelectDelete1_4Click()
{
  const int row = dgRecent->currentRow();
  const QVariant id = row >= 0 && dgRecent->item(row, 0) ? dgRecent->item(row, 0)->data(Qt::UserRole) : QVariant();
  // The id is null when no row is chosen, and the user is told instead of a statement being run.
  if (id.isNull()) {
    ShowCatalogMessage(54, this);
    return;
  }
  try {
    TKXUserDatabase::Tables().Execute(QStringLiteral("DELETE FROM TA400 WHERE ID = :id"), {{QStringLiteral("id"), id}});
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  // The list is read again even after a failed delete, so the grid shows what the table really
  // holds.
  ListRecentDataFiles();
}

void TfrmDataManager::btnAllDelete1_4Click()
{
  // Only answer 1 goes ahead with the deletion.
  if (ShowCatalogMessage(55, this) != 1)
    return;
  try {
    TKXUserDatabase::Tables().Execute(QStringLiteral("DELETE FROM TA400 WHERE DIVISION = 1"));
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  ListRecentDataFiles();
}
