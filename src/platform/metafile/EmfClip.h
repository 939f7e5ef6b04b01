#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QtGlobal>

#include <optional>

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
// as GDI combines regions. Small outlines are combined by Qt's boolean operations, which cost
// about the square of their pieces; past a few hundred pieces the larger is
// taken as its bounding box. While every piece combined into the clip is an
// upright rectangle, it is also kept as a region on a grid far finer than a
// pixel, where combining costs no more than the rectangles it holds: that
// region is the clip once the outline grows past that size, so that a file
// of many exclusions clips exactly. Each combination is charged to the
// visible area's budget before it is made.
class TEmfClip {
public:
  // The whole target.
  explicit TEmfClip(const QRectF& Target);

  // false for a mode GDI does not know, which leaves the clip as it was.
  bool Combine(const QPainterPath& Area, quint32 Mode, TVisibleArea& Visible);
  void Translate(QPointF By);
  QPainterPath Outline() const;

private:
  QRectF Reach() const;
  QRect OnGrid(const QRectF& Rect) const;
  void CombineRects(const QRectF& Rect, quint32 Mode, TVisibleArea& Visible);
  static QPainterPath CombinedOutlines(QPainterPath Current, QPainterPath Area, quint32 Mode, TVisibleArea& Visible);

  QRectF FTarget;
  double FGridPerUnit;
  // Set while the clip is made of rectangles, on the grid.
  std::optional<QRegion> FRects;
  // Set while the clip is small enough to combine as an outline.
  std::optional<QPainterPath> FOutline;
};
