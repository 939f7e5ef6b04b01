#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"
#include "support/NoTokens.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <set>

namespace {

QImage WhiteImage(int Width, int Height)
{
  QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

TEST(KXPDrawingHelpersTest, BlendColorSteps)
{
  // Halves round away from zero: 255 - 127.5 gives 127.
  EXPECT_EQ(BlendColor(clRed, clBlue, 4, 2), 0x80007F);
  EXPECT_EQ(BlendColor(clRed, clBlue, 4, 1), clRed);
  EXPECT_EQ(BlendColor(clRed, clBlue, 4, 4), clBlue);
  EXPECT_EQ(BlendColor(clRed, clBlue, 4, 9), clBlue);
  EXPECT_EQ(BlendColor(clRed, clBlue, 1, 3), clRed);
}

TEST(KXPDrawingHelpersTest, GradientBandsAreCutToTheExtent)
{
  QImage image = WhiteImage(100, 10);
  {
    QPainter painter(&image);
    GradientFill(painter, QRect(0, 0, 100, 10), clBlack, 256, gdLeftToRight, clWhite);
  }
  std::set<QRgb> colours;
  for (int x = 0; x < 100; ++x)
    colours.insert(image.pixel(x, 5));
  EXPECT_EQ(colours.size(), 100u);
  EXPECT_EQ(QColor(image.pixel(0, 5)), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(99, 5)), QColor(Qt::white));

  {
    QPainter painter(&image);
    GradientFill(painter, QRect(0, 0, 100, 10), clRed, 1, gdRightToLeft, clBlue);
  }
  EXPECT_EQ(QColor(image.pixel(50, 5)), QColor(Qt::red));
}

TEST(KXPDrawingHelpersTest, WrapTextBreaksAtBarsSpacesAndCharacters)
{
  const TKXPTextMetrics metrics(TKXPFont(), 96);
  struct TCase {
    QString Text;
    bool ByWord;
    int Width;
    QStringList Lines;
  };
  const TCase cases[] = {
      {"ab|cd", true, 1000, {"ab", "cd"}},
      {"one two three", true, metrics.TextWidth("one two") + 1, {"one two", "three"}},
      {"abcdef", false, metrics.TextWidth("abc") + 1, {"abc", "def"}},
      {"   ", true, 1000, {""}},
      {"xy", true, 0, {"x", "y"}},
  };
  for (const TCase& c : cases) {
    QStringList lines;
    WrapText(c.Text, lines, metrics, c.ByWord, c.Width);
    EXPECT_EQ(lines, c.Lines) << c.Text.toStdString();
  }
  QStringList lines;
  WrapTextLines("first\n\nthird", lines, metrics, true, 1000);
  EXPECT_EQ(lines, QStringList({"first", "", "third"}));
}

// A long text breaks into the longest lines that fit, each measured alone:
// by word, a line and the next word would not fit; by character, a line and
// the next character would not. Words of a kerned face, spaces of several
// kinds and surrogate pairs are among them.
TEST(KXPDrawingHelpersTest, LongTextsBreakIntoTheLongestLinesThatFit)
{
  const TKXPFont font{clBlack, QStringLiteral("Liberation Serif"), 11, {}};
  const TKXPTextMetrics metrics(font, 96);
  QString words;
  const QStringList pieces{"AVATAR", "Wolf", "ToY", "harbour", "road", "12", "\U0001F600", "a", "Quorvel", "GmbH"};
  for (int i = 0; words.size() < 20000; ++i)
    words += pieces.at((i * 7) % pieces.size()) + (i % 5 == 4 ? QStringLiteral("  ") : QStringLiteral(" "));
  const QString letters(20000, QLatin1Char('x'));
  constexpr int width = 180;
  const struct {
    const char* Name;
    QString Text;
    bool ByWord;
  } cases[] = {{"words by word", words, true}, {"letters by word", letters, true}, {"letters", letters, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList lines;
    WrapText(c.Text, lines, metrics, c.ByWord, width);
    ASSERT_GT(lines.size(), 100);
    QStringView rest = c.Text;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
      const QString& line = lines.at(i);
      EXPECT_LE(metrics.TextWidth(line), width) << line.toStdString();
      ASSERT_TRUE(rest.startsWith(line)) << line.toStdString();
      rest = rest.sliced(line.size());
      // The line and what follows it up to the end of the next word, or the next letter.
      qsizetype next = 1;
      if (rest.contains(u' ')) {
        while (rest.at(next - 1) == u' ')
          ++next;
        next = rest.indexOf(u' ', next);
      }
      const QString longer = line + rest.left(next).toString();
      EXPECT_GT(metrics.TextWidth(longer), width) << longer.toStdString();
      while (rest.startsWith(u' '))
        rest = rest.sliced(1);
    }
  }
}

// Where a line breaks is the longest front of the text that, shaped alone,
// is no wider than the box, whether the text is measured on the screen alone
// or from its line shaped where it is drawn, and whether where it ends is
// first told from a window of the text or from the whole paragraph shaped
// once, the line starting inside the paragraph: kerned pairs, ligatures, marks,
// letters joined by their neighbours, right-to-left runs, surrogate pairs
// and letters of a stand-in font, each at every width from a few pixels to
// wider than the whole text.
TEST(KXPDrawingHelpersTest, LinesBreakAfterTheLongestFrontThatFitsAlone)
{
  const QString texts[] = {
      QStringLiteral("AVATAR Wolf ToY harbour road"),
      QStringLiteral("office affluent fjord ffi"),
      QStringLiteral("Cafe\u0301 Zu\u0308rich \u00C5ngstro\u0308m"),
      QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 42"),
      QStringLiteral("Tel \u05E9\u05DC\u05D5\u05DD 42 Road"),
      QStringLiteral("Harbour \u4E2D\u6587 \uD55C\uAD6D\uC5B4 Road"),
      QStringLiteral("\U0001F600a\U0001F600\U0001F600bc\U0001F600"),
      QStringLiteral("Order \u0915\u0916\u0917 42"),
  };
  const TKXPFont fonts[] = {{clBlack, QStringLiteral("DejaVu Sans"), 9, {}},
                            {clBlack, QStringLiteral("Liberation Serif"), 11, TFontStyles().With(fsBold)}};
  QImage screenDevice(1, 1, QImage::Format_ARGB32_Premultiplied);
  screenDevice.setDotsPerMeterX(DotsPerMeter(96));
  screenDevice.setDotsPerMeterY(DotsPerMeter(96));
  for (const TKXPFont& font : fonts) {
    const TKXPTextMetrics screen(font, 96);
    const TKXPTextMetrics drawn(font, 600);
    const QFontMetricsF alone(screen.Font(), &screenDevice);
    for (const QString& text : texts) {
      const QString before = QStringLiteral("Harbour ");
      const QString paragraphText = before + text;
      TKXPParagraphPlaces paragraph = screen.Paragraph(paragraphText);
      const int whole = screen.TextWidth(text);
      for (int width = 3; width <= whole + 4; ++width) {
        qsizetype longest = 0;
        for (qsizetype length = 1; length <= text.size(); ++length)
          if (!text.at(length - 1).isHighSurrogate() && alone.horizontalAdvance(text.left(length)) <= width)
            longest = length;
        SCOPED_TRACE(QStringLiteral("%1 in %2 px: %3").arg(font.Name).arg(width).arg(text).toStdString());
        EXPECT_EQ(screen.CharsThatFit(text, width), longest);
        EXPECT_EQ(screen.CharsThatFit(text, width, &drawn), longest);
        EXPECT_EQ(screen.CharsThatFit(QStringView(paragraphText).sliced(before.size()), width, &drawn, &paragraph),
                  longest);
      }
    }
  }
}

TEST(KXPDrawingHelpersTest, LinePitchCountsTheGapOnlyForWrapBaseOne)
{
  EXPECT_EQ(LinePitch(50, 12, 1).BlockHeight(3), 12 * 2 + 3 * 50);
  EXPECT_EQ(LinePitch(50, 12, 0).BlockHeight(3), 3 * 50);
  EXPECT_EQ(LinePitch(50, 12, 1).BlockHeight(0), 0);
}

// Without the outer shape the clip is the page: none at all where the page
// is the whole device, and the page's edges where the device is larger.
TEST(KXPDrawingHelpersTest, ClipStaysOffWithoutOuterShapeAndCoversThePageWithoutOuterUse)
{
  QImage image = WhiteImage(20, 20);
  QPainter painter(&image);
  TKXPRectangleShape shape;
  shape.InnerClip = TKXPClipInfo{ctEllipse, 1, 1, 2, 2, 0, 0};
  ApplyClipRegion(painter, 96, shape, true, true, QPoint(), QRect(0, 0, 20, 20));
  EXPECT_FALSE(painter.hasClipping());

  shape.OuterClip = TKXPClipInfo{ctRectangle, 0, 0, 1, 1, 0, 0};
  ApplyClipRegion(painter, 1200, shape, false, false, QPoint(), QRect(0, 0, 9921, 14031));
  EXPECT_FALSE(painter.hasClipping());

  ApplyClipRegion(painter, 96, shape, false, false, QPoint(), QRect(0, 0, 10, 10));
  ASSERT_TRUE(painter.hasClipping());
  EXPECT_TRUE(painter.clipPath().contains(QPointF(5, 5)));
  EXPECT_FALSE(painter.clipPath().contains(QPointF(15, 15)));

  painter.translate(2, 0);
  ApplyClipRegion(painter, 96, shape, false, false, QPoint(), QRect(0, 0, 20, 20));
  EXPECT_TRUE(painter.hasClipping()) << "a moved page no longer covers the device";
}

TEST(KXPDrawingHelpersTest, TableSharesWhatFixedRowsLeave)
{
  TKXPTableShape table;
  table.Y2 = 6000;
  table.SetRowCount(4);
  table.TableInfo().GetRowItem(0)->SizeFixed = true;
  table.TableInfo().GetRowItem(0)->CellSize = 10;
  table.TableInfo().GetRowItem(1)->SizeFixed = true;
  table.TableInfo().GetRowItem(1)->CellSize = 20;
  EXPECT_DOUBLE_EQ(static_cast<double>(table.CalcRowSizes().Auto), 15.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(table.CalcRowSizes().Total), 60.0);
  table.TableInfo().GetRowItem(1)->CellSize = 70;
  EXPECT_DOUBLE_EQ(static_cast<double>(table.CalcRowSizes().Auto), 0.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(table.CalcRowSizes().Total), 80.0);

  TKXPTableList list;
  list.SetRowCount(3);
  list.GetRowItem(2)->CellSize = 7;
  list.DeleteRow(50);
  EXPECT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.GetRowItem(1)->CellSize, 0);
  TKXPTableList empty;
  empty.DeleteRow(0);
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_TRUE(empty.isAllRowFixed());
}

