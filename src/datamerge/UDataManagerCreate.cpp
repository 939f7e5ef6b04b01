#include "datamerge/UDataManager.h"

#include "common/KXShellServices.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXDataStatements.h"
#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QStringList ReservedFields{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM", "IMPORTANDINDEX",
                                 "NUM_OF_REPEAT"};

bool IsReservedField(const QString& Name)
{
  return ReservedFields.contains(Name.trimmed());
}

// A name typed for a file stays inside the chosen folder.
bool IsPlainFileName(const QString& Name)
{
  return !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) && Name != QLatin1String("..") &&
         Name != QLatin1String(".");
}

} // namespace

// --- easy data ---------------------------------------------------------------

void TfrmDataManager::rbExTableClick(int Item)
{
  if (Item < 0)
    return;
  try {
    if (!FDM.tbTA210.Active())
      FDM.tbTA210.Open();
    if (FDM.tbTA210.IsEmpty() || !FDM.tbTA210.Locate(QStringLiteral("TABL_NAME"), rbExTable->itemText(Item)))
      return;
    if (!FDM.tbTA220.Active())
      FDM.tbTA220.Open();
    QStringList headers;
    for (FDM.tbTA220.First(); !FDM.tbTA220.Eof(); FDM.tbTA220.Next())
      headers << FDM.tbTA220.FieldByName(QStringLiteral("FILD_NAME")).AsString();
    sbXLS->clear();
    sbXLS->setColumnCount(static_cast<int>(headers.size()));
    sbXLS->setHorizontalHeaderLabels(headers);
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
}

void TfrmDataManager::btnEasyCreateSaveClick()
{
  QString filter = QStringLiteral("xlsx (*.xlsx)");
  QString file = AskSaveFileName(QStringLiteral("Save As..."), QStringLiteral("xls (*.xls);;xlsx (*.xlsx)"),
                                 beSavePath1_1->text(), filter);
  if (file.isEmpty())
    return;
  // Workbooks are written in the current format only; an .xls name is told.
  const QFileInfo info(file);
  if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
    const QString chosen = file;
    file = info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? file + QLatin1Char('x')
                                                                                 : file + QStringLiteral(".xlsx");
    if (info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
      InfoBoxOwned(this, QStringLiteral("Excel 97-2003 workbooks cannot be written; the data is saved as the Excel "
                                        "workbook \"%1\" instead of \"%2\".")
                             .arg(file, chosen));
  }
  QList<TWorksheetCell> cells;
  for (int column = 0; column < sbXLS->columnCount(); ++column)
    cells.append({0, column, sbXLS->horizontalHeaderItem(column)->text()});
  int sheetRow = 1;
  for (int row = 0; row < sbXLS->rowCount(); ++row) {
    QList<TWorksheetCell> line;
    for (int column = 0; column < sbXLS->columnCount(); ++column)
      if (const QTableWidgetItem* item = sbXLS->item(row, column); item && !item->text().isEmpty())
        line.append({sheetRow, column, item->text()});
    if (!line.isEmpty()) {
      cells += line;
      ++sheetRow;
    }
  }
  TWorkbook book;
  book.Sheets.append(TWorksheet(QStringLiteral("Sheet1"), cells));
  try {
    WriteXlsxWorkbook(book, file);
  } catch (const EWorkbookError& error) {
    ReportError(error.Message());
    return;
  }
  FEasyRowsSaved = true;
  ShowCatalogMessage(36, this, file);
  ChangePage(3, file);
}

// --- data creation -----------------------------------------------------------

void TfrmDataManager::dlbSampleTable1_2Click()
{
  dlbSampleField1_2->clear();
  const QListWidgetItem* table = dlbSampleTable1_2->currentItem();
  if (!table)
    return;
  try {
    if (!FDM.tbTA210.Active())
      FDM.tbTA210.Open();
    if (!FDM.tbTA210.Locate(QStringLiteral("TABL_NAME"), table->text()))
      return;
    if (!FDM.tbTA220.Active())
      FDM.tbTA220.Open();
    for (FDM.tbTA220.First(); !FDM.tbTA220.Eof(); FDM.tbTA220.Next())
      dlbSampleField1_2->addItem(FDM.tbTA220.FieldByName(QStringLiteral("FILD_NAME")).AsString());
    FDM.tbTA220.First();
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  if (dlbSampleField1_2->count() > 0)
    dlbSampleField1_2->setCurrentRow(0);
  UpdateCreateButtons();
}

QString TfrmDataManager::UniqueNewFieldName(const QString& Name) const
{
  auto taken = [this](const QString& Candidate) {
    return !lstNewTable1_2->findItems(Candidate, Qt::MatchFixedString).isEmpty();
  };
  if (!taken(Name))
    return Name;
  for (int n = 1;; ++n)
    if (!taken(Name + QString::number(n)))
      return Name + QString::number(n);
}

void TfrmDataManager::btnOneAdd1_2Click(QPushButton* Button)
{
  auto addExample = [this](int Row) {
    if (!FDM.tbTA220.Active() || !FDM.tbTA220.Locate(QStringLiteral("FILD_NAME"), dlbSampleField1_2->item(Row)->text()))
      return;
    TKXFieldInfo field;
    field.FieldName = UniqueNewFieldName(FDM.tbTA220.FieldByName(QStringLiteral("FILD_NAME")).AsString());
    field.FieldType = FDM.tbTA220.FieldByName(QStringLiteral("DATA_TYPE")).AsString();
    field.FieldSize = static_cast<int>(FDM.tbTA220.FieldByName(QStringLiteral("FILD_SIZE")).AsInteger());
    CreateNewTable.Add(field);
    lstNewTable1_2->addItem(field.FieldName);
  };
  try {
    if (Button == btnOneAdd1_2) {
      const int row = dlbSampleField1_2->currentRow();
      if (row >= 0) {
        addExample(row);
        if (row + 1 < dlbSampleField1_2->count())
          dlbSampleField1_2->setCurrentRow(row + 1);
      }
    } else if (Button == btnAllAdd1_2) {
      for (int row = 0; row < dlbSampleField1_2->count(); ++row)
        addExample(row);
    } else if (Button == btnOneDelete1_2 || Button == btnUserDelete1_2) {
      const int row = lstNewTable1_2->currentRow();
      if (row >= 0) {
        delete lstNewTable1_2->takeItem(row);
        CreateNewTable.Delete(row);
        lstNewTable1_2->setCurrentRow(std::min(row, lstNewTable1_2->count() - 1));
      }
    } else if (Button == btnAllDelete1_2) {
      lstNewTable1_2->clear();
      CreateNewTable.Clear();
    } else if (Button == btnUserAdd1_2) {
      const QString name = txtFieldName1_2->text().trimmed();
      if (IsReservedField(name)) {
        ShowCatalogMessage(48, this);
        return;
      }
      TKXFieldInfo field;
      field.FieldName = UniqueNewFieldName(name);
      field.FieldType = GetTextToAccessType(cbFieldType1_2->currentText());
      field.FieldSize = seFieldSize1_2->value();
      CreateNewTable.Add(field);
      lstNewTable1_2->addItem(field.FieldName);
    }
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  UpdateCreateButtons();
}

void TfrmDataManager::UpdateCreateButtons()
{
  const bool examples = dlbSampleField1_2->count() > 0;
  const bool selected = lstNewTable1_2->currentRow() >= 0;
  const bool any = lstNewTable1_2->count() > 0;
  btnOneAdd1_2->setEnabled(examples);
  btnAllAdd1_2->setEnabled(examples);
  btnOneDelete1_2->setEnabled(selected);
  btnUserDelete1_2->setEnabled(selected);
  btnRenFieldName1_2->setEnabled(selected);
  btnAllDelete1_2->setEnabled(any);
  btnUserAdd1_2->setEnabled(!txtFieldName1_2->text().trimmed().isEmpty());
  btnCreateDB1_2->setEnabled(any);
}

void TfrmDataManager::btnRenFieldName1_2Click()
{
  const int row = lstNewTable1_2->currentRow();
  const QString name = txtRealfieldName1_2->text().trimmed();
  if (row < 0 || name.isEmpty())
    return;
  if (IsReservedField(name)) {
    ShowCatalogMessage(48, this);
    return;
  }
  for (int other = 0; other < lstNewTable1_2->count(); ++other)
    if (other != row && lstNewTable1_2->item(other)->text().compare(name, Qt::CaseInsensitive) == 0) {
      ShowCatalogMessage(49, this);
      return;
    }
  lstNewTable1_2->item(row)->setText(name);
  CreateNewTable.SetFieldName(row, name);
}

void TfrmDataManager::btnNext1_2Click()
{
  if (txtGroupName1_2->text().trimmed().isEmpty()) {
    ShowCatalogMessage(37, this);
    txtGroupName1_2->setFocus();
    return;
  }
  txtDBFileName1_2->clear();
  txtDBFileName1_2->setEnabled(true);
  beDBSavePath1_2->setEnabled(true);
  btnCreateDB1_2->setEnabled(true);
  txtDBFileName1_2->setFocus();
}

void TfrmDataManager::btnCreateDB1_2Click()
{
  const QString group = txtGroupName1_2->text().trimmed();
  static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
  if (group.isEmpty()) {
    ShowCatalogMessage(37, this);
    txtGroupName1_2->setFocus();
    return;
  }
  if (digitsOnly.match(group).hasMatch()) {
    ShowCatalogMessage(38, this);
    txtGroupName1_2->setFocus();
    return;
  }
  QString name = txtDBFileName1_2->text().trimmed();
  if (name.isEmpty()) {
    ShowCatalogMessage(39, this);
    txtDBFileName1_2->setFocus();
    return;
  }
  if (!IsPlainFileName(name)) {
    WarningBoxOwned(this, QStringLiteral("The file name \"%1\" may not name a folder.").arg(name));
    return;
  }
  if (!name.toUpper().contains(QLatin1String(".SQLITE")))
    name += QStringLiteral(".sqlite");
  const QDir folder(beDBSavePath1_2->text());
  const QString path = folder.filePath(name);

  QString backup;
  if (QFileInfo::exists(path)) {
    const QString title = name.section(QLatin1Char('.'), 0, 0);
    backup = folder.filePath(title + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMddhhmmss.")) +
                             QFileInfo(name).suffix());
    if (ShowCatalogMessage(40, this, QString(), QStringList{name, QFileInfo(backup).fileName()}) != 1)
      return;
  }

  // The new file is made whole under a name of its own and only then takes
  // the place of an existing one, which was copied aside first.
  CloseData();
  const QString building = folder.filePath(QStringLiteral(".~") + name);
  QFile::remove(building);
  bool made = false;
  QString reason;
  {
    TDbConnection connection;
    try {
      QFile empty(building);
      if (!empty.open(QIODevice::WriteOnly))
        throw EDatabaseError(TDbErrorKind::Locked, empty.errorString());
      empty.close();
      connection.Open(building);
      connection.Execute(TKXDataStatements::CreateGroup(group, &CreateNewTable));
      made = true;
    } catch (const EDatabaseError& error) {
      reason = error.Message();
    }
  }
  if (made && !backup.isEmpty() && !QFile::copy(path, backup)) {
    made = false;
    reason = QStringLiteral("The existing file could not be copied to \"%1\".").arg(backup);
  }
  // Renamed over the existing file in one step, so no moment leaves neither.
  if (made && std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0) {
    made = false;
    reason = QStringLiteral("The existing file \"%1\" could not be replaced: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (!made) {
    QFile::remove(building);
    ReportError(QStringLiteral("The data file \"%1\" was not created.\r\n%2").arg(path, reason));
    return;
  }

  isXLSOpen = false;
  FHost.UseSimpleData(false);
  mstrCurrentTableName = group;
  if (OpenDataFile(path, group))
    pgControl->setCurrentWidget(tbData1_3);

  CreateNewTable.Clear();
  lstNewTable1_2->clear();
  if (dlbSampleTable1_2->count() > 0)
    dlbSampleTable1_2->setCurrentRow(0);
  cbFieldType1_2->setCurrentText(QStringLiteral("String"));
  txtFieldName1_2->clear();
  txtRealfieldName1_2->clear();
  txtDBFileName1_2->clear();
  UpdateCreateButtons();
}
