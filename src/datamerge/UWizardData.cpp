/*
 * Runs a two-page dialog that turns a data file into merge records and placed fields. A path,
 * typed or chosen, goes through UseFile, which swaps a workbook for its working copy, and then
 * ConnectDataFile opens the connection and ListTables fills the list. Picking an entry opens it as
 * a read-only dataset behind the grid and hands its column names to the placing page. Objects are
 * taken down in a fixed order, grid model first, then dataset, then connection, since each reads
 * from the next. Apply passes path and table name to the ApplyToMain callback and closes the
 * dialog only when that returns true.
 */
#include "datamerge/UWizardData.h"

#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXFieldPlacing.h"
#include "datamerge/KXPostalCodes.h"
#include "datamerge/KXWorkbookCopy.h"
#include "datamerge/KXWorkbookGroups.h"
#include "designer/view/KXDesigner.h"
#include "platform/Exceptions.h"
#include "platform/FileChooser.h"
#include "platform/db/DbDataset.h"
#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves two filters: ListTables drops tables with these names from files that are not workbooks,
// and BuildFieldList hides columns with these names and keeps them off the placing page.
// QStringList::contains compares case-sensitively here, so a name must match exactly.
const QStringList SystemFields{QStringLiteral("MEMBER_SERIAL_NUM"), QStringLiteral("GROUP_SERIAL_NUM"),
                               QStringLiteral("SelectRow"), QStringLiteral("IMPORTANDINDEX")};

// Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the path box would
// also press one of them. Switching that off leaves Enter to finish the edit alone.
QPushButton* PageButton(const char* Name, const char* Caption, QWidget* Parent)
{
  auto* Button = new QPushButton(QString::fromLatin1(Caption), Parent);
  Button->setObjectName(QLatin1String(Name));
  Button->setAutoDefault(false);
  return Button;
}

} // namespace

TfrmWizardData::TfrmWizardData(TfrmDM& DataModule, TKXDesigner& MainPage, QWidget* Owner)
    : QDialog(Owner), pgWizard(new QStackedWidget(this)), edFileName(new QLineEdit(this)),
      edFileNameButton(new QToolButton(this)), lstTable(new QListWidget(this)), dbgList(new QTableView(this)),
      Placing(new TKXFieldPlacing(this)), btnPrev(PageButton("btnPrev", "Previous", this)),
      btnNext(PageButton("btnNext", "Next", this)), btnOk(PageButton("btnOk", "Apply", this)), FDM(DataModule),
      FMainPage(MainPage), DataSource1(new TKXDataGridModel(this))
{
  setObjectName(QStringLiteral("frmWizardData"));
  setWindowTitle(QStringLiteral("Data Wizard"));
  pgWizard->setObjectName(QStringLiteral("pgWizard"));
  edFileName->setObjectName(QStringLiteral("edFileName"));
  edFileNameButton->setObjectName(QStringLiteral("edFileNameButton"));
  edFileNameButton->setText(QStringLiteral("..."));
  lstTable->setObjectName(QStringLiteral("lstTable"));
  dbgList->setObjectName(QStringLiteral("dbgList"));
  dbgList->setModel(DataSource1);
  dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  auto* tsLoadFile = new QWidget(pgWizard);
  tsLoadFile->setObjectName(QStringLiteral("tsLoadFile"));
  auto* cxLabel1 = new QLabel(QStringLiteral("File path"), tsLoadFile);
  cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
  auto* FileRow = new QHBoxLayout;
  FileRow->addWidget(cxLabel1);
  FileRow->addWidget(edFileName, 1);
  FileRow->addWidget(edFileNameButton);
  auto* Tables = new QHBoxLayout;
  Tables->addWidget(lstTable, 1);
  Tables->addWidget(dbgList, 3);
  auto* LoadLayout = new QVBoxLayout(tsLoadFile);
  LoadLayout->addLayout(FileRow);
  LoadLayout->addLayout(Tables, 1);
  Placing->setParent(pgWizard);
  Placing->setObjectName(QStringLiteral("tsDrawFile"));
  pgWizard->addWidget(tsLoadFile);
  pgWizard->addWidget(Placing);

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btnPrev);
  Buttons->addWidget(btnNext);
  Buttons->addWidget(btnOk);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(pgWizard, 1);
  Layout->addLayout(Buttons);
  resize(820, 520);

  connect(edFileNameButton, &QToolButton::clicked, this, &TfrmWizardData::edFileNamePropertiesButtonClick);
  connect(edFileName, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes when the box merely loses focus. The modified flag is set by
    // typing and cleared by setText, so a path put there by code, or left as it was, does not load
    // again and throw away the placed fields.
    if (edFileName->isModified())
      UseFile(edFileName->text());
    edFileName->setModified(false);
  });
  connect(lstTable, &QListWidget::itemClicked, this, &TfrmWizardData::lstTableClick);
  connect(btnPrev, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(btnNext, &QPushButton::clicked, this, [this] { ShowPage(1); });
  connect(btnOk, &QPushButton::clicked, this, &TfrmWizardData::btnOkClick);
  // On the placing page "Apply" is there exactly while fields are placed.
  connect(Placing, &TKXFieldPlacing::ButtonsUpdated, this,
          [this] { btnOk->setEnabled(pgWizard->currentIndex() == 1 && Placing->HasPlacedFields()); });
  CopyStockToSurface();
  ShowPage(0);
}

