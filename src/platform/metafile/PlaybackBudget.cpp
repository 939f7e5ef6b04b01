#include "platform/metafile/PlaybackBudget.h"

#include <cmath>

namespace {

// Pictures drawing programs write walk a few path elements a byte and cover
// their area a few dozen times; a file past these allowances is repeating
// costly records.
constexpr double WorkPerByte = 256;
constexpr double WorkPerPicturePixel = 64;
// The pixels a window's worker can cover in well under a second of one core
// at a page's size, in picture areas: a picture drawn at 3000 pixels square
// covers each of its own pixels nine times.
constexpr double CoveredPerPicturePixel = 24;

} // namespace

TPlaybackBudget::TPlaybackBudget(qint64 FileBytes, QSize PicturePixels)
    : FPicturePixels(qMax(1.0, double(PicturePixels.width()) * PicturePixels.height())),
      FLeft(WorkPerByte * double(FileBytes) + WorkPerPicturePixel * FPicturePixels),
      FCoveredLeft(CoveredPerPicturePixel * FPicturePixels)
{
}

void TPlaybackBudget::Charge(qint64 Elements, double TargetShare)
{
  Charge({double(Elements), WorkOfShare(TargetShare)});
}

void TPlaybackBudget::Charge(const TDrawingWork& Work)
{
  FLeft -= qMax(0.0, Work.Total());
  FCoveredLeft -= qMax(0.0, Work.Covered);
}

bool TPlaybackBudget::Affords(const TDrawingWork& Work) const
{
  return Work.Total() <= FLeft && Work.Covered <= FCoveredLeft;
}

qint64 TPlaybackBudget::AffordableCount(qint64 Count, const TDrawingWork& Work) const
{
  if (Work.Total() <= 0)
    return Count;
  if (FLeft <= 0 || FCoveredLeft < 0)
    return 0;
  double Affordable = std::floor(FLeft / Work.Total());
  if (Work.Covered > 0)
    Affordable = qMin(Affordable, std::floor(FCoveredLeft / Work.Covered));
  return qint64(qMin(double(Count), Affordable));
}
