#pragma once

#include "platform/db/DbFieldType.h"

#include <QString>

#include <memory>
#include <vector>

// One field of a data table as the data manager collects it.
struct TKXFieldInfo {
  QString FieldName;
  QString FieldType; // Access SQL type: "VARCHAR", "LONG", "DOUBLE", …
  int FieldSize = 0;
  int Prec = 0;
  bool AllowNull = true;
  bool Index = false;
  QString DisplayName;
  bool Visible = true;
};
using PTKXFieldInfo = TKXFieldInfo*;

// The owning list of field descriptions from which data tables are created.
class TKXFieldList {
public:
  void Clear() { FList.clear(); }
  // The list takes the description over.
  void Add(PTKXFieldInfo fi) { FList.emplace_back(fi); }
  void Add(const TKXFieldInfo& fi) { FList.push_back(std::make_unique<TKXFieldInfo>(fi)); }
  void Delete(int Index);
  int Count() const { return static_cast<int>(FList.size()); }
  PTKXFieldInfo Items(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
  // Exact, case-sensitive name comparison; −1 when none.
  int IndexOf(const QString& Value) const;
  int IndexOf(const TKXFieldInfo* Value) const;
  QString FieldName(int Index) const { return Items(Index)->FieldName; }
  void SetFieldName(int Index, const QString& FieldName) { Items(Index)->FieldName = FieldName; }

private:
  std::vector<std::unique_ptr<TKXFieldInfo>> FList;
};

// Type names of the data manager's type box → Access SQL types.
QString GetTextToAccessType(const QString& Value);
// A dataset field's type → Access SQL type; empty for types without one.
QString GetFieldTypeToAccessType(TFieldType DataType, int Size);
// Access SQL type → item of the type box; 255 for others.
unsigned char GetAccessFieldTypeToComboItemIndex(const QString& Value);

// "[Name] VARCHAR(50), [Count] LONG": the column list of CREATE/ALTER TABLE.
// Names are quoted, so a "]" in a name stays part of it.
QString FieldListToSQL(const TKXFieldList* List);
// "[Name] , [Count] ": the names for ALTER TABLE … DROP.
QString FieldListToSQL2(const TKXFieldList* List);
