#include "document/KXDDrawingHelpers.h"

#include "document/KXDLabelClips.h"
#include "document/KXDSurface.h"
#include "platform/Rounding.h"
#include "printengine/KXPObjects.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TColor GetGradientColor(TColor StartColor, TColor EndColor, int Count, int Index)
{
  return BlendColor(StartColor, EndColor, Count, Index);
}

QString PadLeftText(const QString& S, int Len, QChar Ch)
{
  if (S.size() >= Len)
    return S.left(Len);
  return QString(Len - S.size(), Ch) + S;
}

QString ZeroPadded(const QString& Digits, int Width)
{
  const int Padded = std::min(Width, MaxSerialWidth);
  return Digits.size() < Padded ? QString(Padded - Digits.size(), QLatin1Char('0')) + Digits : Digits;
}

bool PtNearLine(QPoint P1, QPoint P2, QPoint P, int Tolerance)
{
  // A line of no length is caught around its point.
  if (P1 == P2)
    return std::hypot(static_cast<double>(P.x() - P1.x()), static_cast<double>(P.y() - P1.y())) <= Tolerance;
  const long double A = P2.y() - P1.y();
  const long double B = P1.x() - P2.x();
  const long double C = static_cast<long double>(P1.y()) * P2.x() - static_cast<long double>(P1.x()) * P2.y();
  const long double Distance = std::fabs(A * P.x() + B * P.y() + C) / std::sqrt(A * A + B * B);
  return Distance <= Tolerance && std::min(P1.x(), P2.x()) < P.x() + Tolerance &&
         std::max(P1.x(), P2.x()) > P.x() - Tolerance && std::min(P1.y(), P2.y()) < P.y() + Tolerance &&
         std::max(P1.y(), P2.y()) > P.y() - Tolerance;
}

namespace {

// A region test as the windowing system makes it: the shape covers the
// pixels of (Left, Top) up to but excluding (Right, Bottom).
QPainterPath EllipseRegion(int Left, int Top, int Right, int Bottom)
{
  QPainterPath Path;
  Path.addEllipse(QRectF(Left, Top, Right - Left, Bottom - Top));
  return Path;
}

QPainterPath RoundRectRegion(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH)
{
  QPainterPath Path;
  Path.addRoundedRect(QRectF(Left, Top, Right - Left, Bottom - Top), CornerW / 2.0, CornerH / 2.0);
  return Path;
}

bool InRegion(const QPainterPath& Region, QPoint P)
{
  // The pixel's centre decides, so the right and bottom edges stay outside.
  return Region.contains(QPointF(P.x() + 0.5, P.y() + 0.5));
}

} // namespace

bool PtInEllipseFrame(QPoint P1, QPoint P2, QPoint P, int Tolerance, bool FrameOnly)
{
  QPainterPath Region = EllipseRegion(P1.x() - Tolerance, P1.y() - Tolerance, P2.x() + Tolerance, P2.y() + Tolerance);
  if (FrameOnly)
    Region = Region.subtracted(
        EllipseRegion(P1.x() + Tolerance, P1.y() + Tolerance, P2.x() - Tolerance, P2.y() - Tolerance));
  return InRegion(Region, P);
}

bool PtInRoundRectFrame(QPoint P1, QPoint P2, int CornerW, int CornerH, QPoint P, int Tolerance, bool FrameOnly)
{
  QPainterPath Region =
      RoundRectRegion(P1.x() - Tolerance, P1.y() - Tolerance, P2.x() + Tolerance, P2.y() + Tolerance, CornerW, CornerH);
  if (FrameOnly)
    Region = Region.subtracted(RoundRectRegion(P1.x() + Tolerance, P1.y() + Tolerance, P2.x() - Tolerance,
                                               P2.y() - Tolerance, CornerW, CornerH));
  return InRegion(Region, P);
}

