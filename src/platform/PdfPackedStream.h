#pragma once

#include <QByteArray>

// Data deflated as a PDF stream's FlateDecode holds it; empty when zlib fails.
QByteArray PdfDeflated(const QByteArray& Data);

// The stream object Number, "n 0 obj ... endobj", holding Data deflated
// (FlateDecode); Keys are more entries of its dictionary, each ending a line.
QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys = {});
