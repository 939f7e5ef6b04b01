#include "platform/metafile/PlaybackBudget.h"

#include <cmath>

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
  Charge(double(Elements) + WorkOfShare(TargetShare));
}

void TPlaybackBudget::Charge(double Work)
{
  FLeft -= qMax(0.0, Work);
}

qint64 TPlaybackBudget::AffordableCount(qint64 Count, double Work) const
{
  if (Work <= 0)
    return Count;
  return FLeft <= 0 ? 0 : qint64(qMin(double(Count), std::floor(FLeft / Work)));
}
