#pragma once

#include <QSize>

#include <optional>

class TKXImage;

// The label's width in screen pixels at a zoom, rounded as one length.
int LabelWidthPixels(long double LabelWidthMM, int PixelsPerInch, int Zoom);

// The size a picture at least as wide as the label is taken at: the label's
// width less 5 pixels, its height in proportion; none for a narrower picture.
std::optional<QSize> ReducedPictureSize(QSize Picture, long double LabelWidthMM, int PixelsPerInch, int Zoom);

// Resamples a new picture at least as wide as the label down to the reduced
// size, in its own format, and gives the object that size; true when it did.
// A picture without decoded pixels is left as it is. A data picture keeps
// the records' pictures and takes the size as the box they are fitted into,
// measured on its stand-by picture when no record gave it one.
bool FitPictureToLabel(TKXImage& Image, int Zoom, long double LabelWidthMM);
