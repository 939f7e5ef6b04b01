#include "platform/Rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
  const struct {
    long double Value;
    int64_t Expected;
  } Cases[] = {{0.5L, 0},   {1.5L, 2},    {2.5L, 2},    {3.5L, 4},      {-0.5L, 0}, {-1.5L, -2},
               {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {-2.5001L, -3}, {7.0L, 7},  {1e12L + 0.5L, 1000000000000}};
  for (const auto& Case : Cases)
    EXPECT_EQ(Round(Case.Value), Case.Expected) << static_cast<double>(Case.Value);
}

TEST(Rounding, TruncCutsTowardZero)
{
  const struct {
    long double Value;
    int64_t Expected;
  } Cases[] = {{2.9L, 2}, {-2.9L, -2}, {0.99L, 0}, {-0.99L, 0}, {5.0L, 5}, {-5.0L, -5}};
  for (const auto& Case : Cases)
    EXPECT_EQ(Trunc(Case.Value), Case.Expected) << static_cast<double>(Case.Value);
}