int CountBars(const QImage& Image, int Y)
{
  int bars = 0;
  bool inBar = false;
  for (int x = 0; x < Image.width(); ++x) {
    const bool dark = qGray(Image.pixel(x, Y)) < 128;
    if (dark && !inBar)
      ++bars;
    inBar = dark;
  }
  return bars;
}

TEST(KXPDrawingHelpersTest, PostalBarcodeDrawsItsDigitsAndStopsAtOthers)
{
  const TNoTokens context;
  struct TCase {
    QString Code;
    int Bars;
  };
  for (const TCase& c : {TCase{"1234567", 28}, TCase{"12a4", 8}, TCase{"x1", 0}, TCase{"", 0}}) {
    QImage image = WhiteImage(1000, 60);
    {
      QPainter painter(&image);
      TKXPZipBarcode barcode;
      barcode.ZipCode = c.Code;
      barcode.BackColor = clYellow;
      barcode.Draw(painter, 300, QPoint(), context);
    }
    EXPECT_EQ(CountBars(image, 20), c.Bars) << c.Code.toStdString();
    EXPECT_EQ(QColor(image.pixel(800, 20)), QColor(Qt::yellow)) << "background sized for seven digits";
    EXPECT_EQ(QColor(image.pixel(820, 20)), QColor(Qt::white));
  }
}

