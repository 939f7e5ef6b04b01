#include "printengine/KXPTextMetrics.h"
#include "printengine/KXPTextObjects.h"
#include "support/NoTokens.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

struct TTextCase {
  const char* Name;
  QString Text;
  TFontStyles Style;
  int Turn; // degrees
};

const std::vector<TTextCase>& Cases()
{
  static const std::vector<TTextCase> cases{
      {"plain", QStringLiteral("Customer 10427"), {}, 0},
      {"kerned pairs", QStringLiteral("AVATAR Wolf ToY"), {}, 0},
      {"italic with trailing space", QStringLiteral("Port Vale 3017 "), TFontStyles().With(fsItalic), 0},
      {"bold accents", QStringLiteral("Œuvre à Zürich — ½"), TFontStyles().With(fsBold), 0},
      {"turned", QStringLiteral("12 Harbour Road"), {}, 30},
      {"vertical", QStringLiteral("Harbour"), {}, 270},
      {"right to left inside", QStringLiteral("Tel \u05E9\u05DC\u05D5\u05DD 42"), {}, 0},
      {"right to left first", QStringLiteral("\u05E9\u05DC\u05D5\u05DD Tel 42"), {}, 0},
      {"underlined", QStringLiteral("Underlined name"), TFontStyles().With(fsUnderline), 0},
  };
  return cases;
}

// Letters no installed font has glyphs for come from the font system's
// stand-in, which draws boxes; marks and code points of no letter at all.
const std::vector<TTextCase>& ScriptCases()
{
  static const std::vector<TTextCase> cases{
      {"Devanagari", QStringLiteral("\u0915\u0916"), {}, 0},
      {"Bengali", QStringLiteral("\u0995\u0996"), {}, 0},
      {"Khmer", QStringLiteral("\u1780\u1781\u1782"), {}, 0},
      {"Thaana", QStringLiteral("\u0780\u0781\u0782"), {}, 0},
      {"Syriac", QStringLiteral("\u0710\u0712\u0713\u0715"), {}, 0},
      {"Devanagari in Latin", QStringLiteral("Order \u0915\u0916 42"), {}, 0},
      {"Syriac in Latin", QStringLiteral("\u0710\u0712 Harbour"), TFontStyles().With(fsBold), 0},
      {"lone combining mark", QStringLiteral("\u0301"), {}, 0},
      {"private use", QStringLiteral("\uE000\uF8FF"), {}, 0},
      {"unassigned", QStringLiteral("\u0378\U000E0080"), {}, 0},
  };
  return cases;
}

constexpr double DrawnPpi = 600;
constexpr QPoint Origin(700, 700);
constexpr int TextLeft = -600;
constexpr int TextTop = 40;

TKXPFont CaseFont(const TTextCase& Case)
{
  TKXPFont font;
  font.Name = QStringLiteral("DejaVu Sans");
  font.Size = 9;
  font.Style = Case.Style;
  return font;
}

