#pragma once

#include <QFont>
#include <QString>

// The Windows fonts that designs name are taken from metric-compatible free
// fonts (Liberation for Arial, Nanum for the Korean faces), so that text
// measures the same on every machine.
void InstallFontSubstitutions();

// A fixed-pitch font of this machine at PointSize that has every character
// of Text, or the first fixed-pitch font it has when none has them all.
QFont FixedPitchFontFor(const QString& Text, int PointSize);
