#include "datamerge/UDataManager.h"

#include "common/uCommonMessages.h"
#include "datamerge/KXBatchFormats.h"
#include "datamerge/KXTypedNumbers.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool IsTextType(TFieldType Type)
{
  return Type == TFieldType::ftString || Type == TFieldType::ftWideString || Type == TFieldType::ftMemo ||
         Type == TFieldType::ftWideMemo;
}

QString TypeName(TFieldType Type)
{
  if (IsWholeNumberType(Type))
    return QStringLiteral("Integer");
  if (IsFloatType(Type))
    return QStringLiteral("Float");
  if (IsCurrencyType(Type))
    return QStringLiteral("Currency");
  if (Type == TFieldType::ftBoolean)
    return QStringLiteral("Yes/No");
  if (Type == TFieldType::ftDate || Type == TFieldType::ftTime || Type == TFieldType::ftDateTime)
    return QStringLiteral("Date/Time");
  return QString();
}

} // namespace

void TfrmDataManager::chkChange1_3Click()
{
  int mode = 1;
  for (QRadioButton* radio : {chkBatchApply1_3, chkFind1_3, chkChange1_3})
    if (radio->isChecked())
      mode = radio->property("Tag").toInt();
  QWidget* box = cbFieldNames1_3->parentWidget();
  for (QWidget* widget : box->findChildren<QWidget*>()) {
    const int tag = widget->property("Tag").toInt();
    if (tag != 0 && !qobject_cast<QRadioButton*>(widget))
      widget->setVisible(tag == mode || (mode == 3 && widget == txtSearchWord1_3));
  }
  lbFind->setText(mode == 1 ? QStringLiteral("Select style :") : QStringLiteral("Find text"));
  const QString ext = QFileInfo(stBarPanel0->text()).suffix().toUpper();
  const bool workbook = ext == QLatin1String("XLS") || ext == QLatin1String("XLSX");
  lbContent->setText(QStringLiteral("※ When you change the format selection in Excel data, \r the number type is "
                                    "changed to the string type."));
  lbContent->setVisible(mode == 1 && workbook);
}

void TfrmDataManager::RefuseValue(const QString& FieldName, TFieldType Type)
{
  const QString lead = BuildFieldTypeMessage(1, FieldName + QLatin1Char(';') + TypeName(Type), this);
  if (IsWholeNumberType(Type))
    ShowCatalogMessage(63, this, QString(),
                       QStringList{lead, QStringLiteral("Integer"), QStringLiteral("-999,999,999 ~ +999,999,999")});
  else if (IsCurrencyType(Type))
    ShowCatalogMessage(
        63, this, QString(),
        QStringList{lead, QStringLiteral("Currency"), QStringLiteral("-9,999,999,999,999 ~ +9,999,999,999,999")});
  else if (IsFloatType(Type))
    ShowCatalogMessage(64, this, QString(), QStringList{lead, QStringLiteral("Float")});
}

bool TfrmDataManager::CheckFieldTypeFor(QPushButton* Button, const QString& FieldName)
{
  const auto field = FDataset ? FDataset->FindField(FieldName) : std::nullopt;
  if (!field)
    return false;
  const TFieldType type = field->DataType();
  if (IsTextType(type))
    return true;
  const QString name = TypeName(type);
  if (name.isEmpty())
    return false;
  const QString lead = BuildFieldTypeMessage(1, FieldName + QLatin1Char(';') + name, this);
  if (Button->property("Tag").toInt() != 3 && Button != btnAllChangeWord1_3) {
    ShowCatalogMessage(67, this, QString(), QStringList{FieldName, name, name, Button->text()});
    return false;
  }
  const QString replacement = txtChangeWord1_3->text();
  if (type == TFieldType::ftBoolean) {
    ShowCatalogMessage(66, this, QString(), QStringList{lead, name});
    return false;
  }
  if (!TypeName(type).startsWith(QLatin1String("Date")) && CheckReplacedValue(type, FieldName, replacement).has_value())
    return true;
  if (TypeName(type).startsWith(QLatin1String("Date")))
    ShowCatalogMessage(65, this, QString(), QStringList{lead, name});
  else
    RefuseValue(FieldName, type);
  return false;
}

bool TfrmDataManager::WriteText(TDbBookmark Record, int Column, const QString& Text)
{
  if (!FDataset->BookmarkValid(Record))
    return false;
  FDataset->GotoBookmark(Record);
  const TDbFieldDef field = FDataset->FieldDef(Column);
  const std::optional<QString> value = CheckReplacedValue(field.DataType, field.Name, Text);
  if (!value)
    return false;
  return dsMember->WriteValue(FDataset->RecNo() - 1, Column, *value);
}

