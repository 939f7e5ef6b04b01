#include "datamerge/UDataManager.h"

#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXDataStatements.h"
#include "datamerge/UDataManagerDialog.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

const QString RepeatField = QStringLiteral("NUM_OF_REPEAT");
const QString Members = QStringLiteral("MEMBER");
const QStringList ReservedFields{"SelectRow", "GROUP_SERIAL_NUM", "MEMBER_SERIAL_NUM", "IMPORTANDINDEX", RepeatField};

int NewestAddressGroup(TDbConnection& Connection)
{
  QSqlQuery newest = Connection.Select(QStringLiteral("SELECT max(GROUP_SERIAL_NUM) FROM GROUP_GB"));
  newest.next();
  return newest.value(0).toInt();
}

// Copies one address-book group's members into another: new record numbers,
// no ticks, every other field as it was.
void CopyAddressMembers(TDbConnection& Connection, int From, int To)
{
  QStringList fields;
  for (const TDbColumnInfo& column : Connection.Columns(Members))
    if (column.Name != QLatin1String("MEMBER_SERIAL_NUM") && column.Name != QLatin1String("GROUP_SERIAL_NUM") &&
        column.Name != QLatin1String("SelectRow"))
      fields << TJetSql::QuoteName(column.Name);
  const QString copied = fields.isEmpty() ? QString() : QStringLiteral(", ") + fields.join(QStringLiteral(", "));
  Connection.Execute(QStringLiteral("INSERT INTO MEMBER (SelectRow, GROUP_SERIAL_NUM%1) SELECT 0, :target%1 FROM "
                                    "MEMBER WHERE GROUP_SERIAL_NUM = :source")
                         .arg(copied),
                     {{QStringLiteral("target"), To}, {QStringLiteral("source"), From}});
}

void DeleteAddressGroup(TDbConnection& Connection, int Group)
{
  Connection.Execute(TKXDataStatements::DeleteAddressMembers(), {{QStringLiteral("group"), Group}});
  Connection.Execute(TKXDataStatements::DeleteAddressGroup(), {{QStringLiteral("group"), Group}});
}

} // namespace

bool TfrmDataManager::EnsureGroupTableExists(const QString& Group)
{
  if (DataConnection().GetTableNames().contains(isXLSOpen ? TKXWorkbookGroups::TableOf(Group) : Group))
    return true;
  ShowCatalogMessage(46, this);
  return false;
}

