#include "platform/metafile/PlaybackBudget.h"

namespace {

// Drawing programs write pictures whose shapes cover the picture a few
// hundred times over at most, and walk a few elements per byte; files past
// these are repeating themselves.
constexpr double WorkPerByte = 256;
constexpr double WorkPerPicturePixel = 64;

} // namespace

TPlaybackBudget::TPlaybackBudget(qint64 FileBytes, QSize PicturePixels)
    : FPicturePixels(qMax(1.0, double(PicturePixels.width()) * PicturePixels.height())),
      FLeft(WorkPerByte * double(FileBytes) + WorkPerPicturePixel * FPicturePixels)
{
}

void TPlaybackBudget::Charge(qint64 Elements, double TargetShare)
{
  FLeft -= double(Elements) + qMax(0.0, TargetShare) * FPicturePixels;
}
