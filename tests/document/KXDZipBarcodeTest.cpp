/*
 * Checks how a postal barcode object takes a code, gives it back and hands it to the print engine.
 * Codes arrive through SetZipCode or, for data records, through TakeFieldValue, and SetZipCode
 * keeps them as reversed digits followed by a check digit. Print then puts that stored form on the
 * page of a TKXPPreview, or adds no object when the code is empty.
 */
#include "FakeSurface.h"

#include "document/KXDObjectFactory.h"
#include "document/KXDZipBarcode.h"
#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPPreview.h"

#include <gtest/gtest.h>

namespace {

TEST(KXDZipBarcode, CodesKeepSixDigitsReversedWithTheirCheckDigit)
{
  TFakeSurface surface;
  TKXZipBarcode zip(surface);
  EXPECT_EQ(zip.StoredZipCode(), QStringLiteral("0000000"));
  const struct {
    const char* Value;
    const char* Stored;
    // The check digit fills the digit sum up to a multiple of ten: 123456 adds up to 21, so 9
    // follows 654321. The letter in 12a3 is dropped and zeros fill the code to 123000.
    const char* Read;
  } cases[] = {{"123456", "6543219", "123456"}, {"12a3", "0003214", "123000"}, {"1234567", "6543219", "123456"}};
  for (const auto& sample : cases) {
    zip.SetZipCode(QLatin1String(sample.Value));
    EXPECT_EQ(zip.StoredZipCode(), QLatin1String(sample.Stored)) << sample.Value;
    EXPECT_EQ(zip.ZipCode(), QLatin1String(sample.Read)) << sample.Value;
  }
}

TEST(KXDZipBarcode, RecordsFollowTheirDigitsAndAnOddCountLeavesNoBars)
{
  TFakeSurface surface;
  TKXZipBarcode zip(surface);
  const struct {
    const char* Field;
    const char* Read;
  } records[] = {{"13508", "913508"}, {"", "900000"}, {"135-081", "135081"}, {"1234", ""}};
  for (const auto& record : records) {
    zip.TakeFieldValue(QLatin1String(record.Field));
    EXPECT_EQ(zip.ZipCode(), QLatin1String(record.Read)) << record.Field;
  }
  // The print below uses the last record, so 1234, which leaves the code empty, must stay at the
  // end.
  TKXPPreview preview;
  zip.Print(preview, 0, 0, 0, 0);
  EXPECT_TRUE(preview.ActivePage().Objects().empty());
}

TEST(KXDZipBarcode, PrintsThePostalPrintableAndNeverResizes)
{
  TFakeSurface surface;
  const auto object = NewDesignObject(TObjectType::otZipBarcode, surface);
  auto* zip = dynamic_cast<TKXZipBarcode*>(object.get());
  ASSERT_NE(zip, nullptr);
  zip->SetObjectBounds(10, 20, 69.22L, 4.2L);
  zip->SetZipCode(QStringLiteral("123456"));
  zip->SetTransparent(true);
  EXPECT_FALSE(zip->SizeBy(5, 5, surface.Grid()));
  EXPECT_EQ(zip->SizingRule(), TKXSizingRule::Fixed);

  TKXPPreview preview;
  zip->Print(preview, 0, 0, 0, 0);
  ASSERT_EQ(preview.ActivePage().Objects().size(), 1u);
  const auto* printable = dynamic_cast<const TKXPZipBarcode*>(preview.ActivePage().Objects().back().get());
  ASSERT_NE(printable, nullptr);
  EXPECT_EQ(printable->ZipCode, QStringLiteral("6543219"));
  EXPECT_TRUE(printable->Transparent);
  // The bounds 10 and 20 reach the page multiplied by 100.
  EXPECT_EQ(printable->X(), 1000);
  EXPECT_EQ(printable->Y(), 2000);
}

} // namespace
