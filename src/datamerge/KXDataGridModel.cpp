#include "datamerge/KXDataGridModel.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"

namespace {

bool IsTick(TFieldType Type)
{
  return Type == TFieldType::ftBoolean;
}

} // namespace

TKXDataGridModel::TKXDataGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TKXDataGridModel::SetDataset(TDbDataset* Dataset)
{
  beginResetModel();
  FDataset = Dataset;
  endResetModel();
}

void TKXDataGridModel::Reload()
{
  beginResetModel();
  endResetModel();
}

int TKXDataGridModel::RecordCount() const
{
  return FDataset && FDataset->Active() ? FDataset->RecordCount() : 0;
}

bool TKXDataGridModel::IsNewRow(int Row) const
{
  return FDataset && FDataset->CanModify() && Row == RecordCount();
}

int TKXDataGridModel::rowCount(const QModelIndex& Parent) const
{
  if (Parent.isValid() || !FDataset || !FDataset->Active())
    return 0;
  return RecordCount() + (FDataset->CanModify() ? 1 : 0);
}

int TKXDataGridModel::columnCount(const QModelIndex& Parent) const
{
  return Parent.isValid() || !FDataset || !FDataset->Active() ? 0 : FDataset->FieldCount();
}

bool TKXDataGridModel::GotoRow(int Row) const
{
  if (!FDataset || !FDataset->Active() || Row < 0 || Row >= RecordCount())
    return false;
  const int current = FDataset->RecNo() - 1;
  if (current != Row)
    FDataset->MoveBy(Row - current);
  return true;
}

int TKXDataGridModel::ColumnOfField(const QString& FieldName) const
{
  if (!FDataset || !FDataset->Active())
    return -1;
  for (int i = 0; i < FDataset->FieldCount(); ++i)
    if (FDataset->FieldDef(i).Name == FieldName)
      return i;
  return -1;
}

QString TKXDataGridModel::FieldName(int Column) const
{
  return FDataset && Column >= 0 && Column < FDataset->FieldCount() ? FDataset->FieldDef(Column).Name : QString();
}

QString TKXDataGridModel::DisplayText(int Row, int Column) const
{
  if (!GotoRow(Row) || Column < 0 || Column >= FDataset->FieldCount())
    return {};
  return FDataset->Fields(Column).DisplayText();
}

// Painting reads each record where it stands: moving the cursor would post
// an edit still waiting for the user's answer, and ask its question again
// from inside the paint.
QVariant TKXDataGridModel::data(const QModelIndex& Index, int Role) const
{
  // The new-record row shows nothing until something is typed into it.
  if (!Index.isValid() || !FDataset || Index.column() >= FDataset->FieldCount() || Index.row() >= RecordCount())
    return {};
  if (Role != Qt::DisplayRole && Role != Qt::EditRole && Role != Qt::CheckStateRole)
    return {};
  const QVariant value = FDataset->ValueAt(Index.row() + 1, Index.column());
  if (IsTick(FDataset->FieldDef(Index.column()).DataType)) {
    if (Role == Qt::CheckStateRole)
      return DbValueIsTrue(value) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (Role == Qt::CheckStateRole)
    return {};
  return Role == Qt::EditRole && value.isNull() ? QVariant(QString()) : QVariant(DbDisplayText(value));
}

Qt::ItemFlags TKXDataGridModel::flags(const QModelIndex& Index) const
{
  if (!Index.isValid() || !FDataset)
    return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!FDataset->CanModify())
    return flags;
  if (IsTick(FDataset->FieldDef(Index.column()).DataType))
    return IsNewRow(Index.row()) ? flags : flags | Qt::ItemIsUserCheckable;
  return flags | Qt::ItemIsEditable;
}

QVariant TKXDataGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Role != Qt::DisplayRole || !FDataset || !FDataset->Active())
    return {};
  if (Orientation == Qt::Horizontal)
    return FieldName(Section);
  return IsNewRow(Section) ? QStringLiteral("Click here!") : QString::number(Section + 1);
}

