/*
 * These tests encode text into barcode symbols, draw them at 600 dpi and check the picture rather
 * than the encoder's own data. Symbols that a reader program knows are saved as PNG files and
 * decoded by zbar or ZXing; the others are measured from the pixels and compared with widths or
 * heights worked out by hand. Most tests go through Rendered, whose scale and margin the measuring
 * helpers rely on. The last tests compare two drawings or two encodings of the same symbol with
 * each other.
 */
#include "platform/BarcodeEncoder.h"
#include "platform/BarcodeTwoOfFive.h"
#include "platform/BarcodeTypes.h"
#include "printengine/KXPBarcodeDrawer.h"
#include "printengine/KXPGraphicObjects.h"
#include "support/BarcodeReaders.h"
#include "support/NoTokens.h"
#include "support/Oracles.h"

#include <QDir>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr double TestPpi = 600;
// At 600 dpi this is about 7.8 pixels, not a whole number, so bars of equal module width can
// differ by a pixel in the image.
constexpr double ModuleMM = 0.33;
constexpr double HeightMM = 15;

int MMToTestPixels(double MM)
{
  // Rounds to the nearest pixel: the 15 mm of HeightMM are 354.33 pixels and become 354.
  return static_cast<int>(std::lround(MM * TestPpi / 25.4));
}