QImage DeviceAt(double Ppi)
{
  QImage image(1400, 1400, QImage::Format_ARGB32_Premultiplied);
  const int dotsPerMeter = static_cast<int>(Ppi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}

// The case's text drawn by Draw on a white device, turned as the case asks,
// with the metrics of the case's font.
QImage DrawnBy(const TTextCase& Case, const std::function<void(QPainter&, const TKXPTextMetrics&)>& Draw)
{
  const TKXPTextMetrics metrics(CaseFont(Case), DrawnPpi);
  QImage image = DeviceAt(DrawnPpi);
  QPainter painter(&image);
  painter.translate(Origin);
  painter.rotate(-Case.Turn);
  painter.setPen(Qt::black);
  Draw(painter, metrics);
  painter.end();
  return image;
}

// Text as TextOut draws it, or as the painter's own text output draws it in
// the same font at the same baseline.
QImage Drawn(const TTextCase& Case, bool PainterText)
{
  return DrawnBy(Case, [&](QPainter& painter, const TKXPTextMetrics& metrics) {
    if (PainterText) {
      metrics.Select(painter);
      painter.drawText(QPointF(TextLeft, TextTop + metrics.Ascent()), Case.Text);
    } else {
      metrics.TextOut(painter, TextLeft, TextTop, Case.Text);
    }
  });
}

// Text as a box drawn on this thread draws it from glyphs shaped on another
// thread, the one that laid the box out; none when that thread kept none.
std::optional<QImage> DrawnFromGlyphsShapedElsewhere(const TTextCase& Case)
{
  std::optional<TKXPLineGlyphs> glyphs;
  std::thread([&] { glyphs = SharedTextMetrics(CaseFont(Case), DrawnPpi)->Glyphs(Case.Text); }).join();
  if (!glyphs)
    return std::nullopt;
  return DrawnBy(Case, [&](QPainter& painter, const TKXPTextMetrics& metrics) {
    metrics.TextOut(painter, TextLeft, TextTop, Case.Text, &*glyphs);
  });
}

std::vector<TTextCase> AllCases()
{
  std::vector<TTextCase> cases = Cases();
  cases.insert(cases.end(), ScriptCases().begin(), ScriptCases().end());
  return cases;
}

// The painter's own text output is what printed pages were drawn with
// before lines were shaped once, and what the screen draws; the pixels must
// not move, boxes of letters no font has included.

TEST(KXPShapedLineTest, LinesShapedOnceDrawTheSamePixelsAsPainterText)
{
  for (const TTextCase& Case : AllCases()) {
    SCOPED_TRACE(Case.Name);
    const QImage shaped = Drawn(Case, false);
    EXPECT_NE(shaped, Drawn({Case.Name, QString(), {}, 0}, true)) << "nothing was drawn";
    EXPECT_EQ(shaped, Drawn(Case, true));
    if (const std::optional<QImage> handedOver = DrawnFromGlyphsShapedElsewhere(Case)) {
      EXPECT_EQ(*handedOver, shaped);
    }
  }
}

// Lines of one font's own letters are handed over as glyphs; a line that
// needs a stand-in font or runs right to left is drawn by the thread that draws it.
TEST(KXPShapedLineTest, LinesOfTheFontsOwnLettersAreHandedOverAsGlyphs)
{
  const std::map<std::string, bool> handedOver{
      {"plain", true},       {"kerned pairs", true},          {"bold accents", true},
      {"Devanagari", false}, {"right to left inside", false}, {"underlined", false}};
  for (const TTextCase& Case : AllCases()) {
    const auto expected = handedOver.find(Case.Name);
    if (expected == handedOver.end())
      continue;
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(DrawnFromGlyphsShapedElsewhere(Case).has_value(), expected->second);
  }
}

TEST(KXPShapedLineTest, WidthsAreTheFontsOwnAdvances)
{
  for (const double Ppi : {96.0, 600.0}) {
    for (const TTextCase& Case : Cases()) {
      SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QLatin1String(Case.Name)).arg(Ppi).toStdString());
      const TKXPTextMetrics metrics(CaseFont(Case), Ppi);
      const QImage device = DeviceAt(Ppi);
      EXPECT_EQ(metrics.TextWidth(Case.Text),
                qRound(QFontMetricsF(metrics.Font(), &device).horizontalAdvance(Case.Text)));
    }
  }
}

// The box of the pixels a text inked, in the coordinates it was drawn at.
QRect InkedBox(const QImage& Image)
{
  QRect box;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixel(x, y) != qRgb(255, 255, 255))
        box |= QRect(x, y, 1, 1);
  return box.translated(-Origin);
}

TEST(KXPShapedLineTest, InkCheckFollowsThePixelsDrawn)
{
  for (const TTextCase& Case : Cases()) {
    if (Case.Turn != 0 || Case.Style.Contains(fsUnderline))
      continue;
    SCOPED_TRACE(Case.Name);
    const TKXPTextMetrics metrics(CaseFont(Case), DrawnPpi);
    const QRect inked = InkedBox(Drawn(Case, false));
    EXPECT_TRUE(metrics.InksInside(TextLeft, TextTop, Case.Text, inked.adjusted(-2, -2, 2, 2)));
    EXPECT_FALSE(metrics.InksInside(TextLeft, TextTop, Case.Text, inked.adjusted(2, -2, 2, 2)));
    EXPECT_FALSE(metrics.InksInside(TextLeft, TextTop, Case.Text, inked.adjusted(-2, -2, -2, 2)));
  }
}

