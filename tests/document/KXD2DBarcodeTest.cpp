/*
 * Checks the text a two-dimensional barcode encodes and the way its object behaves on a page. The
 * content tests call the text builders alone and compare whole strings, and one card is also
 * parsed back into its parts. The object tests work on a barcode placed on a fake page; where it
 * prints, they look at the printable recorded in the preview.
 */
#include "FakeSurface.h"

#include "document/KXD2DBarcode.h"
#include "document/KXD2DContent.h"
#include "document/KXDObjectFactory.h"
#include "printengine/KXPBarcodeObject.h"
#include "printengine/KXPPreview.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

TEST(KXD2DContent, AnAddressCardHoldsEachGivenPartAndAClosingSemicolon)
{
  T2DBusinessCard card;
  card.Name = QStringLiteral("Kim");
  card.Company = QStringLiteral("ACME");
  card.Phone1 = QStringLiteral("010-1234");
  EXPECT_EQ(MeCardContent(card), QStringLiteral("MECARD:N:Kim(ACME);TEL:010-1234;;"));
  // The company is written in brackets after the name, so without a name it is left out too,
  // although card.Company still holds ACME.
  card.Name.clear();
  EXPECT_EQ(MeCardContent(card), QStringLiteral("MECARD:TEL:010-1234;;"));
}

TEST(KXD2DContent, PartsHoldingSeparatorsAreEscapedAndParsedBack)
{
  const T2DBusinessCard card{QStringLiteral("Kim"),
                             QStringLiteral("ACME"),
                             QStringLiteral("Seoul; Gangnam-gu, 12"),
                             QStringLiteral("010"),
                             QStringLiteral("02"),
                             QStringLiteral("kim@example.com"),
                             QStringLiteral("http://example.com"),
                             QStringLiteral("back\\slash")};
  const QString content = MeCardContent(card);
  EXPECT_TRUE(content.contains(QStringLiteral("ADR:Seoul\\; Gangnam-gu\\, 12;")));
  T2DBusinessCard parsed;
  ASSERT_TRUE(ParseMeCard(content, parsed));
  EXPECT_EQ(parsed, card);
  // Text that does not start as a MECARD is refused, not read as a card with empty parts.
  EXPECT_FALSE(ParseMeCard(QStringLiteral("URL:http://example.com"), parsed));
}

TEST(KXD2DContent, TextMessagesCarryTheirNumberAndMessage)
{
  EXPECT_EQ(SmsContent(QStringLiteral("010"), QStringLiteral("hi")), QStringLiteral("SMSTO:010:hi"));
  EXPECT_EQ(SmsContent(QStringLiteral("010"), {}), QStringLiteral("SMSTO:010"));
}

// A 20 mm square barcode on its own fake page, with a preview to print into. Surface must stay
// declared before Barcode, which is built on it: members are made in the order declared and
// destroyed in reverse.
struct T2DPage {
  TFakeSurface Surface;
  TKX2DBarcode Barcode{Surface};
  TKXPPreview Preview;

  T2DPage() { Barcode.SetObjectBounds(10, 10, 20, 20); }
};

// An index beyond the list, as a damaged design may store it, turns the
// symbol by the quarters it counts.
TEST(KXD2DBarcode, PrintsItsSymbolTurnedByItsRotationIndex)
{
  // The angle is the index modulo 4 times 90, with negative indexes wrapping round: 7 leaves 3, so
  // 270; -1 counts as 3; the largest int, 2147483647, leaves 3 and the smallest leaves 0.
  const std::vector<std::pair<int, int>> AngleOfIndex = {
      {3, 270}, {7, 270}, {-1, 270}, {std::numeric_limits<int>::max(), 270}, {std::numeric_limits<int>::min(), 0}};
  for (const auto& [Index, Angle] : AngleOfIndex) {
    T2DPage page;
    page.Barcode.SetbcType(QStringLiteral("bcDataMatrix"));
    page.Barcode.SetbcBarCode(QStringLiteral("한글 라벨 Korean 123"));
    page.Barcode.SetbcAngle(Index);
    page.Barcode.Print(page.Preview, 0, 0, 0, 0);
    ASSERT_EQ(page.Preview.ActivePage().Objects().size(), 1u);
    const auto* printable = dynamic_cast<const TKXPBarcodeObject*>(page.Preview.ActivePage().Objects().back().get());
    ASSERT_NE(printable, nullptr);
    EXPECT_EQ(printable->Look.Angle, Angle) << Index;
    EXPECT_EQ(printable->Symbol, page.Barcode.Symbol());
    // The width of 20 mm comes out as 2000, so the printable is measured in hundredths of a
    // millimetre.
    EXPECT_EQ(printable->X2 - printable->X(), 2000);
  }
}

TEST(KXD2DBarcode, NoContentPrintsNothingAndUnknownTypesAreQrCode)
{
  T2DPage page;
  page.Barcode.Print(page.Preview, 0, 0, 0, 0);
  EXPECT_TRUE(page.Preview.ActivePage().Objects().empty());
  EXPECT_EQ(TKX2DBarcode::SetBcType(QStringLiteral("bcAztec")), 0);
  EXPECT_EQ(TKX2DBarcode::SetBcType(QStringLiteral("bcPDF417")), 2);
  EXPECT_EQ(TKX2DBarcode::GetBcType(1), QStringLiteral("bcDataMatrix"));
}

TEST(KXD2DBarcode, QrAndDataMatrixStaySquareWhilePdf417StretchesFreely)
{
  T2DPage page;
  for (const auto& [Type, Rule] :
       {std::pair{"bcQRCode", TKXSizingRule::Square}, std::pair{"bcDataMatrix", TKXSizingRule::Square},
        std::pair{"bcPDF417", TKXSizingRule::Free}}) {
    page.Barcode.SetbcType(QLatin1String(Type));
    EXPECT_EQ(page.Barcode.SizingRule(), Rule) << Type;
  }
}

TEST(KXD2DBarcode, ANewSymbolNeedsItsDialog)
{
  TFakeSurface surface;
  const auto object = NewDesignObject(TObjectType::ot2DBarcode, surface);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->ObjectName(), QStringLiteral("2D barcode"));
  // The fake page's Barcode2DDialog is null, so the call with 1 fails, while the call with 2 still
  // reports success.
  EXPECT_FALSE(object->ShowPropertyEditor(1));
  EXPECT_TRUE(object->ShowPropertyEditor(2));
}

} // namespace
