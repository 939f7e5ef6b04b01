#pragma once

#include <QByteArray>

class TLittleEndianReader;

// A whole BMP file from a stream that holds more after it. The file header's
// own size gives the file's length; it has to hold at least the file header
// and the info header the file names, and to fit in what is left. Anything
// else raises EReadError before a byte is taken.
QByteArray ReadBitmapFile(TLittleEndianReader& Reader);
