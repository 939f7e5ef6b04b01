/*
 * Drives a barcode object on a fake design surface and checks what it prints, what it draws on the
 * page and which text it holds afterwards. TBarcodePage joins the surface, the barcode and a print
 * preview; a test sets properties, prints, then inspects the objects on the preview's active page.
 * A serial number moves on between the Print calls of a run, while Ink leaves it alone. Content
 * that a type refuses yields no symbol, so printing adds nothing.
 */
#include "FakeSurface.h"

#include "document/KXDBarcode.h"
#include "document/KXDInk.h"
#include "document/KXDObjectFactory.h"
#include "platform/BarcodeTypes.h"
#include "printengine/KXPBarcodeObject.h"
#include "printengine/KXPPreview.h"
#include "support/ScopedState.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

struct TBarcodePage {
  TFakeSurface Surface;
  // Holds on to Surface from construction, so Surface has to be declared first: members are built
  // in declaration order.
  TKXBarcode Barcode{Surface};
  TKXPPreview Preview;

  TBarcodePage()
  {
    Barcode.SetObjectBounds(10, 20, 30, 20);
    Barcode.SetbcType(7); // Code 128 takes any text
  }

  // Prints Labels labels of a run and gives the text each one encoded.
  std::vector<QString> PrintRun(int Labels)
  {
    std::vector<QString> texts;
    // StartPrint comes once, ahead of the loop. The text is read after each Print, so a serial run
    // must yield the start number for its first label, not the one after it.
    Barcode.StartPrint();
    for (int label = 0; label < Labels; ++label) {
      Barcode.Print(Preview, 0, 0, 0, 0);
      texts.push_back(Barcode.bcBarCode());
    }
    return texts;
  }

  // Gives null when the newest object is not a barcode. The page must already hold an object,
  // because back() on an empty list is undefined.
  const TKXPBarcodeObject* LastPrintable() const
  {
    return dynamic_cast<const TKXPBarcodeObject*>(Preview.ActivePage().Objects().back().get());
  }
};

TEST(KXDBarcode, PrintsItsSymbolIntoItsBoxInHundredthsOfAMillimetre)
{
  TBarcodePage page;
  page.Barcode.SetbcBarCode(QStringLiteral("A-0007-Z"));
  page.Barcode.SetbcAngle(90);
  page.Barcode.Print(page.Preview, 5, 6, 0, 0);

  ASSERT_EQ(page.Preview.ActivePage().Objects().size(), 1u);
  const TKXPBarcodeObject* printable = page.LastPrintable();
  ASSERT_NE(printable, nullptr);
  // Box and offset add up in millimetres and are then scaled by 100: X is (10 + 5) * 100 = 1500
  // and Y is (20 + 6) * 100 = 2600. The far corner adds the 30 by 20 box, giving 4500 and 4600.
  EXPECT_EQ(printable->X(), 1500);
  EXPECT_EQ(printable->Y(), 2600);
  EXPECT_EQ(printable->X2, 4500);
  EXPECT_EQ(printable->Y2, 4600);
  EXPECT_EQ(printable->Look.Angle, 90);
  EXPECT_EQ(printable->Symbol, page.Barcode.Symbol());
}

// A stored angle beyond one turn, as a damaged design may hold, prints
// within one turn.
TEST(KXDBarcode, AnglesBeyondOneTurnPrintWithinOne)
{
  // The expected angle is the remainder by 360, raised by 360 when negative: 450 gives 90 and -90
  // gives 270. The smallest int leaves -128, hence 232, and the largest leaves 127. Negating or
  // adding before taking the remainder would overflow at one of these ends.
  for (const auto& [Stored, Printed] : std::vector<std::pair<int, int>>{
           {450, 90}, {-90, 270}, {std::numeric_limits<int>::min(), 232}, {std::numeric_limits<int>::max(), 127}}) {
    TBarcodePage page;
    page.Barcode.SetbcBarCode(QStringLiteral("A-0007-Z"));
    page.Barcode.SetbcAngle(Stored);
    page.Barcode.Print(page.Preview, 5, 6, 0, 0);
    ASSERT_NE(page.LastPrintable(), nullptr);
    EXPECT_EQ(page.LastPrintable()->Look.Angle, Printed) << Stored;
  }
}