// The symbol at 0.33 mm a module on a white page at 600 dpi, with a margin
// round it so that a reader sees where the quiet zones end.
QImage Rendered(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look = {})
{
  // A quarter turn makes the bars run across the page, so the length and height of the box change
  // places; at 0 and 180 degrees they stay.
  const bool across = Look.Angle == 90 || Look.Angle == 270;
  const int lengthPx = MMToTestPixels(Symbol.SizeModules().width() * ModuleMM);
  const int heightPx = MMToTestPixels(HeightMM);
  const QSize box = across ? QSize(heightPx, lengthPx) : QSize(lengthPx, heightPx);
  // QuietZonesPx is given the same 40 by its caller to find the edges of the box; change both
  // together.
  const int marginPx = 40;
  QImage image(box + QSize(2 * marginPx, 2 * marginPx), QImage::Format_RGB32);
  // Qt keeps the resolution in dots per metre: 600 / 0.0254 is 23622 after the cut to a whole
  // number.
  image.setDotsPerMeterX(static_cast<int>(TestPpi / 0.0254));
  image.setDotsPerMeterY(static_cast<int>(TestPpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawBarcodeSymbol(painter, Symbol, QRectF(QPointF(marginPx, marginPx), box), Look);
  return image;
}

// Writes the image where the reader programs can open it and returns the file name for them. A
// failed save is reported here but does not stop the test, and a name used again replaces the
// earlier picture.
QString Saved(const QImage& Image, const QString& Name)
{
  const QString folder = QStringLiteral(VM_TEST_OUTPUT_DIR "/barcodes");
  QDir().mkpath(folder);
  const QString fileName = folder + QLatin1Char('/') + Name + QStringLiteral(".png");
  EXPECT_TRUE(Image.save(fileName));
  return fileName;
}

enum class TReader { Zbar, Zxing };

struct TReadableCase {
  int Type;
  QString Input;
  TReader Reader;
  // The reader's whole answer: its name for the symbology, a colon and the data, including what
  // the encoder adds. For type 17, "0317-8471" loses its own last digit, gets 977 in front and 00
  // behind, and the EAN-13 check digit 1 closes it: 9770317847001.
  QString Expected;
};

// The type numbers missing between 0 and 31 are 9, 11 to 14, 25, 26, 29 and 30. They are covered
// further down by their bar widths or heights, so a type taken out of this table needs a test
// there.
const TReadableCase ReadableCases[] = {
    {0, QStringLiteral("1234567"), TReader::Zbar, QStringLiteral("EAN-8:12345670")},
    {1, QStringLiteral("977121010700"), TReader::Zbar, QStringLiteral("EAN-13:9771210107001")},
    {2, QStringLiteral("123456"), TReader::Zbar, QStringLiteral("Codabar:A123456B")},
    {3, QStringLiteral("CODE39"), TReader::Zbar, QStringLiteral("CODE-39:CODE39")},
    {4, QStringLiteral("Code39"), TReader::Zbar, QStringLiteral("CODE-39:C+O+D+E39")},
    {5, QStringLiteral("CODE93"), TReader::Zbar, QStringLiteral("CODE-93:CODE93")},
    {6, QStringLiteral("Code93"), TReader::Zbar, QStringLiteral("CODE-93:Code93")},
    {7, QStringLiteral("Code 128"), TReader::Zbar, QStringLiteral("CODE-128:Code 128")},
    {8, QStringLiteral("C1234D"), TReader::Zbar, QStringLiteral("Codabar:C1234D")},
    {10, QStringLiteral("123456"), TReader::Zbar, QStringLiteral("I2/5:123456")},
    {15, QStringLiteral("1234567890123"), TReader::Zbar, QStringLiteral("I2/5:12345678901231")},
    {16, QStringLiteral("978-0-306-40615-7"), TReader::Zbar, QStringLiteral("EAN-13:9780306406157")},
    {17, QStringLiteral("0317-8471"), TReader::Zbar, QStringLiteral("EAN-13:9770317847001")},
    {18, QStringLiteral("M-2306-7118-7"), TReader::Zbar, QStringLiteral("EAN-13:9790230671187")},
    {19, QStringLiteral("01234567890"), TReader::Zbar, QStringLiteral("EAN-13:0012345678905")},
    {20, QStringLiteral("123456"), TReader::Zbar, QStringLiteral("EAN-13:0012345000065")},
    {21, QStringLiteral("1234567"), TReader::Zxing, QStringLiteral("UPC-E:12345670")},
    {22, QStringLiteral("1001234567890"), TReader::Zbar, QStringLiteral("I2/5:10012345678902")},
    {23, QStringLiteral("4512345"), TReader::Zbar, QStringLiteral("EAN-8:45123450")},
    {24, QStringLiteral("490123456789"), TReader::Zbar, QStringLiteral("EAN-13:4901234567894")},
    {27, QStringLiteral("123456789"), TReader::Zbar, QStringLiteral("I2/5:1234567895")},
    {28, QStringLiteral("[01]09501101530003"), TReader::Zbar, QStringLiteral("CODE-128:0109501101530003")},
    {31, QStringLiteral("1234567"), TReader::Zbar, QStringLiteral("CODE-39:-12345678")},
};

} // namespace

TEST(KXPBarcodeTest, EveryReadableTypeDecodesFromA600DpiRendering)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("ZXingReader", "zxing-cpp-tools");
  for (const TReadableCase& sample : ReadableCases) {
    SCOPED_TRACE(BarcodeType(sample.Type).Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(sample.Type, sample.Input, {true, true});
    ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
    const QString file = Saved(Rendered(*encoding.Symbol), QStringLiteral("type%1").arg(sample.Type));
    const QStringList read = sample.Reader == TReader::Zbar ? ZbarSymbols(file) : ZxingSymbols(file);
    // Joining the answers makes an extra symbol found in the picture fail the test too, and an
    // empty answer shows as an empty string.
    EXPECT_EQ(read.join(QLatin1Char('|')).toStdString(), sample.Expected.toStdString());
  }
}

namespace {

// The white pixels between the symbol box's edge and the first dark pixel,
// along a row just below the top of the bars, where no text lies.
std::pair<int, int> QuietZonesPx(const QImage& Image, int MarginPx)
{
  int row = 0;
  while (row < Image.height() && RunWidths(Image, row).empty())
    ++row;
  // Two rows further down, so that the row lies within the bars and not on their upper edge.
  row += 2;
  int first = -1;
  int last = -1;
  for (int x = 0; x < Image.width(); ++x)
    if (qGray(Image.pixel(x, row)) < 128) {
      if (first < 0)
        first = x;
      last = x;
    }
  // Both counts leave out the margin. In an image 1000 pixels wide with a margin of 40 the box
  // covers columns 40 to 959; with dark pixels from 126 to 880 the zones are 126 - 40 = 86 and
  // 1000 - 40 - 1 - 880 = 79 pixels.
  return {first - MarginPx, Image.width() - MarginPx - 1 - last};
}

} // namespace

TEST(KXPBarcodeTest, QuietZonesOnTheImageAreAtLeastTheSymbologysMinimum)
{
  // Every type: the readable samples, and digits for those no reader reads.
  QStringList inputs(BarcodeTypeCount, QStringLiteral("19"));
  // Type 26 gets the five digits whose bars the PostNet test below works out, in place of the two
  // digits given to the other unread types.
  inputs[26] = QStringLiteral("13508");
  for (const TReadableCase& sample : ReadableCases)
    inputs[sample.Type] = sample.Input;
  const double modulePx = ModuleMM * TestPpi / 25.4;
  for (int typeIndex = 0; typeIndex < BarcodeTypeCount; ++typeIndex) {
    const TBarcodeType& type = BarcodeType(typeIndex);
    SCOPED_TRACE(type.Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(typeIndex, inputs[typeIndex], {true, true});
    ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
    const auto [leftPx, rightPx] = QuietZonesPx(Rendered(*encoding.Symbol), 40);
    // One pixel is allowed for rounding bar edges to the pixel grid. A zone of 11 modules is 85.7
    // pixels wide, so 85 passes and 84 does not.
    EXPECT_GE(leftPx, type.QuietLeftModules * modulePx - 1);
    EXPECT_GE(rightPx, type.QuietRightModules * modulePx - 1);
  }
}

TEST(KXPBarcodeTest, TurnedSymbolsDecodeInTheirOrientation)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  const TBarcodeEncoding encoding = EncodeLinearBarcode(1, QStringLiteral("9771210107001"), {true, true});
  ASSERT_TRUE(encoding.Symbol);
  // The orientation is checked besides the number because a linear code reads the same from either
  // end: a symbol turned the wrong way round would still decode, but 90 and 270 would swap their
  // answers.
  const struct {
    int Angle;
    const char* Orientation;
  } turns[] = {{0, "UP"}, {90, "LEFT"}, {180, "DOWN"}, {270, "RIGHT"}};
  for (const auto& turn : turns) {
    TKXPBarcodeLook look;
    look.Angle = turn.Angle;
    const QString file = Saved(Rendered(*encoding.Symbol, look), QStringLiteral("turned%1").arg(turn.Angle));
    EXPECT_EQ(ZbarSymbols(file), QStringList{QStringLiteral("EAN-13:9771210107001")}) << turn.Angle;
    EXPECT_EQ(ZbarOrientation(file), QLatin1String(turn.Orientation)) << turn.Angle;
  }
}

TEST(KXPBarcodeTest, TwoOfFiveVariantsDrawTheirDefinitionsWidths)
{
  // Element widths worked out by hand from the symbologies' descriptions for
  // the digits 1 and 9 (no reader reads these): start, the digits, stop.
  const struct {
    int Type;
    // Bars and spaces in turn, beginning with a bar, in units of the narrow width; a wide element
    // is 3. Types 12 and 13 carry a digit in five bars with narrow spaces between: 1 is wide,
    // narrow, narrow, narrow, wide. Type 14 does the same with the spaces and keeps the bars
    // narrow. Types 9, 11 and 29 use bars and spaces both, three bars and two spaces, and a narrow
    // gap ends each digit.
    std::vector<int> Widths;
  } cases[] = {
      {12,
       {3,
        1,
        3,
        1,
        1,
        1,
        /* 1 */ 3,
        1,
        1,
        1,
        1,
        1,
        1,
        1,
        3,
        1,
        /* 9 */ 1,
        1,
        3,
        1,
        1,
        1,
        3,
        1,
        1,
        1,
        /* stop */ 3,
        1,
        1,
        1,
        3}},
      {13,
       {1, 1, 1, 1, /* 1 */ 3, 1, 1, 1, 1, 1, 1, 1, 3, 1, /* 9 */ 1, 1, 3, 1, 1, 1, 3, 1, 1, 1, /* stop */ 3, 1, 1}},
      // Matrix starts and stops with a bar four narrow bars wide.
      {11, {4, 1, 1, 1, 1, 1, /* 1 */ 3, 1, 1, 1, 3, 1, /* 9 */ 1, 3, 1, 3, 1, 1, /* stop */ 4, 1, 1, 1, 1}},
      {9, {1, 1, 1, 1, /* 1 */ 3, 1, 1, 1, 3, 1, /* 9 */ 1, 3, 1, 3, 1, 1, /* stop */ 3, 1, 1}},
      {29, {3, 1, 3, 1, /* 1 */ 1, 1, 1, 3, 3, 1, /* 9 */ 3, 1, 3, 1, 1, 1, /* stop */ 1, 3, 3}},
      {14,
       {3,
        1,
        3,
        1,
        1,
        1,
        /* 1 */ 1,
        3,
        1,
        1,
        1,
        1,
        1,
        1,
        1,
        3,
        /* 9 */ 1,
        1,
        1,
        3,
        1,
        1,
        1,
        3,
        1,
        1,
        /* stop */ 3,
        1,
        1,
        1,
        3}},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(BarcodeType(sample.Type).Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(sample.Type, QStringLiteral("19"), {false, true});
    ASSERT_TRUE(encoding.Symbol);
    const QImage image = Rendered(*encoding.Symbol);
    // The middle row crosses the bars well away from their ends. The pixel runs are brought back
    // to whole modules before comparing, since a module is not a whole number of pixels.
    EXPECT_EQ(ModuleWidths(RunWidths(image, image.height() / 2)), sample.Widths);
  }
}

TEST(KXPBarcodeTest, CodeElevenAndMsiDrawTheirDefinitionsWidths)
{
  // Worked out by hand for "19". Code 11: each character three bars and two
  // spaces (wide = two narrow) and a narrow gap, then check C (weights 1..10
  // from the right: 9 + 2 = 11, "0") and K (weights 1..9 over "190": 21 mod 11
  // = 10, "-"). MSI: each digit four bits, 1 a wide bar, 0 a wide space, then
  // the modulo-10 check (9 doubled gives 9, plus 1: 10, check "0").
  const struct {
    int Type;
    // In the second row a 0 bit is the pair 1, 2 and a 1 bit the pair 2, 1. The digit 9 is 1001 in
    // binary and so reads 2, 1, 1, 2, 1, 2, 2, 1; the digit 1 is 0001 and has its only wide bar in
    // the last pair.
    std::vector<int> Widths;
  } cases[] = {
      {30, {/* start */ 1, 1, 2, 2, 1, 1, /* 1 */ 2,   1, 1, 1, 2, 1, /* 9 */ 2,    1, 1, 1, 1, 1,
            /* C 0 */ 1,   1, 1, 1, 2, 1, /* K - */ 1, 1, 2, 1, 1, 1, /* stop */ 1, 1, 2, 2, 1}},
      {25, {/* start */ 2,   1,
            /* 1 */ 1,       2, 1, 2, 1, 2, 2, 1,
            /* 9 */ 2,       1, 1, 2, 1, 2, 2, 1,
            /* check 0 */ 1, 2, 1, 2, 1, 2, 1, 2,
            /* stop */ 1,    2, 1}},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(BarcodeType(sample.Type).Name);
    const TBarcodeEncoding encoding = EncodeLinearBarcode(sample.Type, QStringLiteral("19"), {false, true});
    ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
    const QImage image = Rendered(*encoding.Symbol);
    EXPECT_EQ(ModuleWidths(RunWidths(image, image.height() / 2)), sample.Widths);
  }
}

TEST(KXPBarcodeTest, PostNetDrawsItsDefinitionsBarHeights)
{
  // Tall frame bars round five bars a digit, two of them tall, and the check
  // digit that makes the sum a multiple of ten (13508: 17, check 3).
  const std::vector<bool> tall = {true,
                                  /* 1 */ false, false, false, true,  true,
                                  /* 3 */ false, false, true,  true,  false,
                                  /* 5 */ false, true,  false, true,  false,
                                  /* 0 */ true,  true,  false, false, false,
                                  /* 8 */ true,  false, false, true,  false,
                                  /* 3 */ false, false, true,  true,  false, true};
  // Five digits and the check digit at five bars each, with the two frame bars, make the 32
  // entries listed above.
  const TBarcodeEncoding encoding = EncodeLinearBarcode(26, QStringLiteral("13508"), {false, true});
  ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
  const QImage image = Rendered(*encoding.Symbol);
  Saved(image, QStringLiteral("postnet"));
  // Short bars stand on the base line, so a row just above it crosses every bar.
  int baseRow = image.height() - 1;
  // Climbs from the bottom of the image past the white margin to the lowest row with something
  // dark in it.
  while (baseRow > 0 && RunWidths(image, baseRow).empty())
    --baseRow;
  // The code lies in the heights alone, so the widths along a row, which the tests above compare,
  // would say nothing here. Two rows up keeps clear of the lower edge of the bars.
  const std::vector<int> heights = BarHeights(image, baseRow - 2);
  // Must stop the test here, because the largest element of an empty list cannot be read.
  ASSERT_FALSE(heights.empty());
  const int tallest = *std::max_element(heights.begin(), heights.end());
  std::vector<bool> read;
  // The limit is relative, so it holds at any scale: with a tallest bar of 300 pixels, a bar
  // counts as tall from 226 upwards.
  for (const int height : heights)
    read.push_back(height > tallest * 3 / 4);
  EXPECT_EQ(read, tall);
}

namespace {

// Reads a postal code off the image: each bar's left edge gives its bar
// position (1.67 mm apart), six positions a digit, and the positions holding
// a bar give the digit by the postal code's pattern table.
QString ReadPostalCode(const QImage& Image, int Row)
{
  // The index is the digit and the value its six positions as bits, the leftmost highest: 57 is
  // 111001 and stands for 0. Each pattern has four bars, and all are odd, so the sixth position of
  // a digit is never empty.
  const int Patterns[] = {57, 15, 23, 39, 27, 43, 51, 29, 45, 53};
  const double pitchPx = 1.67 * TestPpi / 25.4;
  std::vector<int> bits;
  // Positions are counted from the left edge of the image, not from the first bar, so the code
  // must be drawn at the origin. This also keeps a digit readable whose pattern begins with an
  // empty position.
  int x = 0;
  while (x < Image.width() && qGray(Image.pixel(x, Row)) >= 128)
    ++x;
  const std::vector<int> runs = RunWidths(Image, Row);
  // The runs start with the first dark one, so even indexes are bars and odd ones gaps. The step
  // adds the width of the current run before moving on; the other order would add the next run's
  // width instead.
  for (std::size_t run = 0; run < runs.size(); x += runs[run], ++run)
    if (run % 2 == 0) {
      // The pitch is about 39.4 pixels, and each position is rounded from the full distance, so
      // errors of a pixel do not add up along the code.
      const auto position = static_cast<std::size_t>(std::lround(x / pitchPx));
      // Grows the list to whole digits before the bit is set: a bar at position 7 needs 7 / 6 * 6
      // + 6 = 12 places. Positions skipped over stay 0 and count as empty.
      bits.resize(std::max(bits.size(), position / 6 * 6 + 6));
      bits[position] = 1;
    }
  QString code;
  for (std::size_t digit = 0; digit < bits.size() / 6; ++digit) {
    int pattern = 0;
    for (std::size_t j = 0; j < 6; ++j)
      pattern = pattern * 2 + bits[digit * 6 + j];
    const int* found = std::find(std::begin(Patterns), std::end(Patterns), pattern);
    // A pattern outside the table becomes a question mark, so the comparison shows which digit
    // went wrong and the others are still read.
    code += found == std::end(Patterns) ? QStringLiteral("?") : QString::number(found - std::begin(Patterns));
  }
  return code;
}

} // namespace

TEST(KXPBarcodeTest, PostalCodesDrawThePatternOfEachDigit)
{
  const TNoTokens context;
  // The second code has all ten digits, so each pattern is drawn at least once; the first has
  // another length and order.
  for (const QString& code : {QStringLiteral("6543219"), QStringLiteral("0123456789")}) {
    TKXPZipBarcode barcode;
    barcode.ZipCode = code;
    // Wide enough for ten digits of six positions with 5 mm to spare, 105.2 mm or 2485 pixels.
    QImage image(MMToTestPixels(1.67 * 6 * 10 + 5), MMToTestPixels(6), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block ends the painting before the image is saved and read.
      QPainter painter(&image);
      barcode.Draw(painter, TestPpi, QPoint(), context);
    }
    Saved(image, QStringLiteral("postal") + code);
    EXPECT_EQ(ReadPostalCode(image, MMToTestPixels(2)), code);
  }
}

TEST(KXPBarcodeTest, TwoDimensionalSymbolsCarryKoreanTextExactly)
{
  REQUIRE_PROGRAM("zbarimg", "zbar-tools");
  REQUIRE_PROGRAM("ZXingReader", "zxing-cpp-tools");
  // Hangul does not fit into Latin-1, so a symbol that carried only single-byte characters would
  // come back changed. The comparison below is made on the UTF-8 bytes.
  const QString text = QStringLiteral("한글 라벨 Korean 123");
  const struct {
    T2DSymbology Symbology;
    TReader Reader;
    // What the reader prints before the data; it also names the case in a failure message.
    const char* Expected;
  } cases[] = {
      {T2DSymbology::QRCode, TReader::Zbar, "QR-Code:"},
      {T2DSymbology::DataMatrix, TReader::Zxing, "DataMatrix:"},
      {T2DSymbology::PDF417, TReader::Zxing, "PDF417:"},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.Expected);
    const TBarcodeEncoding encoding = Encode2DBarcode(sample.Symbology, text);
    ASSERT_TRUE(encoding.Symbol) << encoding.Reason.toStdString();
    const QString file =
        Saved(Rendered(*encoding.Symbol), QStringLiteral("2d%1").arg(static_cast<int>(sample.Symbology)));
    const QStringList read = sample.Reader == TReader::Zbar ? ZbarSymbols(file) : ZxingSymbols(file);
    EXPECT_EQ(read.join(QLatin1Char('|')).toStdString(), (QLatin1String(sample.Expected) + text).toStdString());
  }
}

namespace {

// A paint device of 600 dpi that counts the boxes filled on it.
class TFilledBoxes : public QPaintDevice {
public:
  int Count() const { return FEngine.Boxes; }
  // The base class declares this function const but wants a pointer through which the engine can
  // be changed, which is why FEngine is mutable.
  QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
  int metric(PaintDeviceMetric Metric) const override
  {
    switch (Metric) {
    case PdmWidth:
    case PdmHeight:
      // Larger than the box FilledBoxes draws into, which ends at 1240 in both directions.
      return 4000;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return static_cast<int>(TestPpi);
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(Metric);
    }
  }

private:
  class TEngine : public QPaintEngine {
  public:
    int Boxes = 0;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Adds the number of rectangles in the call, not the call itself, so bars handed over together
    // still count one by one. The other drawing functions here do nothing, as only the count
    // matters.
    void drawRects(const QRectF*, int Count) override { Boxes += Count; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }
  };
  mutable TEngine FEngine;
};

int FilledBoxes(const TBarcodeSymbol& Symbol, const TKXPBarcodeLook& Look)
{
  TFilledBoxes Device;
  QPainter Painter(&Device);
  // The box is the same for a symbol and its cut copy, so their counts can be compared; it need
  // not have the proportions of the symbol.
  DrawBarcodeSymbol(Painter, Symbol, QRectF(40, 40, 1200, 1200), Look);
  Painter.end();
  return Device.Count();
}

// The same symbol with every bar cut into pieces a module long.
TBarcodeSymbol CutIntoModules(const TBarcodeSymbol& Symbol)
{
  std::vector<QRectF> Pieces;
  // Cuts along the length only and keeps the full height. The last piece takes what is left: a bar
  // from 3 to 5.5 becomes 3 to 4, 4 to 5 and 5 to 5.5.
  for (const QRectF& Bar : Symbol.Bars())
    for (double Left = Bar.left(); Left < Bar.right(); Left += 1)
      Pieces.emplace_back(Left, Bar.top(), std::min(1.0, Bar.right() - Left), Bar.height());
  // Size and texts are taken over unchanged, so any difference in the drawing comes from the cut
  // bars.
  return TBarcodeSymbol(Symbol.SizeModules(), std::move(Pieces), Symbol.Texts());
}

} // namespace

// Bars that meet are one fill: a symbol cut into single modules draws the
// same pixels as the whole one, turned any way, in no more fills than the
// whole symbol has bars.
TEST(KXPBarcodeTest, BarsThatMeetAreFilledAsOneBoxWithTheSamePixels)
{
  const TBarcodeEncoding Linear = EncodeLinearBarcode(7, QStringLiteral("Code 128"), {true, true});
  const TBarcodeEncoding Square = Encode2DBarcode(T2DSymbology::QRCode, QStringLiteral("label 42"));
  ASSERT_TRUE(Linear.Symbol && Square.Symbol);
  for (const auto& [Name, Symbol] : {std::pair{"Code 128", Linear.Symbol}, std::pair{"QR code", Square.Symbol}}) {
    const TBarcodeSymbol Cut = CutIntoModules(*Symbol);
    // Without a bar longer than one module the copy would equal the original, and the checks below
    // would prove nothing.
    ASSERT_GT(Cut.Bars().size(), Symbol->Bars().size());
    for (const int Angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(Name) + " at " + std::to_string(Angle));
      TKXPBarcodeLook Look;
      Look.Angle = Angle;
      Look.Transparent = true;
      // Module edges fall between pixels, so pieces rounded one by one could leave light seams or
      // move an edge; equal images rule out both.
      EXPECT_EQ(Rendered(Cut, Look), Rendered(*Symbol, Look));
      EXPECT_LE(FilledBoxes(Cut, Look), static_cast<int>(Symbol->Bars().size()));
    }
  }
}