QPolygon TurnedTextPolygon(const TRect& R, int TextWidth, int TextHeight, int Angle)
{
  const double Theta = Angle * M_PI / 180;
  const double W = TextWidth;
  const double H = TextHeight;
  const int x0 = R.Left + static_cast<int>((R.Width() - W * std::cos(Theta) - H * std::sin(Theta)) / 2);
  const int y0 = R.Top + static_cast<int>((R.Height() - H * std::cos(Theta) + W * std::sin(Theta)) / 2);
  const QPoint C1(x0, y0);
  const QPoint C2(x0 + static_cast<int>(W * std::cos(Theta)), y0 - static_cast<int>(W * std::sin(Theta)));
  const QPoint C3(C2.x() + static_cast<int>(H * std::sin(Theta)), C2.y() + static_cast<int>(H * std::cos(Theta)));
  const QPoint C4(x0 + static_cast<int>(H * std::sin(Theta)), y0 + static_cast<int>(H * std::cos(Theta)));
  return QPolygon({C1, C2, C3, C4});
}

QPainterPath TextBoxRegion(const TRect& R, int TextWidth, int TextHeight, int Angle)
{
  QPainterPath Bounds;
  Bounds.addRect(R.ToQRect());
  if (TextWidth == 0)
    return Bounds;
  QPainterPath Text;
  Text.setFillRule(Qt::WindingFill);
  Text.addPolygon(QPolygonF(TurnedTextPolygon(R, TextWidth, TextHeight, Angle)));
  Text.closeSubpath();
  return Text.intersected(Bounds);
}

bool PtInTextBox(const TRect& R, int TextWidth, int TextHeight, QPoint P, int Angle)
{
  return InRegion(TextBoxRegion(R, TextWidth, TextHeight, Angle), P);
}

std::optional<TTextArcSpan> TextArcSpan(int RadiusPx, int TextWidth, int RotateAngle, int TextHeight)
{
  const double Circumference = (RadiusPx - TextHeight / 2.0) * 2 * M_PI;
  if (TextWidth <= 0 || Circumference <= 0 || TextWidth >= Circumference)
    return std::nullopt;
  const int Half = static_cast<int>(Round(TextWidth * 360 / Circumference / 2));
  const auto IntoCircle = [](int Degrees) {
    if (Degrees > 360)
      return Degrees - 360;
    return Degrees < 0 ? Degrees + 360 : Degrees;
  };
  return TTextArcSpan{IntoCircle(RotateAngle + 90 - Half), IntoCircle(RotateAngle + 90 + Half)};
}

QPainterPath TextArcRegion(const TRect& R, int TextWidth, int RotateAngle, int TextHeight)
{
  const int Radius = std::min(R.Width(), R.Height()) / 2;
  const QRectF Disc(R.Left, R.Top, 2 * Radius, 2 * Radius);
  QPainterPath Ring;
  if (const std::optional<TTextArcSpan> Span = TextArcSpan(Radius, TextWidth, RotateAngle, TextHeight)) {
    const int Sweep = ((Span->EndDegrees - Span->StartDegrees) % 360 + 360) % 360;
    Ring.moveTo(Disc.center());
    Ring.arcTo(Disc, Span->StartDegrees, Sweep);
    Ring.closeSubpath();
  } else {
    Ring.addEllipse(Disc);
  }
  QPainterPath Inner;
  Inner.addEllipse(Disc.adjusted(TextHeight, TextHeight, -TextHeight, -TextHeight));
  return 2 * TextHeight < 2 * Radius ? Ring.subtracted(Inner) : Ring;
}

bool PtInTextArc(const TRect& R, int TextWidth, QPoint P, int RotateAngle, int TextHeight)
{
  return InRegion(TextArcRegion(R, TextWidth, RotateAngle, TextHeight), P);
}

void GetPrintClipInfo(const TKXDesignSurface& Designer, TKXPClipInfo& OuterClip, TKXPClipInfo& InnerClip,
                      long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY)
{
  const TKXLabelClips Clips = LabelClipsAt(Designer.LabelClipShape(), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  OuterClip = Clips.Outer;
  InnerClip = Clips.Inner;
}
