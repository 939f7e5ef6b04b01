#pragma once

#include "platform/Picture.h"

// The picture editor's operations the main window runs without showing it,
// by their command codes.
namespace OneShotTag {
constexpr int MirrorLeftRight = 5026;
constexpr int MirrorTopBottom = 5027;
constexpr int TurnClockwise = 5029;
constexpr int TurnAnticlockwise = 5030;
} // namespace OneShotTag

// Source after the operation MenuTag (another code leaves the picture as it
// is), written again in its own kind and decoded with its JPEG settings.
// False when there is no picture to hand back: a metafile, or bytes that do
// not decode; Result is then untouched.
bool OneshotImageEffect(const TPicture& Source, int MenuTag, TPicture& Result);
