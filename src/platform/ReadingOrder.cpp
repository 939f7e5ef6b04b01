#include "platform/ReadingOrder.h"

#include <cstddef>

namespace {

bool IsDigit(unsigned char c)
{
  return c >= '0' && c <= '9';
}

unsigned char Folded(unsigned char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int Sign(bool Less)
{
  return Less ? -1 : 1;
}

// Compares the digit runs starting at i and j by value and moves past them.
int CompareNumbers(std::string_view Left, std::size_t& i, std::string_view Right, std::size_t& j)
{
  while (i < Left.size() && Left[i] == '0')
    ++i;
  while (j < Right.size() && Right[j] == '0')
    ++j;
  std::size_t LeftEnd = i;
  std::size_t RightEnd = j;
  while (LeftEnd < Left.size() && IsDigit(static_cast<unsigned char>(Left[LeftEnd])))
    ++LeftEnd;
  while (RightEnd < Right.size() && IsDigit(static_cast<unsigned char>(Right[RightEnd])))
    ++RightEnd;
  // Without leading zeros the longer run is the larger number.
  if (LeftEnd - i != RightEnd - j)
    return Sign(LeftEnd - i < RightEnd - j);
  for (; i < LeftEnd; ++i, ++j) {
    if (Left[i] != Right[j])
      return Sign(Left[i] < Right[j]);
  }
  return 0;
}

} // namespace

int CompareForReading(std::string_view Left, std::string_view Right)
{
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < Left.size() && j < Right.size()) {
    const auto a = static_cast<unsigned char>(Left[i]);
    const auto b = static_cast<unsigned char>(Right[j]);
    if (IsDigit(a) && IsDigit(b)) {
      if (const int Numbers = CompareNumbers(Left, i, Right, j); Numbers != 0)
        return Numbers;
      continue;
    }
    if (Folded(a) != Folded(b))
      return Sign(Folded(a) < Folded(b));
    ++i;
    ++j;
  }
  if (Left.size() - i != Right.size() - j)
    return Sign(Left.size() - i < Right.size() - j);
  if (const int Bytes = Left.compare(Right); Bytes != 0)
    return Bytes < 0 ? -1 : 1;
  return 0;
}
