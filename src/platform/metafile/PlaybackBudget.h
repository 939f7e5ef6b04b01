#pragma once

#include <QSize>
#include <QtGlobal>

// How much drawing one playback of a metafile may ask of Qt: in proportion
// to the file's bytes and to the picture's own pixels, so that a small file
// repeating one costly record cannot hold the window for minutes. Work is
// counted in path elements walked and in pixels covered, measured on the
// picture at its own size whatever the target, so that the vectors and the
// pixels made of one file stop at the same record. A drawing is charged
// before it is made: one that costs more than is left is left out or drawn
// simpler, and what came before it stays.
class TPlaybackBudget {
public:
  TPlaybackBudget(qint64 FileBytes, QSize PicturePixels);

  // A drawing that walked Elements and covered TargetShare of the target
  // (1 for all of it).
  void Charge(qint64 Elements, double TargetShare);
  // Work already counted in elements and pixels of the picture.
  void Charge(double Work);
  bool IsSpent() const { return FLeft < 0; }
  // Whether Work can still be done without spending the budget.
  bool Affords(double Work) const { return Work <= FLeft; }
  // How many of Count drawings of Work each the budget still affords.
  qint64 AffordableCount(qint64 Count, double Work) const;
  // The work of covering TargetShare of the target.
  double WorkOfShare(double TargetShare) const { return qMax(0.0, TargetShare) * FPicturePixels; }

private:
  double FPicturePixels;
  double FLeft;
};