TEST(KXDBarcode, AFixedBarcodeSharesOneSymbolAcrossItsLabels)
{
  TBarcodePage page;
  page.Barcode.SetbcBarCode(QStringLiteral("SAME"));
  page.PrintRun(3);
  const auto& printed = page.Preview.ActivePage().Objects();
  ASSERT_EQ(printed.size(), 3u);
  const auto* first = dynamic_cast<const TKXPBarcodeObject*>(printed.front().get());
  const auto* last = dynamic_cast<const TKXPBarcodeObject*>(printed.back().get());
  // Compares addresses, since equal contents would not show that the labels share one symbol.
  EXPECT_EQ(first->Symbol.get(), last->Symbol.get());
}

struct TSerialCase {
  QString Prefix;
  QString Suffix;
  long double StartNo;
  long double StepNo;
  long double EndNo;
  bool PaddingZero;
  int NumberWidth;
  std::vector<QString> Expected;
};

TEST(KXDBarcode, SerialLabelsNumberFromTheStartWithPaddingThatOnlyPads)
{
  // Numbers take "." even where the user's language writes ",".
  const TScopedDefaultLocale German(QLocale(QLocale::German, QLocale::Germany));
  const TSerialCase cases[] = {
      {QStringLiteral("A-"), QStringLiteral("-Z"), 7, 1, 7, true, 4, {"A-0007-Z", "A-0008-Z"}},
      // A number longer than the width is not cut, so labels never repeat a code.
      {{}, {}, 123, 1, 200, true, 2, {"123", "124"}},
      {{}, {}, 1.5L, 1, 1.5L, false, 1, {"1.5", "2.5", "3.5"}},
      // The last number does not stop the run.
      {{}, {}, 9, 1, 3, false, 1, {"9", "10", "11"}},
  };
  for (const TSerialCase& sample : cases) {
    TBarcodePage page;
    page.Barcode.SetDataGubun(TKXDataGubun::dgSerial);
    page.Barcode.SetPrefixStr(sample.Prefix);
    page.Barcode.SetSuffixStr(sample.Suffix);
    page.Barcode.SetStartNo(sample.StartNo);
    page.Barcode.SetStepNo(sample.StepNo);
    page.Barcode.SetEndNo(sample.EndNo);
    page.Barcode.SetPaddingZero(sample.PaddingZero);
    page.Barcode.SetNumberWidth(sample.NumberWidth);
    EXPECT_EQ(page.PrintRun(static_cast<int>(sample.Expected.size())), sample.Expected);
    page.Barcode.InitializeSerial();
    EXPECT_EQ(page.Barcode.bcBarCode(), sample.Expected.front());
  }
}

TEST(KXDBarcode, RepeatedLayoutsNumberEachLabelFromItsRunningNumber)
{
  const struct {
    long double StartNo;
    long double StepNo;
    std::vector<long double> Expected;
  } cases[] = {{0, 1, {0, 1, 2}}, {5, 0.5L, {5, 5.5L, 6}}, {1, 3, {1, 4, 7}}};
  for (const auto& sample : cases) {
    TBarcodePage page;
    page.Barcode.SetStartNo(sample.StartNo);
    page.Barcode.SetStepNo(sample.StepNo);
    for (size_t n = 1; n <= sample.Expected.size(); ++n) {
      // Labels count from 1, and the number is StartNo + (n - 1) * StepNo: from 5 in steps of 0.5,
      // label 3 gives 6. These values are exact in binary, so plain equality holds.
      page.Barcode.SetCurrentNoForLabel(static_cast<int>(n));
      EXPECT_EQ(page.Barcode.CurrentNo(), sample.Expected[n - 1]) << "label " << n;
    }
  }
}

