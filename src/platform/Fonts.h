#pragma once

#include <QFont>
#include <QString>

// The Windows fonts that designs name are taken from metric-compatible free
// fonts (Liberation for Arial, Nanum for the Korean faces), so that text
// measures the same on every machine.
void InstallFontSubstitutions();

// A monospaced font of this machine at PointSize that has every character of
// Text (a double-width character as wide as two narrow ones), or the first
// monospaced font it has when none has them all.
QFont FixedPitchFontFor(const QString& Text, int PointSize);