// Members are destroyed before QDialog deletes its child objects, so the model outlives tbFrom.
// Detaching it here keeps it from pointing at a freed dataset.
TfrmWizardData::~TfrmWizardData()
{
  DataSource1->SetDataset(nullptr);
}

void TfrmWizardData::CopyStockToSurface()
{
  Placing->CopyStockFrom(FMainPage);
}

// The first show opens a path that was put in the box beforehand; with an empty box
// ConnectDataFile returns at once. Later shows keep the table and page as they were.
void TfrmWizardData::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (FShown)
    return;
  FShown = true;
  ConnectDataFile();
  ShowPage(0);
}

// Page 0 is the file page, page 1 the placing page. The index is switched first because the
// ButtonsUpdated handler reads it to decide whether Apply may be enabled.
void TfrmWizardData::ShowPage(int Page)
{
  pgWizard->setCurrentIndex(Page);
  btnPrev->setEnabled(Page == 1);
  btnNext->setEnabled(Page == 0);
  btnOk->setEnabled(Page == 1);
  if (Page == 1)
    Placing->UpdateButtons();
}

// Depends on mstrEXT, which UseFile and ConnectDataFile store in lower case, so "Members.XLSX"
// counts as a workbook. Ask only after one of them has set it for the current path.
bool TfrmWizardData::IsWorkbook() const
{
  return mstrEXT == QLatin1String("xls") || mstrEXT == QLatin1String("xlsx");
}

// The model lets go of the dataset before it is freed, and calling this with no table open does no
// harm.
void TfrmWizardData::CloseTable()
{
  DataSource1->SetDataset(nullptr);
  tbFrom.reset();
}

void TfrmWizardData::edFileNamePropertiesButtonClick()
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose(
      {.Owner = this,
       .Title = QStringLiteral("Open"),
       .Filter = QStringLiteral("Data|*.xls; *.xlsx; *.mdb; *.accdb; *.sqlite; *.csv; *.dbf; *.db; *.htm; *.html"),
       .Folder = QFileInfo(edFileName->text()).absolutePath()});
  if (Choice)
    UseFile(Choice->FileName);
}

void TfrmWizardData::UseFile(const QString& File)
{
  edFileName->setText(File);
  // Needed before IsWorkbook can answer. ConnectDataFile derives it again, since the path may by
  // then be that of the copy.
  mstrEXT = QFileInfo(File).suffix().toLower();
  // A workbook is never written: typed or chosen, its copy is worked on.
  if (IsWorkbook() && !UseWorkingCopy())
    return;
  ConnectDataFile();
}

bool TfrmWizardData::UseWorkingCopy()
{
  const QString File = edFileName->text();
  // A working copy's name maps to itself, so choosing the copy directly does not make a copy of
  // the copy.
  if (TKXWorkbookGroups::WorkingCopyName(File) == File)
    return true;
  try {
    // Planning comes before anything is closed: if it throws, the table and connection in use stay
    // open and the path box keeps the chosen file.
    const TWorkbookCopyPlan Plan = PlanWorkbookCopy(this, File);
    // The copy may be the file the merge reads now.
    CloseTable();
    ac.Close();
    if (Plan.Write)
      TKXWorkbookGroups::WriteWorkingCopy(Plan.Book, Plan.Copy);
    // From here on the box names the copy, and the connection, the postal code repair and Apply
    // all take their path from the box.
    edFileName->setText(Plan.Copy);
    return true;
  } catch (const EKXError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return false;
  }
}

void TfrmWizardData::ConnectDataFile()
{
  const QString File = edFileName->text();
  if (File.isEmpty())
    return;
  // The dataset runs on the connection and so goes first. The table list and the placing page's
  // fields are emptied before the new file is opened, so a file that fails to open does not leave
  // the entries of the previous one on show.
  CloseTable();
  ac.Close();
  lstTable->clear();
  Placing->SetFields({});
  mstrEXT = QFileInfo(File).suffix().toLower();
  if (!FDM.OpenADOConnection(ac, File))
    return;
  ListTables();
}

