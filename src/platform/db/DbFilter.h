#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// A record filter in the form datasets take it: comparisons of a field with a
// value ("GROUP_SERIAL_NUM=5", "NAME LIKE 'Kim*'", "D >= #1/31/2024#", "X = NULL"),
// joined with AND, OR, NOT and parentheses. Texts compare without regard to case.
class TDbFilter {
public:
  using TValueOf = std::function<QVariant(int FieldIndex)>;

  // Resolves field names against FieldNames; throws EDatabaseError for a text
  // it cannot read or a field that does not exist.
  TDbFilter(const QString& Expression, const QStringList& FieldNames);
  ~TDbFilter();
  TDbFilter(TDbFilter&&) noexcept;
  TDbFilter& operator=(TDbFilter&&) noexcept;

  bool Accepts(const TValueOf& ValueOf) const;
  // The fields the filter reads, so that a caller can read just those.
  std::vector<int> FieldIndexes() const;

  struct TNode;

private:
  std::unique_ptr<TNode> FRoot;
};

// Compares two field values the way sorting and filtering expect: nulls first,
// numbers as numbers, dates as dates, texts without regard to case.
int CompareFieldValues(const QVariant& A, const QVariant& B);
