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

// Whether the editor can work on Source: a raster picture whose bytes decode.
bool IsEditablePicture(const TPicture& Source);

// Source's whole image as its file holds it: a JPEG shown at a reduced
// decoder scale is edited at its full size.
QImage FullImageOf(const TPicture& Source);

// Image written in Source's kind and decoded with Source's JPEG settings;
// false, Result untouched, when that kind cannot hold it.
bool EditedPicture(const QImage& Image, const TPicture& Source, TPicture& Result);

// Source after the operation MenuTag (another code leaves the picture as it
// is), written again in its own kind and decoded with its JPEG settings.
// False when there is no picture to hand back: a metafile, or bytes that do
// not decode; Result is then untouched.
bool OneshotImageEffect(const TPicture& Source, int MenuTag, TPicture& Result);
