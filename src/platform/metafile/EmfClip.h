#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <QtGlobal>

#include <optional>

class QPainter;
class TVisibleArea;

// How GDI combines a region with the clip.
enum : quint32 {
  RgnAnd = 1,
  RgnOr = 2,
  RgnXor = 3,
  RgnDiff = 4,
  RgnCopy = 5,
};

// The clip of an enhanced metafile, in the painter's coordinates, combined
// as GDI combines regions, and exact whatever the outlines it is made of.
// Small outlines are combined by Qt's boolean operations, which cost about
// the square of their pieces. A clip that is set is taken whole; an
// intersection with a larger outline is left to the painter, which
// intersects clips row by row as it draws; a difference, union or exclusive
// union with one is worked out on scanlines about as fine as the device's
// pixels. While every piece combined into the clip is an upright rectangle,
// it is also kept as a region on a grid far finer than a pixel, where
// combining costs no more than the rectangles it holds, so that a file of
// many exclusions clips exactly. Each combination is charged to the visible
// area's budget before it is made.
class TEmfClip {
public:
  // The whole target; DevicePerUnit is how many of the device's pixels a
  // unit of the target spans.
  TEmfClip(const QRectF& Target, double DevicePerUnit);

  // false for a mode GDI does not know, which leaves the clip as it was.
  bool Combine(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible);
  void Translate(QPointF By);
  // Narrows the painter's clip to this one, whose coordinates its
  // transform takes to the device.
  void Narrow(QPainter& Painter, TVisibleArea& Visible) const;
  // Whether the budget pays for narrowing to the clip's outlines with
  // smoothed edges; charged where it does.
  bool PaysSmoothing(TVisibleArea& Visible) const;

private:
  QRectF Reach() const;
  QRect OnGrid(const QRectF& Rect) const;
  QTransform GridToTarget() const;
  QPainterPath Base() const;
  void CombineRects(const QRectF& Rect, quint32 Mode, TVisibleArea& Visible);
  void CombineOnScanlines(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible);
  QRegion ScanlinesOf(const QPainterPath& Outline, TVisibleArea& Visible) const;
  static QPainterPath CombinedOutlines(const QPainterPath& Current, const QPainterPath& Area, quint32 Mode,
                                       TVisibleArea& Visible);

  QRectF FTarget;
  double FGridPerUnit;
  // Grid steps of a scanline, a power of two so that a region on scanlines
  // scales onto the grid exactly.
  int FGridPerScan;
  // Set while the clip is made of rectangles, on the grid.
  std::optional<QRegion> FRects;
  // Set while the clip is small enough to combine as an outline, or was
  // set whole.
  std::optional<QPainterPath> FOutline;
  // Large outlines the clip is also intersected with.
  QList<QPainterPath> FIntersected;
};
