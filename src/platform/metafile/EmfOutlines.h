#pragma once

#include "platform/metafile/EmfRecords.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

// The point lists and outlines enhanced metafile records describe, each
// count checked against the bytes the record holds.

// The points of a poly record: its count at CountOffset, then the points,
// 32-bit or (Short) 16-bit pairs. Empty when they do not all fit.
QPolygonF EmfPointsOf(const TEmfRecord& Record, qint64 CountOffset, bool Short);
// The polygons of a poly-poly record (bounds, polygon count, point count,
// the counts, the points); empty when the counts do not add up or do not fit.
QList<QPolygonF> EmfPolygonsOf(const TEmfRecord& Record, bool Short);
// The rectangles of region data of Size bytes at Offset; empty when damaged.
QList<QRectF> EmfRegionRectsOf(const TEmfRecord& Record, qint64 Offset, qint64 Size);

enum class TArcKind { akArc, akArcTo, akChord, akPie };
// The elliptic arc in Box from the radial through Start to the one through
// End, Clockwise or not as the page shows it (both kinds of metafile), added to Path: from its own
// start (arcs, chords) or with a line from the path's current point (ArcTo),
// closed to the centre (pies) or across (chords).
void AddArc(QPainterPath& Path, TArcKind Kind, const QRectF& Box, QPointF Start, QPointF End, bool Clockwise);
// A poly-draw record's points by their types (move, line, Bézier, closing)
// added to Path; nothing when the points and types do not fit.
void AddEmfPolyDraw(QPainterPath& Path, const TEmfRecord& Record, bool Short);
// Béziers added to Path: three points a curve, from the path's current point.
void AddBeziers(QPainterPath& Path, const QPolygonF& Points, qsizetype First);
