#pragma once

#include <QByteArray>

// Appends Value rounded to at most Decimals places (half away from zero), as
// a page's content writes its numbers: no exponent, no trailing zeros after
// the point, no point without digits after it, and no "-0". Decimals runs
// from 0 to 9.
void AppendDecimal(QByteArray& Out, double Value, int Decimals);
