#include "platform/BarcodeTwoOfFive.h"

#include <QString>

#include <array>
#include <numeric>

namespace {

// The classic two-of-five weights 1, 2, 4, 7 and parity: a 1 is wide.
constexpr std::array<const char*, 10> TwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                   "10100", "01100", "00011", "10010", "01010"};

// Coop: three bars and two spaces per digit, two of them wide.
constexpr std::array<const char*, 10> Coop = {"331111", "111331", "113131", "113311", "131131",
                                              "131311", "133111", "311131", "311311", "313111"};

constexpr int QuietZoneModules = 10;
constexpr double BarHeightModules = 50;
constexpr double TextSizeModules = 7;

void Append(std::vector<int>& Widths, const char* Runs)
{
  for (const char* run = Runs; *run; ++run)
    Widths.push_back(*run - '0');
}

} // namespace

std::vector<int> TwoOfFiveCoopWidths(const QByteArray& Digits)
{
  std::vector<int> widths;
  Append(widths, "3131");
  for (const char digit : Digits)
    Append(widths, Coop[static_cast<size_t>(digit - '0')]);
  Append(widths, "133");
  return widths;
}

// Industrial 2 of 5 with bars and spaces exchanged: the digits are in the
// spaces between bars of one width; start and stop stay Industrial's.
std::vector<int> TwoOfFiveInvertWidths(const QByteArray& Digits)
{
  std::vector<int> widths;
  Append(widths, "313111");
  for (const char digit : Digits)
    for (const char element : std::string_view(TwoOfFive[static_cast<size_t>(digit - '0')])) {
      widths.push_back(1);
      widths.push_back(element == '1' ? 3 : 1);
    }
  Append(widths, "31113");
  return widths;
}

TBarcodeSymbolPtr SymbolOfWidths(const std::vector<int>& Widths, const QByteArray& Digits, bool ShowText)
{
  std::vector<QRectF> bars;
  double x = QuietZoneModules;
  for (size_t i = 0; i < Widths.size(); ++i) {
    if (i % 2 == 0)
      bars.emplace_back(x, 0, Widths[i], BarHeightModules);
    x += Widths[i];
  }
  const double barsWidth = x - QuietZoneModules;
  std::vector<TBarcodeSymbolText> texts;
  double height = BarHeightModules;
  if (ShowText) {
    texts.push_back({QString::fromLatin1(Digits), QPointF(QuietZoneModules + barsWidth / 2, BarHeightModules + 7.7),
                     TextSizeModules, 0});
    height += 9.45;
  }
  return std::make_shared<const TBarcodeSymbol>(QSizeF(x + QuietZoneModules, height), std::move(bars),
                                                std::move(texts));
}
