/*
 * Formats lengths as short decimal text and uses the same text in a spin box, so that what the box
 * displays and what a new length is compared with agree.
 */
#include "shell/uMainPositionBox.h"

#include <QLocale>

namespace {

// Enough digits to drop the binary noise of a long double in millimetres.
constexpr int NoiseFreeDecimals = 9;

} // namespace

QString CutPositionText(long double Value)
{
  QString Text = QLocale::c().toString(static_cast<double>(Value), 'f', NoiseFreeDecimals);
  const qsizetype Point = Text.indexOf(QLatin1Char('.'));
  if (Point >= 0) {
    // Cutting the formatted text keeps 4.1, held in binary as 4.0999..., from becoming 4.09: it
    // reads 4.100000000 by now.
    Text.truncate(Point + 3);
    while (Text.endsWith(QLatin1Char('0')))
      Text.chop(1);
    if (Text.endsWith(QLatin1Char('.')))
      Text.chop(1);
  }
  // A small negative such as -0.004 is cut to -0.00 and stripped to -0.
  return Text == QLatin1String("-0") ? QStringLiteral("0") : Text;
}

TPositionBox::TPositionBox(QWidget* Parent) : QDoubleSpinBox(Parent)
{
  setRange(-10000, 10000);
  setDecimals(2);
  setLocale(QLocale::c());
}

void TPositionBox::ShowLength(long double Value)
{
  const double Cut = CutPositionText(Value).toDouble();
  bool IsNumber = false;
  const double Shown = QLocale::c().toDouble(cleanText(), &IsNumber);
  // Text that already reads as this number stays as it is, so 4.10 is not rewritten to 4.1.
  if (IsNumber && Shown == Cut)
    return;
  setValue(Cut);
}

QString TPositionBox::textFromValue(double Value) const
{
  return CutPositionText(Value);
}
