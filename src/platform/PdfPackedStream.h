#pragma once

#include <QByteArray>

// How hard a stream's deflater looks for repeats: a page's content, written
// for every sheet of a print, is packed quickly; what is written once, small.
enum class TPdfPacking { Small, Quick };

// Data deflated as a PDF stream's FlateDecode holds it; empty when zlib fails.
// The same data packs to the same bytes on every thread and in every process.
QByteArray PdfDeflated(const QByteArray& Data, TPdfPacking Packing = TPdfPacking::Small);

// The stream object Number, "n 0 obj ... endobj", holding Data deflated
// (FlateDecode); Keys are more entries of its dictionary, each ending a line.
QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys = {});
