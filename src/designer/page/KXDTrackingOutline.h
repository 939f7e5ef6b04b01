#pragma once

#include "document/KXDPixelGrid.h"
#include "document/KXDSurface.h"

#include <vector>

// A feedback figure of a gesture in label millimetres, so that it stays on
// the label however the view scrolls; the view draws it at its own pixels.
struct TKXTrackingOutline {
  TKXTrackingKind Kind = TKXTrackingKind::Rectangle;
  long double Left = 0;
  long double Top = 0;
  long double Right = 0;
  long double Bottom = 0;
  bool Dotted = true;
  long double RoundWidthMM = 0;
  long double RoundHeightMM = 0;
  bool operator==(const TKXTrackingOutline&) const = default;
};

TKXTrackingOutline TrackingOutlineOf(const TKXTrackingShape& Shape, const TKXPixelGrid& Grid);
TKXTrackingShape TrackingShapeOf(const TKXTrackingOutline& Outline, const TKXPixelGrid& Grid);

// The figures a page shows while a gesture lasts. A figure given twice is
// taken away, as an inverted outline drawn twice leaves nothing.
class TKXTrackingOutlines {
public:
  // True when Outline is shown now.
  bool Toggle(const TKXTrackingOutline& Outline);
  const std::vector<TKXTrackingOutline>& Shown() const { return FShown; }
  void Clear() { FShown.clear(); }

private:
  std::vector<TKXTrackingOutline> FShown;
};
