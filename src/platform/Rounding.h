#pragma once

#include <cmath>
#include <cstdint>

// Round to the nearest whole number with halves going to the even neighbour
// (2.5 -> 2, 3.5 -> 4), as design geometry has always been rounded.
inline int64_t Round(long double Value)
{
  return static_cast<int64_t>(std::nearbyintl(Value));
}

// Cut toward zero.
inline int64_t Trunc(long double Value)
{
  return static_cast<int64_t>(std::truncl(Value));
}