void TfrmDataManager::btnGroupAdd1_3Click(QPushButton* Button)
{
  const bool adding = Button == btnGroupAdd1_3;
  const QString selected = SelectedGroup();
  if (!adding && selected.isEmpty()) {
    ShowCatalogMessage(41, this);
    return;
  }
  if (isXLSOpen) {
    ShowCatalogMessage(42, this);
    return;
  }
  if (!HasOpenData())
    return;
  if (isQuorvelMDB) {
    AddressGroupCommand(Button);
    return;
  }
  QString focus = selected;
  try {
    if (Button == btnGroupDelete1_3) {
      if (ShowCatalogMessage(43, this) != 1 || !EnsureGroupTableExists(selected))
        return;
      dsMember->SetDataset(nullptr);
      FDataset.reset();
      DataConnection().Execute(TKXDataStatements::DropGroup(selected));
      focus.clear();
    } else {
      TfrmDataManagerDialog prompt(this);
      prompt.setFont(font());
      prompt.ShowPage(adding ? TfrmDataManagerDialog::tsGroupAdd : TfrmDataManagerDialog::tsGroupCopy);
      prompt.setWindowTitle(adding                      ? QStringLiteral("Add Group")
                            : Button == btnGroupCopy1_3 ? QStringLiteral("Copy Group")
                                                        : QStringLiteral("Move Group"));
      prompt.txtOldTable->setText(selected);
      if (!RunPrompt(prompt))
        return;
      const QString name = (adding ? prompt.txtNewTableName : prompt.txtNewTable)->text().trimmed();
      if (name.isEmpty()) {
        ShowCatalogMessage(37, this);
        return;
      }
      if (DataConnection().TableExists(name)) {
        WarningBoxOwned(this, QStringLiteral("The group \"%1\" already exists. Choose another name.").arg(name));
        return;
      }
      if (adding) {
        DataConnection().Execute(TKXDataStatements::CreateGroup(name));
      } else {
        const QString source = prompt.txtOldTable->text().trimmed();
        if (!EnsureGroupTableExists(source))
          return;
        dsMember->SetDataset(nullptr);
        FDataset.reset();
        TKXDataStatements::CopyGroup(DataConnection(), source, name);
        if (Button == btnGroupMove1_3)
          DataConnection().Execute(TKXDataStatements::DropGroup(source));
      }
      focus = name;
    }
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  // The list always follows the file, whatever the command achieved.
  mstrCurrentTableName = focus;
  DBConnectAndDisp(QStringLiteral("V9"));
  SelectGroupInList(mstrCurrentTableName);
}

void TfrmDataManager::AddressGroupCommand(QPushButton* Button)
{
  const bool adding = Button == btnGroupAdd1_3;
  const int row = lstGroupName1_3->currentRow();
  const int selectedId =
      row >= 0 && row < static_cast<int>(FAddressGroups.size()) ? FAddressGroups[static_cast<size_t>(row)].first : -1;
  QString focus = SelectedGroup();
  TDbConnection& data = FDM.connData1;
  try {
    if (Button == btnGroupDelete1_3) {
      if (ShowCatalogMessage(43, this) != 1)
        return;
      DeleteAddressGroup(data, selectedId);
      focus.clear();
    } else {
      TfrmDataManagerDialog prompt(this);
      prompt.setFont(font());
      prompt.ShowPage(adding ? TfrmDataManagerDialog::tsGroupAdd : TfrmDataManagerDialog::tsGroupCopy);
      prompt.txtOldTable->setText(SelectedGroup());
      if (!RunPrompt(prompt))
        return;
      const QString name = (adding ? prompt.txtNewTableName : prompt.txtNewTable)->text().trimmed();
      if (name.isEmpty()) {
        ShowCatalogMessage(37, this);
        return;
      }
      for (const auto& group : FAddressGroups)
        if (group.second.compare(name, Qt::CaseInsensitive) == 0) {
          WarningBoxOwned(this, QStringLiteral("The group \"%1\" already exists. Choose another name.").arg(name));
          return;
        }
      int source = -1;
      if (!adding) {
        for (const auto& group : FAddressGroups)
          if (group.second == prompt.txtOldTable->text().trimmed())
            source = group.first;
        if (source < 0) {
          ShowCatalogMessage(46, this);
          return;
        }
      }
      data.Database().transaction();
      try {
        data.Execute(TKXDataStatements::InsertAddressGroup(), {{QStringLiteral("name"), name}});
        if (!adding) {
          CopyAddressMembers(data, source, NewestAddressGroup(data));
          if (Button == btnGroupMove1_3)
            DeleteAddressGroup(data, source);
        }
      } catch (...) {
        data.Database().rollback();
        throw;
      }
      data.Database().commit();
      focus = name;
    }
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  DBConnectAndDisp(QString());
  SelectGroupInList(focus);
}

void TfrmDataManager::lstAllFields1_3Click()
{
  btnFieldDelete1_3->setEnabled(lstAllFields1_3->currentRow() >= 0 && lstAllFields1_3->currentItem()->isSelected());
}

QString TfrmDataManager::NextImageFieldNumber() const
{
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  int highest = 0;
  for (const QString& field : FieldList()) {
    if (!field.startsWith(QLatin1String("Image")))
      continue;
    const QRegularExpressionMatch number = digits.match(field.mid(5));
    if (number.hasMatch())
      highest = std::max(highest, number.captured(0).toInt());
  }
  return QString::number(highest + 1);
}

void TfrmDataManager::txtFieldName1_3PropertiesChange()
{
  if (cbFieldType1_3->currentText() == QLatin1String("Image")) {
    if (!(seFieldSize1_3->value() == 255 && !mstrFieldSizeBak.isEmpty()))
      mstrFieldSizeBak = QString::number(seFieldSize1_3->value());
    seFieldSize1_3->setValue(255);
    seFieldSize1_3->setEnabled(false);
    txtFieldName1_3->setText(QStringLiteral("Image") + NextImageFieldNumber());
    txtFieldName1_3->setEnabled(false);
  } else {
    seFieldSize1_3->setEnabled(true);
    txtFieldName1_3->setEnabled(true);
    if (!mstrFieldSizeBak.isEmpty()) {
      seFieldSize1_3->setValue(mstrFieldSizeBak.toInt());
      txtFieldName1_3->clear();
      mstrFieldSizeBak.clear();
    }
  }
  UpdateFieldAddButton();
}

void TfrmDataManager::UpdateFieldAddButton()
{
  btnFieldAdd1_3->setEnabled(!txtFieldName1_3->text().isEmpty() || cbFieldType1_3->currentIndex() >= 0 ||
                             chkRepeatBox1_3->isChecked());
}

void TfrmDataManager::btnFieldAdd1_3Click()
{
  const QString name = txtFieldName1_3->text().trimmed();
  if (ReservedFields.contains(name)) {
    ShowCatalogMessage(48, this);
    return;
  }
  if (!lstAllFields1_3->findItems(name, Qt::MatchFixedString).isEmpty()) {
    ShowCatalogMessage(49, this);
    return;
  }
  if (cbFieldType1_3->currentIndex() < 0) {
    ShowCatalogMessage(50, this);
    return;
  }
  const QString group = SelectedGroup();
  if (group.isEmpty()) {
    ShowCatalogMessage(51, this);
    return;
  }
  if (name.isEmpty()) {
    WarningBoxOwned(this, QStringLiteral("Please enter a field name."));
    return;
  }
  QString type = GetTextToAccessType(cbFieldType1_3->currentText());
  if (isXLSOpen)
    type = QStringLiteral("VARCHAR(255)");
  else if (type == QLatin1String("VARCHAR"))
    type = QStringLiteral("VARCHAR(%1)").arg(seFieldSize1_3->value());
  if (!isQuorvelMDB && !EnsureGroupTableExists(group))
    return;
  ChangeColumns(group, [&name, &type](TDbConnection& Data, const QString& Table) {
    Data.Execute(TKXDataStatements::AddField(Table, name, type));
  });
  if (cbFieldType1_3->currentText() == QLatin1String("Image"))
    txtFieldName1_3->setText(QStringLiteral("Image") + NextImageFieldNumber());
}

void TfrmDataManager::btnFieldDelete1_3Click()
{
  const QListWidgetItem* field = lstAllFields1_3->currentItem();
  if (!field || !field->isSelected()) {
    ShowCatalogMessage(50, this);
    return;
  }
  const QString name = field->text();
  if (name == RepeatField) {
    if (chkRepeatBox1_3->isChecked()) {
      chkRepeatBox1_3->setChecked(false);
      chkRepeatBox1_3Click();
    }
    return;
  }
  ChangeColumns(SelectedGroup(), [&name](TDbConnection& Data, const QString& Table) {
    Data.Execute(TKXDataStatements::DropField(Table, name));
  });
}

void TfrmDataManager::chkRepeatBox1_3Click()
{
  const bool present = !lstAllFields1_3->findItems(RepeatField, Qt::MatchExactly).isEmpty();
  const QString group = SelectedGroup();
  if (chkRepeatBox1_3->isChecked()) {
    if (lstAllFields1_3->count() == 0 || group.isEmpty()) {
      chkRepeatBox1_3->setChecked(false);
      ShowCatalogMessage(47, this);
      return;
    }
    if (present)
      return;
  } else {
    if (!present)
      return;
    if (ShowCatalogMessage(62, this) != 1) {
      chkRepeatBox1_3->setChecked(true);
      return;
    }
  }
  const bool adding = chkRepeatBox1_3->isChecked();
  ChangeColumns(group, [adding](TDbConnection& Data, const QString& Table) {
    if (adding) {
      Data.Execute(TKXDataStatements::AddRepeatCount(Table));
      Data.Execute(TKXDataStatements::FillRepeatCount(Table));
    } else {
      Data.Execute(TKXDataStatements::DropField(Table, RepeatField));
    }
  });
  UpdateFieldAddButton();
}

// A change of a group's columns, written into the file (or the workbook's
// working copy); the page then shows the group again as the file holds it.
void TfrmDataManager::ChangeColumns(const QString& Group,
                                    const std::function<void(TDbConnection& Data, const QString& Table)>& Change)
{
  const QString table = isQuorvelMDB ? Members : isXLSOpen ? TKXWorkbookGroups::TableOf(Group) : Group;
  try {
    dsMember->SetDataset(nullptr);
    FDataset.reset();
    Change(DataConnection(), table);
    if (isXLSOpen)
      SaveWorkbook();
  } catch (const EDatabaseError& error) {
    ReportError(error.Message());
  }
  mstrCurrentTableName = Group;
  DBConnectAndDisp(isQuorvelMDB ? QString() : QStringLiteral("V9"));
  SelectGroupInList(Group);
}
