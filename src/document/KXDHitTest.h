#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Hit tests in page millimetres. The view maps the mouse to the page once and
// gives its hit margin as a tolerance in millimetres, so objects answer
// without knowing the view's zoom, scroll or resolution.

// Millimetres worked out from whole pixels differ in their last digits: a
// point that close beyond an edge still lies on it.
constexpr double HitSlackMM = 1e-6;

// Whether P lies in Box grown by Tolerance on every side, edges included.
bool PtInBoxMM(const QRectF& Box, QPointF P, double Tolerance);

// Whether P lies within Tolerance of the segment P1-P2; along the segment the
// ends' box is widened by strictly less than Tolerance.
bool PtNearLineMM(QPointF P1, QPointF P2, QPointF P, double Tolerance);

// Whether P lies in the ellipse of Box widened by Tolerance; with FrameOnly
// only in the band of 2 x Tolerance along its outline.
bool PtInEllipseFrameMM(const QRectF& Box, QPointF P, double Tolerance, bool FrameOnly);

// The same for a rectangle whose corners are ellipses of CornerW x CornerH.
bool PtInRoundRectFrameMM(const QRectF& Box, double CornerW, double CornerH, QPointF P, double Tolerance,
                          bool FrameOnly);

// A rubber band holds a box lying wholly inside it and meets one it touches.
bool BandHoldsMM(const QRectF& Band, const QRectF& Box);
bool BandMeetsMM(const QRectF& Band, const QRectF& Box);
// A band meets a shape it overlaps or touches.
bool BandMeetsMM(const QRectF& Band, const QPainterPath& Shape);
