#pragma once

#include <cmath>
#include <cstdint>

// Round to the nearest whole number with halves going to the even neighbour
// (2.5 -> 2, 3.5 -> 4), the one rule for design geometry. The program never
// changes the rounding mode, so rint rounds as nearbyint does without saving
// and restoring the floating-point state on every call, which made rounding a
// noticeable share of printing a sheet.
inline int64_t Round(long double Value)
{
  return static_cast<int64_t>(std::rintl(Value));
}

// Cut toward zero.
inline int64_t Trunc(long double Value)
{
  return static_cast<int64_t>(std::truncl(Value));
}