// An error while reading the names is shown and the list is then built from what there is: nothing
// for a workbook or database, but still the one title entry for a csv, dbf or db file.
QStringList TfrmWizardData::ListTables()
{
  lstTable->setEnabled(false);
  lstTable->clear();
  QStringList Names;
  QStringList Tables;
  try {
    Tables = ac.GetTableNames();
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
  }
  // A text file or a dBase or Paradox table is one table, listed by the
  // file's title.
  if (mstrEXT == QLatin1String("csv") || mstrEXT == QLatin1String("dbf") || mstrEXT == QLatin1String("db"))
    Tables = QStringList{GetFileTitle(edFileName->text())};
  for (QString Name : Tables) {
    if (IsWorkbook()) {
      // Worksheets end in "$"; other names are named ranges.
      Name.remove(QLatin1Char('\''));
      // Quotes are gone by now, so a sheet given as 'My List$' in quotes is listed as My List,
      // while a named range such as Prices has no "$" and is left out. SourceTable and
      // ChosenTableName put the "$" back.
      if (Name.endsWith(QLatin1Char('$')))
        Names << Name.chopped(1);
    } else if (!SystemFields.contains(Name)) {
      Names << Name;
    }
  }
  lstTable->addItems(Names);
  lstTable->setEnabled(true);
  if (lstTable->count() > 0) {
    // setCurrentRow does not emit itemClicked, so the click handler is called by hand to open the
    // first table.
    lstTable->setCurrentRow(0);
    lstTableClick();
  }
  return Names;
}

// For an entry "Members" this gives "[Members$]" in a workbook, "Members#csv" for a csv file and
// plain "Members" otherwise. It is empty when no entry is current, which btnOkClick takes as
// nothing to apply.
QString TfrmWizardData::ChosenTableName() const
{
  const QListWidgetItem* Item = lstTable->currentItem();
  if (Item == nullptr)
    return QString();
  return IsWorkbook() ? QStringLiteral("[") + Item->text() + QStringLiteral("$]") : SourceTable(Item->text());
}

// The dataset takes a worksheet without the brackets that ChosenTableName adds, so "Members"
// becomes "Members$" here.
QString TfrmWizardData::SourceTable(const QString& Entry) const
{
  if (IsWorkbook())
    return Entry + QLatin1Char('$');
  return mstrEXT == QLatin1String("csv") ? Entry + QStringLiteral("#csv") : Entry;
}

void TfrmWizardData::lstTableClick()
{
  CloseTable();
  const QListWidgetItem* Item = lstTable->currentItem();
  if (Item == nullptr)
    return;
  // The repair may rewrite the file and reopen the connection, so it has to happen before a
  // dataset is opened on it.
  if (IsWorkbook())
    RepairPostalCodesOfCopy(Item->text());
  tbFrom = std::make_unique<TDbDataset>(&ac);
  tbFrom->SetReadOnly(true);
  tbFrom->SetTableName(SourceTable(Item->text()));
  try {
    tbFrom->Open();
  } catch (const EDatabaseError& Error) {
    tbFrom.reset();
    ErrorBoxOwned(this, Error.Message());
    return;
  }
  DataSource1->SetDataset(tbFrom.get());
  BuildFieldList();
}

void TfrmWizardData::RepairPostalCodesOfCopy(const QString& Sheet)
{
  // A file that is not its own working copy is left alone, which is what keeps originals
  // unwritten.
  const QString File = edFileName->text();
  if (TKXWorkbookGroups::WorkingCopyName(File) != File)
    return;
  try {
    TWorkbook Book = LoadWorkbook(File);
    // The sheets are taken by reference, so the repair changes Book itself, which is then written
    // whole. With no code repaired nothing is written; otherwise the connection is opened anew so
    // that it reads the repaired file.
    for (TWorksheet& Each : Book.Sheets)
      if (Each.Name == Sheet && RepairPostalCodes(Each) > 0) {
        TKXWorkbookGroups::WriteWorkingCopy(Book, File);
        ac.Open(File);
        return;
      }
  } catch (const EKXError& Error) {
    ErrorBoxOwned(this, Error.Message());
  }
}

void TfrmWizardData::BuildFieldList()
{
  QStringList Fields;
  for (int Column = 0; Column < DataSource1->columnCount(); ++Column) {
    const QString Name = DataSource1->FieldName(Column);
    const bool System = SystemFields.contains(Name);
    // System columns are hidden rather than removed, so the grid's column numbers stay those of
    // the model.
    dbgList->setColumnHidden(Column, System);
    if (!System)
      Fields << Name;
  }
  // Fields placed for another table are taken back.
  Placing->RemoveFieldObjects(true);
  Placing->SetFields(Fields);
  dbgList->resizeColumnsToContents();
}

void TfrmWizardData::btnOkClick()
{
  // The question appears only when the page has changes, and answer 1 is the one that clears the
  // design. Nothing is cleared here: the choice is only passed on to ApplyToMain.
  const bool ClearDesign = FMainPage.Modified() && ShowCatalogMessage(80, this) == 1;
  const QString TableName = ChosenTableName();
  if (TableName.isEmpty() || !Placing->HasPlacedFields() || !ApplyToMain)
    return;
  // A false result leaves the wizard open with file, table and placed fields intact, so the user
  // can choose again.
  if (!ApplyToMain(edFileName->text(), TableName, ClearDesign))
    return;
  accept();
}
