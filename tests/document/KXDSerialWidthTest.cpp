#include "document/KXDBarcode.h"
#include "document/KXDDrawingHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A serial width comes from a design file; one beyond any label must not ask for gigabytes.
TEST(SerialWidths, NumbersArePaddedToTheirWidthButNoFurtherThanTheLimit)
{
  constexpr int Huge = std::numeric_limits<int>::max();
  EXPECT_EQ(ZeroPadded("42", 5), "00042");
  EXPECT_EQ(ZeroPadded("123", 2), "123");
  EXPECT_EQ(ZeroPadded("42", Huge).size(), MaxSerialWidth);
  EXPECT_EQ(BarcodeSerialText("A-", 7, "-Z", true, 4), "A-0007-Z");
  EXPECT_EQ(BarcodeSerialText("A", 7, "Z", true, Huge).size(), MaxSerialWidth + 2);
}

} // namespace
