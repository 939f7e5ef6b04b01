#include "printengine/KXPContentBuffer.h"

#include <algorithm>
#include <utility>

void TKXPContentBuffer::Grow(std::size_t Size)
{
  constexpr std::size_t FirstCapacity = 64 * 1024;
  const std::size_t Capacity = std::max({FirstCapacity, 2 * FCapacity, FSize + Size});
  auto Data = std::make_unique_for_overwrite<char[]>(Capacity);
  if (FSize > 0)
    std::memcpy(Data.get(), FData.get(), FSize);
  FData = std::move(Data);
  FCapacity = Capacity;
}
