#pragma once

#include <QImage>

class QIODevice;

// Writes Image to Device as a GIF of at most 256 colours (its palette when
// it has one, else one worked out from its colours); false when Device
// refuses the bytes.
bool WriteGif(const QImage& Image, QIODevice& Device);
