#pragma once

#include "common/KXBarcodeService.h"
#include "document/KXDFieldDataLink.h"

#include <QString>
#include <QStringList>

#include <functional>

// A design object's bound data field: the field's name, the link reading it
// from the page's linked records, and whether there is a value to take.
// OnChange runs whenever what the object shows may have changed: the records
// opened, closed or moved, or another field was bound.
class TKXBoundField {
public:
  enum class TState { NoData, Missing, Bound };

  TKXBoundField(TKXDataSource* Source, std::function<void()> OnChange);

  const QString& Name() const { return FName; }
  // Binds the field; OnChange runs.
  void SetName(const QString& Value);

  // NoData while no records are open, Missing while they lack the field.
  TState State() const;
  // The same, told by a record of the open records.
  TState StateIn(const TDbRecord& Record) const;
  // The display text of the field in Record; empty unless Bound.
  QString Value(const TDbRecord& Record) const { return FLink.DisplayTextIn(Record); }
  // The display text of another field of Record; empty when it lacks it.
  static QString ValueOf(const TDbRecord& Record, const QString& Field);
  // The values of the record the design stands on.
  TDbRecord CurrentRecord() const { return FLink.CurrentRecord(); }
  // What the object shows for a field the records lack.
  QString MissingText() const;

  TKXDataSetState DataSetState() const;
  // The names a field list offers; none unless the records are open.
  QStringList FieldNames() const;

private:
  void Rebind();

  TFieldDataLink FLink;
  QString FName;
  std::function<void()> FOnChange;
};
