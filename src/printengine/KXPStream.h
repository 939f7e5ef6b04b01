#pragma once

#include "printengine/KXPTypes.h"

#include <QString>

#include <vector>

class TLittleEndianReader;
class TLittleEndianWriter;

// Every block of a preview document says under this key what it holds.
constexpr long double KXPBlockKindKey = 10;
// The kind of block that holds one printable.
constexpr int KXPObjectBlock = 10;

// A text of a preview document: a 32-bit count of UTF-16 code units, then the
// units little-endian.
void WriteKXPString(TLittleEndianWriter& Writer, const QString& Text);
QString ReadKXPString(TLittleEndianReader& Reader);

// Raises EReadError naming what the document holds where it should not.
[[noreturn]] void ThrowDamagedPreview(const QString& What);

// An ordinal read from a document as its enumeration; one past Last is damage.
template <typename TEnum> TEnum CheckedOrdinal(int Value, TEnum Last, const char* What)
{
  if (Value < 0 || Value > static_cast<int>(Last))
    ThrowDamagedPreview(QStringLiteral("%1 %2").arg(QLatin1String(What)).arg(Value));
  return static_cast<TEnum>(Value);
}

// One block of a preview document: typed values keyed by decimal numbers held
// as extended floats. A key may carry one value of each kind; a lookup gives
// the first value of the key in its kind, or 0 or the empty text.
class TKXPExtValueList {
public:
  void AddExt(long double Key, long double Value) { FExtList.push_back({Key, Value}); }
  void AddInt(long double Key, int Value) { FIntList.push_back({Key, Value}); }
  void AddStr(long double Key, const QString& Value) { FStrList.push_back({Key, Value}); }

  long double GetExt(long double Key) const;
  int GetInt(long double Key) const;
  QString GetStr(long double Key) const;

  void AddMcBrush(const TKXPBrush& Brush);
  void AddMcFont(const TKXPFont& Font);
  void AddMcPen(const TKXPPen& Pen);
  TKXPBrush GeTKXPBrush() const;
  TKXPFont GeTKXPFont() const;
  TKXPPen GeTKXPPen() const;

  void Clear();
  bool IsEmpty() const { return FExtList.empty() && FIntList.empty() && FStrList.empty(); }

  // Writes the block, extended values first, then integers, then texts, each
  // in the order added, and leaves the list empty.
  void SaveToStream(TLittleEndianWriter& Writer);
  // Replaces the list with the next block; a block that does not fit in
  // what is left, or holds a record of no known kind, is damage.
  void LoadFromStream(TLittleEndianReader& Reader);

private:
  template <typename T> struct TRecord {
    long double ID;
    T Value;
  };
  template <typename T> static T Find(const std::vector<TRecord<T>>& List, long double Key, T Absent);

  std::vector<TRecord<long double>> FExtList;
  std::vector<TRecord<int>> FIntList;
  std::vector<TRecord<QString>> FStrList;
};
