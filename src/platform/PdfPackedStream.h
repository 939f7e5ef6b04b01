#pragma once

#include <QByteArray>

// The stream object Number, "n 0 obj ... endobj", holding Data deflated
// (FlateDecode); Keys are more entries of its dictionary, each ending a line.
QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys = {});