TEST(KXDBarcode, ThePageShowsASerialBarcodeWithoutCountingOn)
{
  TBarcodePage page;
  page.Barcode.SetDataGubun(TKXDataGubun::dgSerial);
  page.Barcode.InitializeSerial();
  page.Barcode.Ink();
  page.Barcode.SetbcLinesColor(clRed);
  page.Barcode.Ink();
  EXPECT_EQ(page.Barcode.CurrentNo(), 1);
  EXPECT_EQ(page.Barcode.bcBarCode(), QStringLiteral("1"));
}

// One text per type that its symbology cannot take.
const char* const Refused[BarcodeTypeCount] = {
    "1234567A",      "9771210107002", "12#4",          "ABC!",         "한글",    "abc",     "한",  "한글",
    "A12X4B",        "12A",           "12A",           "12A",          "12A",     "12A",     "12A", "12345678901234",
    "9780306406158", "0317-8472",     "M-2306-7118-8", "012345678906", "1234567", "0234567", "123", "451234",
    "4901234567890", "12A",           "12A",           "1234567890",   "01234",   "12A",     "12A", "12345670",
};

TEST(KXDBarcode, TextATypeRefusesGivesTheReasonAndPrintsNothing)
{
  // Refused is indexed by type number, so its entries must stay in type order. A type added
  // without an entry leaves a null pointer at the end of the array, not a compile error.
  for (int type = 0; type < BarcodeTypeCount; ++type) {
    SCOPED_TRACE(BarcodeType(type).Name);
    TBarcodePage page;
    page.Barcode.SetbcType(type);
    page.Barcode.SetbcBarCode(QString::fromUtf8(Refused[type]));
    EXPECT_EQ(page.Barcode.Symbol(), nullptr);
    EXPECT_FALSE(page.Barcode.RefusalReason().isEmpty());
    page.Barcode.Print(page.Preview, 0, 0, 0, 0);
    EXPECT_TRUE(page.Preview.ActivePage().Objects().empty());
  }
}

TEST(KXDBarcode, ThePageShowsRefusedContentAsACrossedBox)
{
  TBarcodePage page;
  page.Barcode.SetbcType(1);
  page.Barcode.SetbcBarCode(QStringLiteral("NOT A NUMBER"));
  const auto& ink = page.Barcode.Ink().Printables();
  ASSERT_EQ(ink.size(), 3u);
  EXPECT_EQ(ink[0]->ShapeID(), KXPShapeRectangle);
  EXPECT_EQ(ink[1]->ShapeID(), KXPShapeLine);
  EXPECT_EQ(ink[2]->ShapeID(), KXPShapeLine);
}

TEST(KXDBarcode, ANewBarcodeWithoutTheDialogIsTheEan13Sample)
{
  TFakeSurface surface;
  const auto object = NewDesignObject(TObjectType::otBarcode, surface);
  auto* barcode = dynamic_cast<TKXBarcode*>(object.get());
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->ObjectName(), QStringLiteral("Barcode"));
  EXPECT_TRUE(barcode->ShowPropertyEditor(1));
  EXPECT_EQ(barcode->bcType(), 1);
  // The last digit is the EAN-13 check digit: the odd places sum to 18, the even places to 17, and
  // 18 + 3 * 17 = 69 needs 1 to reach 70.
  EXPECT_EQ(barcode->bcBarCode(), QStringLiteral("9771210107001"));
  EXPECT_NE(barcode->Symbol(), nullptr);
}

TEST(KXDBarcode, FontAttributesComeOnlyFromAnotherBarcode)
{
  TFakeSurface surface;
  TKXBarcode barcode(surface);
  TKXBarcode other(surface);
  other.SetbcFont(QFont(QStringLiteral("Liberation Serif"), 9));
  EXPECT_TRUE(barcode.SetProperty(&other, 2));
  EXPECT_EQ(barcode.bcFont().pointSize(), 9);
  // Property code 2 brought the size across but not the family, which stays the barcode's own.
  EXPECT_EQ(barcode.bcFont().family(), QStringLiteral("Arial"));
  const auto rectangle = NewDesignObject(TObjectType::otRect, surface);
  // A source that is not a barcode still returns true and leaves the font as it was.
  EXPECT_TRUE(barcode.SetProperty(rectangle.get(), 7));
  EXPECT_EQ(barcode.bcFont().pointSize(), 9);
}

} // namespace
