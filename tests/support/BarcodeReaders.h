#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// What zbarimg reads in a picture file, one "SYMBOLOGY:data" per symbol.
QStringList ZbarSymbols(const QString& FileName);

// The orientation zbarimg reports for the first symbol it reads (UP, RIGHT,
// DOWN, LEFT), empty when it reads none.
QString ZbarOrientation(const QString& FileName);

// What ZXingReader reads in a picture file, one "Format:text" per symbol.
QStringList ZxingSymbols(const QString& FileName);

// The widths in pixels of the dark and light runs along row Y, from the first
// dark pixel to the last, dark first.
std::vector<int> RunWidths(const QImage& Image, int Y);

// The runs as multiples of the narrowest run (rounded), for comparing with a
// symbology's element widths.
std::vector<int> ModuleWidths(const std::vector<int>& Runs);

// The height in pixels of each bar crossing row Y, measured down and up its
// middle column, left to right; for symbologies that encode by bar height.
std::vector<int> BarHeights(const QImage& Image, int Y);
