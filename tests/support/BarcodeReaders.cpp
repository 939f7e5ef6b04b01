/*
 * Reads barcodes back from pictures in two ways. The symbol functions run an external reader on a
 * file and parse the text it prints. The measuring functions scan one pixel row of an image,
 * telling bars from gaps by one shared darkness threshold, so their results depend on a row that
 * crosses the bars.
 */
#include "support/BarcodeReaders.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QStringList OutputLines(const QString& Program, const QStringList& Arguments)
{
  QProcess process;
  process.start(Program, Arguments);
  // A program that cannot be started or runs past 30 seconds gives an empty list, which callers
  // cannot tell from a picture without symbols.
  if (!process.waitForFinished(30000))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool DarkAt(const QImage& Image, int X, int Y)
{
  return qGray(Image.pixel(X, Y)) < 128;
}

int DarkColumnHeight(const QImage& Image, int X, int Y)
{
  // Pixel (X, Y) is taken to be dark and is not tested: the result is at least 1.
  int top = Y;
  while (top > 0 && DarkAt(Image, X, top - 1))
    --top;
  int bottom = Y;
  while (bottom + 1 < Image.height() && DarkAt(Image, X, bottom + 1))
    ++bottom;
  return bottom - top + 1;
}

} // namespace

QStringList ZbarSymbols(const QString& FileName)
{
  return OutputLines(QStringLiteral("zbarimg"), {QStringLiteral("-q"), FileName});
}

QString ZbarOrientation(const QString& FileName)
{
  static const QRegularExpression Orientation(QStringLiteral("orientation='([A-Z]+)'"));
  const QString xml = OutputLines(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--xml"), FileName})
                          .join(QLatin1Char('\n'));
  return Orientation.match(xml).captured(1);
}

QStringList ZxingSymbols(const QString& FileName)
{
  QStringList symbols;
  QString text;
  for (const QString& line : OutputLines(QStringLiteral("ZXingReader"), {FileName})) {
    // A symbol is added at its Format line with the text seen last, so this relies on Text being
    // printed before Format.
    if (line.startsWith(QLatin1String("Text:")))
      text = line.mid(5).trimmed().remove(QLatin1Char('"'));
    else if (line.startsWith(QLatin1String("Format:")))
      symbols.append(line.mid(7).trimmed() + QLatin1Char(':') + text);
  }
  return symbols;
}

std::vector<int> RunWidths(const QImage& Image, int Y)
{
  std::vector<int> runs;
  bool dark = false;
  for (int x = 0; x < Image.width(); ++x) {
    const bool pixelDark = DarkAt(Image, x, Y);
    // Skips the light margin. With 4 light, 2 dark, 1 light, 3 dark and 5 light pixels, the result
    // is 2, 1, 3.
    if (runs.empty() && !pixelDark)
      continue;
    if (runs.empty() || pixelDark != dark)
      runs.push_back(0);
    dark = pixelDark;
    ++runs.back();
  }
  if (!runs.empty() && !dark)
    runs.pop_back();
  return runs;
}

std::vector<int> ModuleWidths(const std::vector<int>& Runs)
{
  if (Runs.empty())
    return {};
  // Held as a double so that the division below rounds to nearest: runs of 3, 6 and 10 give 1, 2
  // and 3.
  const double narrow = *std::min_element(Runs.begin(), Runs.end());
  std::vector<int> modules;
  for (const int run : Runs)
    modules.push_back(static_cast<int>(std::lround(run / narrow)));
  return modules;
}

std::vector<int> BarHeights(const QImage& Image, int Y)
{
  std::vector<int> heights;
  int x = 0;
  while (x < Image.width()) {
    if (!DarkAt(Image, x, Y)) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < Image.width() && DarkAt(Image, x, Y))
      ++x;
    // x is already one past the bar: columns 10 to 12 leave start 10 and x 13, so column 11 is
    // measured.
    heights.push_back(DarkColumnHeight(Image, (start + x - 1) / 2, Y));
  }
  return heights;
}
