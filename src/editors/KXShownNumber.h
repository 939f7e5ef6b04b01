#pragma once

#include "platform/Rounding.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

// A number a spin box shows, perhaps rounded to the box's steps or range:
// the value given comes back untouched unless the box was changed to show
// something else, so opening a dialog and pressing OK changes nothing.
class TKXShownNumber {
public:
  TKXShownNumber() = default;
  TKXShownNumber(QSpinBox* Box, long double Given) : FGiven(Given)
  {
    Box->setValue(static_cast<int>(Round(InRange(Given, Box->minimum(), Box->maximum()))));
    FShown = Box->value();
  }
  TKXShownNumber(QDoubleSpinBox* Box, long double Given) : FGiven(Given)
  {
    Box->setValue(static_cast<double>(InRange(Given, Box->minimum(), Box->maximum())));
    FShown = Box->value();
  }

  long double Value(double Current) const { return Current == FShown ? FGiven : Current; }

private:
  // A value from a damaged file may be anything, even not a number.
  static long double InRange(long double Value, long double Min, long double Max)
  {
    return std::isfinite(Value) ? std::clamp(Value, Min, Max) : Min;
  }

  long double FGiven = 0;
  double FShown = 0;
};
