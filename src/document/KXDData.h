#pragma once

#include "document/KXDFieldDataLink.h"
#include "document/KXDLabel.h"

#include <QString>

struct TKXRecordBinding;

// The merge-field text: it shows the value of one field of the record the
// design's linked data set stands on, and prints, label by label, the value
// of the record current at that moment. Without linked data it shows the
// field's name in brackets, and a field the data lacks as an error.
class TKXData : public TKXCustomLabel {
public:
  explicit TKXData(TKXDesignSurface& AOwner);

  const QString& DataField() const { return FDataField; }
  // Binds the field: the caption follows at once.
  void SetDataField(const QString& Value);
  // Takes the bound field's value of the current record as the caption; the
  // print walk calls it before each label.
  void DataChange() { FollowRecord(FDataLink.CurrentRecord()); }
  void FollowRecord(const TDbRecord& Record) override;

  // The data-field dialog, only while data is linked; false otherwise and on Cancel.
  bool ShowPropertyEditor(int mode) override;

private:
  // The data set opened or closed: bind, or say why the field shows no value.
  void ActiveChange();

  QString FDataField;
  TFieldDataLink FDataLink;
};

// How field texts are stored.
const TKXRecordBinding& DataRecordBinding();