// Codes encoded one after another on a thread, a refused one among them,
// have the bars the same codes have when each is the first of its thread.
TEST(KXPBarcodeTest, EachCodeIsEncodedAsTheFirstOfItsThreadWouldBe)
{
  // The order matters: the refused code is at index 1, which the check below names, and sits
  // between accepted ones so that anything it left behind would show in those after it. Its 8000
  // letters exceed the 4296 alphanumeric characters of the largest QR code.
  const std::vector<std::function<TBarcodeEncoding()>> Codes = {
      [] { return Encode2DBarcode(T2DSymbology::PDF417, QStringLiteral("a symbol of many rows")); },
      [] { return Encode2DBarcode(T2DSymbology::QRCode, QString(8000, QLatin1Char('A'))); },
      [] {
        return EncodeLinearBarcode(7, QStringLiteral("C00000042"), {true, true});
      },
      [] {
        return EncodeLinearBarcode(1, QStringLiteral("977121010700"), {true, true});
      },
      [] { return Encode2DBarcode(T2DSymbology::QRCode, QStringLiteral("label 42")); },
  };
  std::vector<TBarcodeEncoding> InTurn;
  // All on the test's own thread, so each encoding but the first follows others.
  for (const auto& Code : Codes)
    InTurn.push_back(Code());
  ASSERT_FALSE(InTurn[1].Symbol) << "a code too long for a QR code is refused";
  for (std::size_t n = 0; n < Codes.size(); ++n) {
    SCOPED_TRACE(n);
    TBarcodeEncoding First;
    // A new thread starts with fresh thread-local state. It is joined at once, so First is
    // complete before it is read and no two encodings run at the same time.
    std::thread([&] { First = Codes[n](); }).join();
    // Compared before the symbols are opened: the refused code has none on either side, and a code
    // accepted on one side only must stop here.
    ASSERT_EQ(static_cast<bool>(First.Symbol), static_cast<bool>(InTurn[n].Symbol));
    if (First.Symbol) {
      EXPECT_EQ(First.Symbol->Bars(), InTurn[n].Symbol->Bars());
      EXPECT_EQ(First.Symbol->SizeModules(), InTurn[n].Symbol->SizeModules());
    }
  }
}
