#include "document/KXDHitTest.h"

#include <algorithm>
#include <cmath>

namespace {

QRectF Grown(const QRectF& Box, double By)
{
  return Box.adjusted(-By, -By, By, By);
}

QPainterPath EllipsePath(const QRectF& Box)
{
  QPainterPath Path;
  Path.addEllipse(Box);
  return Path;
}

QPainterPath RoundRectPath(const QRectF& Box, double CornerW, double CornerH)
{
  QPainterPath Path;
  Path.addRoundedRect(Box, CornerW / 2, CornerH / 2);
  return Path;
}

// The frame's inside: Box shrunk by Tolerance, none when that leaves nothing.
bool InFrame(const QPainterPath& Outer, const QRectF& Inside, const QPainterPath& Inner, QPointF P, bool FrameOnly)
{
  return Outer.contains(P) && !(FrameOnly && Inside.isValid() && Inner.contains(P));
}

} // namespace

bool PtInBoxMM(const QRectF& Box, QPointF P, double Tolerance)
{
  const QRectF R = Grown(Box.normalized(), Tolerance + HitSlackMM);
  return R.left() <= P.x() && P.x() <= R.right() && R.top() <= P.y() && P.y() <= R.bottom();
}

bool PtNearLineMM(QPointF P1, QPointF P2, QPointF P, double Tolerance)
{
  // A line of no length is caught around its point.
  if (P1 == P2)
    return std::hypot(P.x() - P1.x(), P.y() - P1.y()) <= Tolerance + HitSlackMM;
  const double A = P2.y() - P1.y();
  const double B = P1.x() - P2.x();
  const double C = P1.y() * P2.x() - P1.x() * P2.y();
  const double Distance = std::fabs(A * P.x() + B * P.y() + C) / std::sqrt(A * A + B * B);
  const double Reach = Tolerance - HitSlackMM;
  return Distance <= Tolerance + HitSlackMM && std::min(P1.x(), P2.x()) < P.x() + Reach &&
         std::max(P1.x(), P2.x()) > P.x() - Reach && std::min(P1.y(), P2.y()) < P.y() + Reach &&
         std::max(P1.y(), P2.y()) > P.y() - Reach;
}

bool PtInEllipseFrameMM(const QRectF& Box, QPointF P, double Tolerance, bool FrameOnly)
{
  const QRectF Inside = Grown(Box, -Tolerance);
  return InFrame(EllipsePath(Grown(Box, Tolerance)), Inside, EllipsePath(Inside), P, FrameOnly);
}

bool PtInRoundRectFrameMM(const QRectF& Box, double CornerW, double CornerH, QPointF P, double Tolerance,
                          bool FrameOnly)
{
  const QRectF Inside = Grown(Box, -Tolerance);
  return InFrame(RoundRectPath(Grown(Box, Tolerance), CornerW, CornerH), Inside,
                 RoundRectPath(Inside, CornerW, CornerH), P, FrameOnly);
}

bool BandHoldsMM(const QRectF& Band, const QRectF& Box)
{
  // Compared edge by edge: a box of no height, a level line, is held too.
  const QRectF A = Grown(Band.normalized(), HitSlackMM);
  const QRectF B = Box.normalized();
  return A.left() <= B.left() && B.right() <= A.right() && A.top() <= B.top() && B.bottom() <= A.bottom();
}

bool BandMeetsMM(const QRectF& Band, const QRectF& Box)
{
  const QRectF A = Grown(Band.normalized(), HitSlackMM);
  const QRectF B = Box.normalized();
  return A.left() <= B.right() && B.left() <= A.right() && A.top() <= B.bottom() && B.top() <= A.bottom();
}

bool BandMeetsMM(const QRectF& Band, const QPainterPath& Shape)
{
  return Shape.intersects(Grown(Band.normalized(), HitSlackMM));
}
