/*
 * Keeps an object's field name tied to the linked records, and reports changes through one
 * callback. The wanted name stays in FName even when the records lack it, while the link holds it
 * only when found, so the field binds by itself once fitting records open.
 */
#include "document/KXDBoundField.h"

// The callbacks hold this object's address, so it must stay where it was built.
TKXBoundField::TKXBoundField(TKXDataSource* Source, std::function<void()> OnChange) : FOnChange(std::move(OnChange))
{
  FLink.OnActiveChange = [this] { Rebind(); };
  FLink.OnDataChange = [this] {
    if (FOnChange)
      FOnChange();
  };
  // Comes last, so that callbacks are ready for whatever connecting reports.
  FLink.SetDataSource(Source);
}

void TKXBoundField::SetName(const QString& Value)
{
  FName = Value;
  Rebind();
}

// Naming the link's field, found or not, tells the object once.
void TKXBoundField::Rebind()
{
  // Active is tested first, as there may be no data set to search.
  const bool Found = FLink.Active() && FLink.DataSet()->FindField(FName).has_value();
  FLink.SetFieldName(Found ? FName : QString());
}

TKXBoundField::TState TKXBoundField::State() const
{
  if (!FLink.Active())
    return TState::NoData;
  return FLink.HasField() ? TState::Bound : TState::Missing;
}

TKXBoundField::TState TKXBoundField::StateIn(const TDbRecord& Record) const
{
  if (!FLink.Active())
    return TState::NoData;
  return !FLink.FieldName().isEmpty() && Record.HasField(FLink.FieldName()) ? TState::Bound : TState::Missing;
}

QString TKXBoundField::ValueOf(const TDbRecord& Record, const QString& Field)
{
  return Field.isEmpty() ? QString() : Record.DisplayText(Field);
}

QString TKXBoundField::MissingText() const
{
  return QLatin1Char('[') + FName + QStringLiteral("] ERROR !!");
}

TKXDataSetState TKXBoundField::DataSetState() const
{
  if (FLink.DataSet() == nullptr)
    return TKXDataSetState::None;
  return FLink.Active() ? TKXDataSetState::Open : TKXDataSetState::Closed;
}

QStringList TKXBoundField::FieldNames() const
{
  return FLink.Active() ? MergeFieldNames(*FLink.DataSet()) : QStringList();
}
