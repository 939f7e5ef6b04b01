#pragma once

#include "platform/db/DbDataset.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TFieldDataLink;

// The records a design is linked to, as its field objects see them: one data
// set that every field of every page follows. The window that opens and
// closes the records implements it and tells its links when the data set
// opened or closed and when the record it stands on changed.
class TKXDataSource {
public:
  TKXDataSource() = default;
  TKXDataSource(const TKXDataSource&) = delete;
  TKXDataSource& operator=(const TKXDataSource&) = delete;
  // Links outliving the source are left without one.
  virtual ~TKXDataSource();

  // The linked data set, open or closed; none while nothing is linked.
  virtual TDbDataset* DataSet() const = 0;
  bool Active() const { return DataSet() != nullptr && DataSet()->Active(); }

  // The field Name of the record the design stands on; none while the data
  // set is closed or lacks the field.
  std::optional<TDbField> CurrentField(const QString& Name);
  // The values of the record the design stands on; none while the data set
  // is closed, names without values while it has no records.
  TDbRecord CurrentRecord();

  // The copy a design's job carries of a picture whose name leads nowhere:
  // a package's relative picture name ("..\folder\a.jpg") or a full name
  // from another computer; empty when the design carries none.
  virtual QString PackagedPictureFile(const QString& RelativeName) const;

protected:
  // Puts the data set's cursor on the record the design stands on; views
  // over the same data set may have moved it while reading other rows.
  virtual void GoToCurrentRecord() {}
  // The data set opened, closed or was replaced.
  void NotifyActiveChange();
  // The current record, or a value in it, changed.
  void NotifyDataChange();

private:
  friend class TFieldDataLink;
  std::vector<TFieldDataLink*> FLinks;
};

// The field names a data-field list offers: the data set's fields in their
// order, less the system columns of the data files (compared exactly).
QStringList MergeFieldNames(const TDbDataset& DataSet);

// One object's link to a field of its design's data source: it knows whether
// the data set is open and has the field, reads the field of the current
// record, and passes the source's notifications on to its object.
class TFieldDataLink {
public:
  TFieldDataLink() = default;
  TFieldDataLink(const TFieldDataLink&) = delete;
  TFieldDataLink& operator=(const TFieldDataLink&) = delete;
  ~TFieldDataLink();

  TKXDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TKXDataSource* Value);
  // The data set is open.
  bool Active() const { return FDataSource != nullptr && FDataSource->Active(); }
  TDbDataset* DataSet() const { return FDataSource != nullptr ? FDataSource->DataSet() : nullptr; }

  const QString& FieldName() const { return FFieldName; }
  // Naming a field delivers its current value through OnDataChange.
  void SetFieldName(const QString& Value);
  // The named field of the current record; none without an open data set
  // that has it.
  std::optional<TDbField> Field() const;
  // The named field is there to read.
  bool HasField() const { return Field().has_value(); }
  // The text the data set shows for the field's current value, with its
  // display format; empty for a null value, a data set without records or no
  // field.
  QString DisplayText() const;
  // The linked field's display text in Record; empty while no field is linked.
  QString DisplayTextIn(const TDbRecord& Record) const;
  // The values of the record the design stands on (see TKXDataSource).
  TDbRecord CurrentRecord() const;

  std::function<void()> OnActiveChange;
  std::function<void()> OnDataChange;

private:
  friend class TKXDataSource;
  void ActiveChanged();
  void RecordChanged();

  TKXDataSource* FDataSource = nullptr;
  QString FFieldName;
};
