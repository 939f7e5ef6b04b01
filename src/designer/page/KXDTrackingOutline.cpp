/*
 * Converts gesture figures between view pixels and label millimetres through a TKXPixelGrid, and
 * keeps the set of them now shown. TrackingOutlineOf gives the form that Toggle stores, and
 * TrackingShapeOf the pixels to draw from it.
 */
#include "designer/page/KXDTrackingOutline.h"

#include <algorithm>

TKXTrackingOutline TrackingOutlineOf(const TKXTrackingShape& Shape, const TKXPixelGrid& Grid)
{
  return {Shape.Kind,
          Grid.XMM(Shape.Bounds.Left),
          Grid.YMM(Shape.Bounds.Top),
          Grid.XMM(Shape.Bounds.Right),
          Grid.YMM(Shape.Bounds.Bottom),
          Shape.Dotted,
          Grid.LengthMM(Shape.RoundWidthPx),
          Grid.LengthMM(Shape.RoundHeightPx)};
}

TKXTrackingShape TrackingShapeOf(const TKXTrackingOutline& Outline, const TKXPixelGrid& Grid)
{
  return {Outline.Kind,
          {Grid.X(Outline.Left), Grid.Y(Outline.Top), Grid.X(Outline.Right), Grid.Y(Outline.Bottom)},
          Outline.Dotted,
          Grid.Length(Outline.RoundWidthMM),
          Grid.Length(Outline.RoundHeightMM)};
}

bool TKXTrackingOutlines::Toggle(const TKXTrackingOutline& Outline)
{
  // Equality is exact on every member, so a second figure removes the first only when its
  // millimetre values come out identical.
  const auto Found = std::find(FShown.begin(), FShown.end(), Outline);
  if (Found != FShown.end()) {
    FShown.erase(Found);
    return false;
  }
  FShown.push_back(Outline);
  return true;
}