QList<TDbBookmark> TfrmDataManager::RowsWhere(int Column, const std::function<bool(const QString&)>& Matches)
{
  QList<TDbBookmark> rows;
  for (int row = 0; row < dsMember->RecordCount(); ++row)
    if (Matches(dsMember->DisplayText(row, Column)))
      rows << FDataset->GetBookmark();
  return rows;
}

bool TfrmDataManager::FindNextMatch(bool Replacing)
{
  const int column = dsMember->ColumnOfField(cbFieldNames1_3->currentText());
  const QString search = txtSearchWord1_3->text();
  int start = mnFindWord;
  if (Replacing && mbFindRepFlag) {
    start = mnFindRepWord;
    mbFindRepFlag = false;
  }
  for (bool wrapped = false;; wrapped = true) {
    for (int row = start; row < dsMember->RecordCount(); ++row) {
      const QString text = dsMember->DisplayText(row, column);
      if (!text.contains(search))
        continue;
      if (Replacing) {
        const TDbBookmark record = FDataset->GetBookmark();
        const TDbFieldDef field = FDataset->FieldDef(column);
        const QString replaced = QString(text).replace(search, txtChangeWord1_3->text(), Qt::CaseInsensitive);
        if (!WriteText(record, column, replaced)) {
          RefuseValue(field.Name, field.DataType);
          return true;
        }
        row = FDataset->RecNo() - 1;
      } else {
        mbFindRepFlag = true;
        mnFindRepWord = row;
      }
      FocusRow(row, column);
      mnFindWord = row + 1;
      ++mnFindWordCnt;
      return true;
    }
    if (wrapped)
      return false;
    mnFindWord = 0;
    mnFindWordCnt = 0;
    FocusRow(0, column);
    start = 0;
  }
}

void TfrmDataManager::btnSearchReplaceClick(QPushButton* Button)
{
  const QString field = cbFieldNames1_3->currentText();
  if (field.isEmpty() || txtSearchWord1_3->text().isEmpty() || !FDataset || dsMember->ColumnOfField(field) < 0)
    return;
  const bool replacing = Button->property("Tag").toInt() == 3;
  if (replacing && !CheckFieldTypeFor(Button, field))
    return;
  if (!FindNextMatch(replacing) && mnFindWordCnt == 0) {
    ShowCatalogMessage(52, this);
    ResetSearch();
    FocusRow(0);
  }
  if (mnFindWord >= dsMember->RecordCount()) {
    mnFindWord = 0;
    mnFindWordCnt = 0;
  }
}

void TfrmDataManager::btnAllChangeWord1_3Click()
{
  const QString field = cbFieldNames1_3->currentText();
  const int column = dsMember->ColumnOfField(field);
  if (field.isEmpty() || column < 0 || !CheckFieldTypeFor(btnAllChangeWord1_3, field))
    return;
  const QString search = txtSearchWord1_3->text(), replacement = txtChangeWord1_3->text();
  const QList<TDbBookmark> records = RowsWhere(
      column, [&search](const QString& Text) { return search.isEmpty() ? Text.isEmpty() : Text.contains(search); });
  int changed = 0;
  for (const TDbBookmark record : records) {
    FDataset->GotoBookmark(record);
    QString text = FDataset->Fields(column).DisplayText();
    // Only the first occurrence, compared as typed: "." and "*" are plain characters.
    const qsizetype at = search.isEmpty() ? 0 : text.indexOf(search);
    text.replace(at, search.size(), replacement);
    if (WriteText(record, column, text))
      ++changed;
  }
  ShowCatalogMessage(53, this, QString::number(changed));
}

void TfrmDataManager::btnBatchApply1_3Click()
{
  const QString field = cbFieldNames1_3->currentText();
  const int column = dsMember->ColumnOfField(field);
  if (field.isEmpty() || column < 0)
    return;
  if (isXLSOpen)
    SaveWorkbook();
  if (!CheckFieldTypeFor(btnBatchApply1_3, field) || cbForm->currentIndex() < 0)
    return;
  const auto format = static_cast<TBatchFormat>(cbForm->currentIndex());
  const QList<TDbBookmark> records = RowsWhere(column, [](const QString&) { return true; });
  int changed = 0;
  for (const TDbBookmark record : records) {
    FDataset->GotoBookmark(record);
    const QString text = FDataset->Fields(column).DisplayText();
    const TFormattedValue formatted = ApplyBatchFormat(format, text);
    if (formatted.Text != text)
      WriteText(record, column, formatted.Text);
    if (formatted.Changed)
      ++changed;
  }
  ShowCatalogMessage(53, this, QString::number(changed));
}
