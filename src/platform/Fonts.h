#pragma once

// The Windows fonts that designs name are taken from metric-compatible free
// fonts (Liberation for Arial, Nanum for the Korean faces), so that text
// measures the same on every machine.
void InstallFontSubstitutions();
