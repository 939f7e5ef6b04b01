#include "platform/BarcodeEncoder.h"
#include "platform/BarcodeTypes.h"

#include <gtest/gtest.h>

namespace {

// The human-readable text of a symbol, its pieces joined.
QString ReadableText(const TBarcodeEncoding& Encoding)
{
  QString text;
  if (Encoding.Symbol)
    for (const TBarcodeSymbolText& piece : Encoding.Symbol->Texts())
      text += piece.Text;
  return text;
}

TEST(BarcodeEncoder, ShortNumbersGetTheirCheckDigit)
{
  const struct {
    int Type;
    const char* Input;
    const char* Shown;
  } cases[] = {
      {1, "977121010700", "9771210107001"}, {0, "1234567", "12345670"},
      {19, "01234567890", "012345678905"},  {20, "123456", "01234565"},
      {17, "0317-8471", "9770317847001"},   {18, "M-2306-7118", "9790230671187"},
      {27, "123456789", "1234567895"},      {15, "1234567890123", "12345678901231"},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(BarcodeType(sample.Type).Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(sample.Type, QString::fromLatin1(sample.Input), {true, true});
    ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
    EXPECT_EQ(ReadableText(encoding).remove(QLatin1Char(' ')), QLatin1String(sample.Shown));
  }
}

TEST(BarcodeEncoder, AFullLengthNumberWithAWrongCheckDigitIsRefusedWithTheReason)
{
  const struct {
    int Type;
    const char* Input;
  } cases[] = {{1, "9771210107002"}, {0, "12345671"},        {19, "012345678906"}, {17, "0317-8472"},
               {27, "1234567890"},   {15, "12345678901234"}, {31, "12345670"}};
  for (const auto& sample : cases) {
    SCOPED_TRACE(BarcodeType(sample.Type).Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(sample.Type, QString::fromLatin1(sample.Input), {});
    EXPECT_EQ(encoding.Symbol, nullptr);
    EXPECT_TRUE(encoding.Reason.contains(QLatin1String("check digit"))) << encoding.Reason.toStdString();
  }
}

TEST(BarcodeEncoder, GuardBarsReachBelowTheOthersOnlyWhenAsked)
{
  const auto lowestBar = [](bool GuardBars) {
    const TBarcodeEncoding encoding = EncodeLinearBarcode(1, QStringLiteral("977121010700"), {false, GuardBars});
    double bottom = 0;
    for (const QRectF& bar : encoding.Symbol->Bars())
      bottom = std::max(bottom, bar.bottom());
    return bottom;
  };
  EXPECT_GT(lowestBar(true), lowestBar(false));
}

TEST(BarcodeEncoder, UnknownTypeIndexesFallBackToEan13)
{
  EXPECT_STREQ(BarcodeType(-1).Name, "EAN 13");
  EXPECT_STREQ(BarcodeType(32).Name, "EAN 13");
  EXPECT_STREQ(BarcodeType(31).Name, "PZN");
}

} // namespace