TEST(KXPDrawingHelpersTest, ArrowHeadsPointAlongTheLine)
{
  const QPoint top(100, 100);
  const QPoint bottom(100, 200);
  const auto endHead = TKXPArrowObject::HeadPoints(top, bottom, 20, false);
  EXPECT_EQ(endHead[0], bottom);
  EXPECT_LT(endHead[1].y(), bottom.y());
  EXPECT_LT(endHead[2].y(), bottom.y());
  const auto startHead = TKXPArrowObject::HeadPoints(top, bottom, 20, true);
  EXPECT_GT(startHead[1].y(), top.y());
  // Drawn upwards: the end head sits at the top and opens downwards.
  const auto upwards = TKXPArrowObject::HeadPoints(bottom, top, 20, false);
  EXPECT_EQ(upwards[0], top);
  EXPECT_GT(upwards[1].y(), top.y());
  EXPECT_GT(upwards[2].y(), top.y());
  // A head is 2 sizes long and one size wide.
  EXPECT_EQ(upwards[1], QPoint(90, 140));
  EXPECT_EQ(upwards[2], QPoint(110, 140));
}

TEST(KXPDrawingHelpersTest, DashedAndHairlinePensAreOnePixel)
{
  QImage image = WhiteImage(10, 10);
  QPainter painter(&image);
  ApplyPenWidthRule(painter, TKXPPen{clBlack, psDash, 5}, 600, 2);
  EXPECT_EQ(painter.pen().width(), 1);
  ApplyPenWidthRule(painter, TKXPPen{clBlack, psSolid, 5}, 96, 0.05L);
  EXPECT_EQ(painter.pen().width(), 1);
  ApplyPenWidthRule(painter, TKXPPen{clBlack, psSolid, 5}, 600, 1);
  EXPECT_EQ(painter.pen().width(), 24);
}

} // namespace
