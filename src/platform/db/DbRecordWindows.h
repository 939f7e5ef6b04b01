#pragma once

#include "platform/db/DbFieldType.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <vector>

class TDbConnection;
class TDbFilter;

// The records of one table in the order of their row identity, or only
// those a filter accepts, read a window of WindowRecords at a time by the
// key of the window's first record. Only that key is kept for each window
// and the values of the last two windows read, so that a walk over a
// million records holds what it holds over a hundred, reading forwards or
// backwards.
class TDbRecordWindows {
public:
  struct TField {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
  };

  // Finds the windows in one pass over the row identities (and the columns
  // the filter reads). Filter may be null; it must outlive the windows.
  TDbRecordWindows(TDbConnection& Connection, const QString& Table, std::vector<TField> Fields, const TDbFilter* Filter,
                   int WindowRecords);

  int Count() const { return FCount; }
  // The values of record Position (from 0), read with its window unless
  // held; a record gone since the windows were found reads as nulls.
  QVector<QVariant>& ValuesAt(int Position);
  int WindowsRead() const { return FWindowsRead; }
  // The position of the first record whose field Field Matches, found in one
  // pass over that column (and the filter's) without reading any window; -1
  // when none does.
  int Find(int Field, const std::function<bool(const QVariant&)>& Matches) const;

private:
  struct TWindow {
    int Number = -1;
    std::vector<QVector<QVariant>> Records;
  };

  void FindWindows();
  // Walks the row identities in order with the columns Read (and the
  // filter's), telling Visit of each record the filter accepts until it
  // answers false.
  void Scan(std::vector<int> Read,
            const std::function<bool(qint64 RowId, const QVector<QVariant>& Values)>& Visit) const;
  void ReadWindow(int Number, TWindow& Into);
  bool Accepts(const QVector<QVariant>& Values) const;

  TDbConnection& FConnection;
  QString FTable;
  std::vector<TField> FFields;
  const TDbFilter* FFilter;
  int FWindowRecords;
  int FCount = 0;
  // The row identity of each window's first record.
  std::vector<qint64> FFirstKeys;
  std::array<TWindow, 2> FHeld;
  // The held window read last, the other one going first.
  size_t FNewest = 0;
  int FWindowsRead = 0;
};
