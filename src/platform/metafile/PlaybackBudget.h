#pragma once

#include <QSize>
#include <QtGlobal>

// How much drawing one playback of a metafile may ask of Qt: in proportion
// to the file's bytes and to the picture's own pixels, so that a small file
// repeating one costly record cannot hold the window for minutes. Work is
// counted in path elements walked and in pixels covered, measured on the
// picture at its own size whatever the target, so that the vectors and the
// pixels made of one file stop at the same record.
class TPlaybackBudget {
public:
  TPlaybackBudget(qint64 FileBytes, QSize PicturePixels);

  // A drawing that walked Elements and covered TargetShare of the target
  // (1 for all of it).
  void Charge(qint64 Elements, double TargetShare);
  bool IsSpent() const { return FLeft < 0; }

private:
  double FPicturePixels;
  double FLeft;
};
