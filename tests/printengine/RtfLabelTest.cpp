/*
 * Tests TRtfLabel: its automatic size, padding, zoom limits, painting and loading of files.
 * Expected text sizes are measured with DrawRichText in the application font instead of being
 * written down, so they follow the fonts of the machine. Painting is judged by the pixels left on
 * a white canvas of the label's own size.
 */
#include "printengine/RtfLabel.h"
#include "RenderedInk.h"
#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "printengine/KXPRichText.h"
#include "support/ScopedState.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QString OneLine = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello label\\par}";

// The 1000 x 1000 rectangle is only a starting value; rtfCalcRect replaces it with the extent of
// the text.
QSize TextSize(const QString& Text, int Zoom)
{
  QRect rect(0, 0, 1000, 1000);
  DrawRichText({nullptr, QApplication::font(), clWindowText}, rect, Text, Zoom, {rtfCalcRect});
  return rect.size();
}

TEST(RtfLabel, StartsAutoSizedUnwrappedAtFullZoom)
{
  TRtfLabel label;
  EXPECT_EQ(QSize(label.Width(), label.Height()), QSize(65, 17));
  EXPECT_TRUE(label.AutoSize());
  EXPECT_FALSE(label.WordWrap());
  EXPECT_EQ(label.Zoom(), 100);
}

TEST(RtfLabel, AutoSizeFitsTheTextPlusBothPaddingsScaledByZoom)
{
  TRtfLabel label;
  // The QRect is only a carrier for four paddings: its first point holds left and top, its second
  // right and bottom. At zoom 200 they add (3 + 5) * 2 = 16 pixels to the width and (10 + 2) * 2 =
  // 24 to the height.
  label.Padding().SetRect(QRect(QPoint(3, 10), QPoint(5, 2)));
  label.SetZoom(200);
  label.SetCaption(OneLine);
  const QSize text = TextSize(OneLine, 200);
  EXPECT_EQ(label.Width(), text.width() + (3 + 5) * 2);
  EXPECT_EQ(label.Height(), text.height() + (10 + 2) * 2);
}

TEST(RtfLabel, WordWrapKeepsTheWidthAndAdaptsTheHeight)
{
  TRtfLabel label;
  label.SetWordWrap(true);
  label.SetCaption("{\\rtf1\\ansi\\fs24 one two three four five six seven eight nine ten}");
  // 65 is the width a new label starts with, so wrapping must have left it alone.
  EXPECT_EQ(label.Width(), 65);
  EXPECT_GT(label.Height(), 3 * TextSize("one", 100).height());
}

TEST(RtfLabel, ZoomIsKeptWithinItsLimits)
{
  // 1 and 10000 are moved to the nearest limit, 2 and 6400, but 0 is not raised to 2: it leaves a
  // fresh label at 100.
  const std::pair<int, int> cases[] = {{0, 100}, {1, 2}, {10000, 6400}, {150, 150}, {6400, 6400}};
  for (const auto& [given, kept] : cases) {
    TRtfLabel label;
    label.SetZoom(given);
    EXPECT_EQ(label.Zoom(), kept) << given;
  }
}

TEST(RtfLabel, PaddingGivesTheViewInsetInHiMetricAndAppliesARectOnce)
{
  TRtfLabel label;
  label.SetCaption(OneLine);
  int resizes = 0;
  // The counter is attached after the caption is set, so the resize caused by the text is not
  // counted.
  label.OnResize = [&] { ++resizes; };
  label.Padding().SetTop(10);
  // HiMetric units are hundredths of a millimetre: 10 pixels at 96 per inch are 10 * 2540 / 96 =
  // 264.6, rounded to 265, and 4 pixels give 106.
  EXPECT_EQ(label.Padding().ViewInset().top(), 265);
  EXPECT_EQ(resizes, 1);

  label.Padding().SetRect(QRect(QPoint(4, 4), QPoint(4, 4)));
  // Four sides changed at once add a single resize, from 1 to 2.
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(label.Padding().ViewInset(), QRect(QPoint(106, 106), QPoint(106, 106)));
}

TEST(RtfLabel, OpaqueLabelPaintsItsColourAndTransparentLeavesTheBackground)
{
  TRtfLabel label;
  label.SetCaption(OneLine);
  label.SetColor(clYellow);
  for (bool transparent : {false, true}) {
    label.SetTransparent(transparent);
    QImage image = WhiteCanvas(label.Width(), label.Height());
    QPainter painter(&image);
    label.Paint(painter);
    painter.end();
    // The corner pixel lies clear of the letters, so it shows the background alone.
    EXPECT_EQ(image.pixelColor(0, 0), transparent ? QColor(Qt::white) : QColor(Qt::yellow));
    EXPECT_FALSE(InkBounds(image).isNull());
  }
}

TEST(RtfLabel, LoadsRtfFormattedAndPlainTextInItsFont)
{
  QTemporaryDir folder;
  const QString rtfName = folder.filePath("text.rtf");
  const QString plainName = folder.filePath("text.txt");
  QFile rtf(rtfName);
  ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
  rtf.write("{\\rtf1\\ansi\\ansicpg949 {\\b \\'c7\\'d1\\'b1\\'db}}");
  // Closing flushes the text to disk before the label reads it by name.
  rtf.close();
  QFile plain(plainName);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write(EncodeCodePage(QStringLiteral("한글 text"), 949));
  plain.close();

  // The RTF names its code page with \ansicpg949, but the plain file carries no such mark, so its
  // bytes are read by the legacy code page in force during the load.
  const TScopedLegacyCodePage Korean(949);
  TRtfLabel label;
  label.LoadFromFile(rtfName);
  EXPECT_EQ(label.Document().toPlainText(), QStringLiteral("한글"));
  EXPECT_EQ(label.Document().begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  label.LoadFromFile(plainName);
  EXPECT_EQ(label.Caption(), QStringLiteral("한글 text"));
  EXPECT_EQ(label.Document().toPlainText(), QStringLiteral("한글 text"));
  EXPECT_THROW(label.LoadFromFile(folder.filePath("missing.rtf")), EReadError);
}

} // namespace
