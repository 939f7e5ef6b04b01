#pragma once

#include <QSize>
#include <QtGlobal>

// What one drawing asks of Qt: what it walks (path elements, glyphs, fonts,
// the rows and cells of its outlines), whose cost grows no faster than the
// size it is played at, and the pixels it covers, measured on the picture at
// its own size, which grow with the square of that size.
struct TDrawingWork {
  double Walked = 0;
  double Covered = 0;

  double Total() const { return Walked + Covered; }
  TDrawingWork operator+(const TDrawingWork& Other) const { return {Walked + Other.Walked, Covered + Other.Covered}; }
  TDrawingWork operator*(double Times) const { return {Walked * Times, Covered * Times}; }
};

// How much drawing one playback of a metafile may ask of Qt: in proportion
// to the file's bytes and to the picture's own pixels, so that a small file
// repeating one costly record cannot hold the window for minutes. Work is
// counted in path elements walked and in pixels covered, measured on the
// picture at its own size whatever the target, so that the vectors and the
// pixels made of one file stop at the same record. The pixels covered have
// an allowance of their own, a number of times the picture's area whatever
// the file's size: a recording of the picture is drawn again at a page's
// zoom, where each covered pixel of the picture costs many, and the bytes
// that pay for walking elements must not pay for covering the page again
// and again. A drawing is charged before it is made: one that costs more
// than is left is left out or drawn simpler, and what came before it stays.
class TPlaybackBudget {
public:
  TPlaybackBudget(qint64 FileBytes, QSize PicturePixels);

  // A drawing that walked Elements and covered TargetShare of the target
  // (1 for all of it).
  void Charge(qint64 Elements, double TargetShare);
  // Work already counted in elements and pixels of the picture.
  void Charge(const TDrawingWork& Work);
  bool IsSpent() const { return FLeft < 0 || FCoveredLeft < 0; }
  // Whether Work can still be done without spending the budget.
  bool Affords(const TDrawingWork& Work) const;
  // How many of Count drawings of Work each the budget still affords.
  qint64 AffordableCount(qint64 Count, const TDrawingWork& Work) const;
  // The work of covering TargetShare of the target.
  double WorkOfShare(double TargetShare) const { return qMax(0.0, TargetShare) * FPicturePixels; }

private:
  double FPicturePixels;
  double FLeft;
  double FCoveredLeft;
};
