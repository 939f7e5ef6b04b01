#include "platform/metafile/PlaybackBudget.h"

namespace {

// Pictures drawing programs write walk a few path elements a byte and cover
// their area a few dozen times; a file past these allowances is repeating
// costly records.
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
