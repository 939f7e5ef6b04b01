#pragma once

#include "datamerge/KXTypedNumbers.h"

#include <QAbstractTableModel>

#include <functional>

class TDbDataset;

// The records of one group as a table: a row per shown record of the dataset
// and, when records may be added, one more row below them that becomes a new
// record only once something is typed into it. Yes/No fields are ticks.
class TKXDataGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TKXDataGridModel(QObject* Parent = nullptr);

  // The model reads Dataset while it is set; nullptr empties the grid.
  void SetDataset(TDbDataset* Dataset);
  TDbDataset* Dataset() const { return FDataset; }
  // Call after the dataset changed behind the model's back.
  void Reload();

  // Moves the dataset's cursor to the record shown in Row; false for the
  // new-record row and rows out of range.
  bool GotoRow(int Row) const;
  int RecordCount() const;
  int ColumnOfField(const QString& FieldName) const;
  QString FieldName(int Column) const;
  // The text of a cell, with the cursor moved to its record (the find
  // commands go on from there); painting reads through data(), which never
  // moves it.
  QString DisplayText(int Row, int Column) const;
  // Writes Value into a record (or the new-record row) and posts it; false
  // with the reason told through OnError when the field cannot take it.
  bool WriteValue(int Row, int Column, const QVariant& Value);
  // A write to a list that can only be read first asks to convert it.
  bool WriteAsksFirst() const;
  // Asks whether to convert a list that can only be read, before anything is
  // typed into it. False when it stays as it is: Refusal then says why, or is
  // left empty when the conversion failed and OnError told that.
  bool MakeWritable(QString& Refusal);

  // Cleans what is typed before it is stored (the address book's numbers).
  std::function<TTypedNumber(const QString& FieldName, TFieldType Type, const QString& Typed)> CleanTyped;
  std::function<void(const QString& Message)> OnError;

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void sort(int Column, Qt::SortOrder Order) override;

  // Told the field and "ASC"/"DESC" after the user sorted by a column.
  std::function<void(const QString& FieldName, const QString& Order)> OnSorted;

private:
  QVariant StoredValue(TFieldType Type, const QVariant& Value, bool& Ok) const;
  bool IsNewRow(int Row) const;

  TDbDataset* FDataset = nullptr;
};
