#include "platform/ReadingOrder.h"

#include <gtest/gtest.h>

TEST(ReadingOrder, NamesAndCodesReadAsAPersonReadsThem)
{
  const struct {
    const char* Before;
    const char* After;
  } Pairs[] = {{"5160", "25160"},
               {"5160", "15160"},
               {"ABP-99", "abp-100"},
               {"Agipa", "APLI"},
               {"apli", "Ascom"},
               {"J8160", "L7160"},
               {"5160", "J8160"},
               {"Label 2", "label 10"},
               {"Address Labels", "Address labels"},
               {"7", "007a"},
               {"", "0"}};
  for (const auto& Pair : Pairs) {
    EXPECT_LT(CompareForReading(Pair.Before, Pair.After), 0) << Pair.Before << " / " << Pair.After;
    EXPECT_GT(CompareForReading(Pair.After, Pair.Before), 0) << Pair.After << " / " << Pair.Before;
  }
  EXPECT_EQ(CompareForReading("5160", "5160"), 0);
}