// A text measured from its line shaped where it is drawn breaks exactly
// where the screen's own shaping breaks it, even a pixel either side of its
// width, whatever the font, size and resolution.
TEST(KXPShapedLineTest, LinesMeasuredWhereTheyAreDrawnBreakAsOnTheScreen)
{
  const QStringList texts{QStringLiteral("Customer 10427"),
                          QStringLiteral("AVATAR Wolf ToY"),
                          QStringLiteral("Port Vale 3017 "),
                          QStringLiteral("Œuvre à Zürich — ½"),
                          QStringLiteral("Tel \u05E9\u05DC\u05D5\u05DD 42"),
                          QStringLiteral("Harbour \u4E2D\u6587 Road")};
  const std::vector<std::pair<const char*, int>> fonts{
      {"DejaVu Sans", 8}, {"DejaVu Sans", 10}, {"Liberation Serif", 7}, {"Liberation Mono", 11}};
  for (const auto& [family, size] : fonts) {
    for (const TFontStyles style : {TFontStyles(), TFontStyles().With(fsBold)}) {
      const TKXPFont font{clBlack, QString::fromLatin1(family), size, style};
      const TKXPTextMetrics screen(font, 96);
      for (const double drawnPpi : {300.0, 1200.0}) {
        const TKXPTextMetrics drawn(font, drawnPpi);
        for (const QString& text : texts) {
          const int width = screen.TextWidth(text);
          for (int maxWidth = width - 3; maxWidth <= width + 3; ++maxWidth) {
            SCOPED_TRACE(QStringLiteral("%1 %2 at %3 in %4 px: %5")
                             .arg(QLatin1String(family))
                             .arg(size)
                             .arg(drawnPpi)
                             .arg(maxWidth)
                             .arg(text)
                             .toStdString());
            QStringList alone;
            WrapTextLines(text, alone, screen, true, maxWidth);
            QStringList measuredWhereDrawn;
            WrapTextLines(text, measuredWhereDrawn, screen, true, maxWidth, &drawn);
            EXPECT_EQ(measuredWhereDrawn, alone);
          }
        }
      }
    }
  }
}

// Letters of any script, alone or among Latin ones, are wrapped, measured
// and drawn in a text box on the screen, on paper and into a PDF file.
TEST(KXPShapedLineTest, TextOfEveryScriptWrapsAndDrawsOnEveryDevice)
{
  QTemporaryDir folder;
  QPdfWriter pdf(folder.filePath(QStringLiteral("scripts.pdf")));
  pdf.setResolution(600);
  QPainter pdfPainter(&pdf);
  for (const TTextCase& Case : ScriptCases()) {
    SCOPED_TRACE(Case.Name);
    TKXPTextBoxObject box;
    box.Font = CaseFont(Case);
    box.SetX(100);
    box.SetY(100);
    box.Y2 = 3000;
    // Narrow enough that the longer text wraps by word and by character.
    const std::pair<QString, int> captions[] = {{Case.Text, 3000}, {Case.Text + QLatin1Char(' ') + Case.Text, 600}};
    for (const auto& [caption, right] : captions) {
      box.Caption = caption;
      box.X2 = right;
      for (const bool byWord : {true, false}) {
        box.WordWrapGubun = byWord;
        for (const double ppi : {96.0, 600.0}) {
          QImage image = DeviceAt(ppi);
          QPainter painter(&image);
          box.Draw(painter, ppi, QPoint(), TNoTokens());
        }
        const TKXPTextBlock block = LayoutTextBlock(box.Caption, box.Font, byWord, box.X(), box.X2, 0, 0, 96, 600);
        EXPECT_FALSE(block.Lines.isEmpty());
        EXPECT_EQ(block.Lines.join(QString()).remove(QLatin1Char(' ')), QString(box.Caption).remove(QLatin1Char(' ')));
        box.Draw(pdfPainter, 600, QPoint(), TNoTokens());
      }
    }
  }
  EXPECT_TRUE(pdfPainter.end());
  EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("scripts.pdf"))).size(), 0);
}

} // namespace