QVariant TKXDataGridModel::StoredValue(TFieldType Type, const QVariant& Value, bool& Ok) const
{
  Ok = true;
  if (Value.isNull() || Value.toString().isEmpty())
    return {};
  if (Value.typeId() != QMetaType::QString)
    return Value;
  const QString text = Value.toString().trimmed();
  switch (Type) {
  case TFieldType::ftSmallint:
  case TFieldType::ftInteger:
  case TFieldType::ftWord:
  case TFieldType::ftLargeint:
  case TFieldType::ftAutoInc:
    return text.toLongLong(&Ok);
  case TFieldType::ftFloat:
  case TFieldType::ftCurrency:
  case TFieldType::ftBCD:
    return text.toDouble(&Ok);
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime: {
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
      when = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    Ok = when.isValid();
    return when;
  }
  default:
    return Value;
  }
}

bool TKXDataGridModel::WriteValue(int Row, int Column, const QVariant& Value)
{
  if (!FDataset || !FDataset->CanModify() || Column < 0 || Column >= FDataset->FieldCount())
    return false;
  const TDbFieldDef def = FDataset->FieldDef(Column);
  QVariant value = Value;
  if (CleanTyped && Value.typeId() == QMetaType::QString) {
    const TTypedNumber cleaned = CleanTyped(def.Name, def.DataType, Value.toString());
    if (cleaned.Cleaned)
      value = cleaned.Value;
  }
  bool ok = true;
  value = StoredValue(def.DataType, value, ok);
  if (!ok) {
    if (OnError)
      OnError(QStringLiteral("'%1' cannot hold \"%2\".").arg(def.Name, Value.toString()));
    return false;
  }
  const bool adding = IsNewRow(Row);
  if (adding && value.isNull())
    return false;
  try {
    if (adding) {
      beginInsertRows({}, Row + 1, Row + 1);
      FDataset->Append();
    } else {
      if (!GotoRow(Row))
        return false;
      FDataset->Edit();
    }
    FDataset->Fields(Column).SetValue(value);
    FDataset->Post();
  } catch (const EDatabaseError& error) {
    FDataset->Cancel();
    if (adding)
      endInsertRows();
    if (OnError && error.Kind() != TDbErrorKind::ReadOnly)
      OnError(error.Message());
    Reload();
    return false;
  }
  if (adding)
    endInsertRows();
  // Posting may move the record under a sort; the whole grid is redrawn.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  return true;
}

bool TKXDataGridModel::WriteAsksFirst() const
{
  return FDataset != nullptr && FDataset->Connection() != nullptr && FDataset->Connection()->ReadOnly();
}

bool TKXDataGridModel::MakeWritable(QString& Refusal)
{
  if (!WriteAsksFirst())
    return true;
  try {
    FDataset->Connection()->EnsureWritable();
  } catch (const EDatabaseError& error) {
    if (error.Kind() == TDbErrorKind::ReadOnly)
      Refusal = error.Message();
    else if (OnError)
      OnError(error.Message());
    return false;
  }
  return true;
}

bool TKXDataGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
  if (!Index.isValid())
    return false;
  if (Role == Qt::CheckStateRole)
    return WriteValue(Index.row(), Index.column(), Value.toInt() == Qt::Checked);
  if (Role != Qt::EditRole)
    return false;
  if (!IsNewRow(Index.row()) && DisplayText(Index.row(), Index.column()) == Value.toString())
    return true;
  return WriteValue(Index.row(), Index.column(), Value);
}

void TKXDataGridModel::sort(int Column, Qt::SortOrder Order)
{
  if (!FDataset || !FDataset->Active() || Column < 0 || Column >= FDataset->FieldCount())
    return;
  const QString field = FieldName(Column);
  const QString order = Order == Qt::DescendingOrder ? QStringLiteral("DESC") : QStringLiteral("ASC");
  beginResetModel();
  FDataset->SetSort(TJetSql::QuoteName(field) + QLatin1Char(' ') + order);
  endResetModel();
  if (OnSorted)
    OnSorted(field, order);
}
