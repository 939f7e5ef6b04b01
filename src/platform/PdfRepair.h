#pragma once

#include <QByteArray>
#include <QString>

// Mends in place what Qt's PDF writer gets wrong in a file it wrote: a number
// it writes as no number in a font's descriptor or widths (a font whose sizes
// it cannot work out), a font's text map it breaks with process memory once
// it holds more than 100 ranges (so that no text past the first blocks can be
// found), and a font of bitmaps only that it embeds with no outlines. Only
// the fonts are read, whatever the number of pages: numbers are mended where
// they stand, and what must be written anew is appended as an update of the
// file. Every file the program writes as PDF passes through here. Returns why
// the file cannot be mended or still fails its check; empty when it is whole.
QString MendWrittenPdf(const QString& FileName);

// Mends where they stand the numbers Qt's writer writes as no number in
// Object, one whole object of a PDF file as it stands there, when it is a
// font's descriptor or a font (its widths): each becomes 0 padded to its
// length, so that nothing moves. Any other object is left alone. Gives how
// many it mended.
int MendFontObjectNumbers(QByteArray& Object);
