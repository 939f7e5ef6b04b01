#include "datamerge/KXBatchFormats.h"

#include <gtest/gtest.h>

TEST(BatchFormats, EachFormatGivesItsTextAndCountsChangesByItsRule)
{
  struct TCase {
    TBatchFormat Format;
    QString Value, Expected;
    bool Changed;
  };
  const TCase cases[] = {
      {TBatchFormat::Dash3, "123456", "123-456", true},
      {TBatchFormat::Dash3, "1234567", "123-4567", true},
      {TBatchFormat::Dash3, "123-456", "123-456", false},
      {TBatchFormat::Dash3, "", "", false},
      {TBatchFormat::Thousands, "1234567", "1,234,567", true},
      {TBatchFormat::Thousands, "1,234,567", "1,234,567", true},
      {TBatchFormat::Thousands, "123", "123", false},
      {TBatchFormat::Won, "1234", "\\1,234", true},
      {TBatchFormat::Dollar, "", "", false},
      {TBatchFormat::Dollar, "100", "$100", true},
      {TBatchFormat::Telephone, "021234567", "02-123-4567", true},
      {TBatchFormat::Telephone, "0212345678", "02-1234-5678", true},
      {TBatchFormat::Telephone, "0311234567", "031-123-4567", true},
      {TBatchFormat::Telephone, "01012345678", "010-1234-5678", true},
      {TBatchFormat::Telephone, "12345", "12345", false},
      {TBatchFormat::QuestionToSpace, "a?b?", "a b ", true},
      {TBatchFormat::QuestionToSpace, "ab", "ab", false},
  };
  for (const TCase& c : cases) {
    const TFormattedValue result = ApplyBatchFormat(c.Format, c.Value);
    EXPECT_EQ(result.Text, c.Expected) << c.Value.toStdString();
    EXPECT_EQ(result.Changed, c.Changed) << c.Value.toStdString();
  }
}

TEST(BatchFormats, AReplacementANumberFieldCannotHoldIsRefused)
{
  EXPECT_EQ(CheckReplacedValue(TFieldType::ftInteger, "Qty", "12"), QString("12"));
  EXPECT_FALSE(CheckReplacedValue(TFieldType::ftInteger, "Qty", "1x2"));
  EXPECT_FALSE(CheckReplacedValue(TFieldType::ftInteger, "Qty", "99999999999"));
  EXPECT_EQ(CheckReplacedValue(TFieldType::ftInteger, "NUM_OF_REPEAT", "-2"), QString("0"));
  EXPECT_FALSE(CheckReplacedValue(TFieldType::ftFloat, "Price", "1.2.3"));
  EXPECT_EQ(CheckReplacedValue(TFieldType::ftWideString, "Name", "anything"), QString("anything"));
}
