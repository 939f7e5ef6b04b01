#pragma once

#include "printengine/KXPDecimalText.h"

#include <QByteArray>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// A page's content as the part writer writes it, the operators and numbers of
// every figure and glyph of a sheet: each goes straight into one buffer, which
// keeps its room from page to page, with no string made for it on the way.
class TKXPContentBuffer {
public:
  void Clear() { FSize = 0; }

  TKXPContentBuffer& operator<<(std::string_view Text)
  {
    std::memcpy(Room(Text.size()), Text.data(), Text.size());
    FSize += Text.size();
    return *this;
  }
  TKXPContentBuffer& operator<<(char Character)
  {
    *Room(1) = Character;
    ++FSize;
    return *this;
  }

  // Value with at most Decimals places, as WriteDecimal writes it, and a space.
  TKXPContentBuffer& Number(double Value, int Decimals = 3)
  {
    char* const Start = Room(MostDecimalChars + 1);
    char* const End = WriteDecimal(Start, Value, Decimals);
    *End = ' ';
    FSize += static_cast<std::size_t>(End - Start) + 1;
    return *this;
  }

  // A whole number as Number writes it, and a space.
  TKXPContentBuffer& Whole(std::int64_t Value)
  {
    char* const Start = Room(MostDecimalChars + 1);
    char* const End = WriteWhole(Start, Value);
    *End = ' ';
    FSize += static_cast<std::size_t>(End - Start) + 1;
    return *this;
  }

  // SixtyFourths / 64 as Number writes it with three places, and a space.
  TKXPContentBuffer& SixtyFourths(std::int64_t Value)
  {
    char* const Start = Room(MostDecimalChars + 1);
    char* const End = WriteSixtyFourths(Start, Value);
    *End = ' ';
    FSize += static_cast<std::size_t>(End - Start) + 1;
    return *this;
  }

  // Number as four lower-case hexadecimal digits.
  TKXPContentBuffer& Hex4(unsigned Number)
  {
    static constexpr char Digits[] = "0123456789abcdef";
    char* const At = Room(4);
    At[0] = Digits[(Number >> 12) & 15];
    At[1] = Digits[(Number >> 8) & 15];
    At[2] = Digits[(Number >> 4) & 15];
    At[3] = Digits[Number & 15];
    FSize += 4;
    return *this;
  }

  // What was written since the last Clear, valid until the next write.
  QByteArray Written() const { return QByteArray::fromRawData(FData.get(), static_cast<qsizetype>(FSize)); }

private:
  char* Room(std::size_t Size)
  {
    if (FCapacity - FSize < Size)
      Grow(Size);
    return FData.get() + FSize;
  }
  void Grow(std::size_t Size);

  std::unique_ptr<char[]> FData;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};
