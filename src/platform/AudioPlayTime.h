#pragma once

#include <QString>

#include <optional>

// The play time of an MPEG audio file in milliseconds, as its frames or its
// VBR header give it; none for a file that holds no MPEG audio frame.
std::optional<int> MpegPlayTimeMS(const QString& Path);
