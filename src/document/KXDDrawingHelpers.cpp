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

QPolygonF TurnedTextPolygon(const QRectF& R, double TextWidth, double TextHeight, int Angle)
{
  const double Theta = Angle * M_PI / 180;
  const QPointF Along(TextWidth * std::cos(Theta), -TextWidth * std::sin(Theta));
  const QPointF Down(TextHeight * std::sin(Theta), TextHeight * std::cos(Theta));
  const QPointF C1(R.left() + (R.width() - Along.x() - Down.x()) / 2,
                   R.top() + (R.height() - Down.y() - Along.y()) / 2);
  return QPolygonF({C1, C1 + Along, C1 + Along + Down, C1 + Down});
}

QPolygon TurnedTextPolygon(const TRect& R, int TextWidth, int TextHeight, int Angle)
{
  return TurnedTextPolygon(QRectF(R.ToQRect()), TextWidth, TextHeight, Angle).toPolygon();
}

QPainterPath TextBoxRegion(const QRectF& R, double TextWidth, double TextHeight, int Angle)
{
  QPainterPath Bounds;
  Bounds.addRect(R);
  if (TextWidth <= 0)
    return Bounds;
  QPainterPath Text;
  Text.setFillRule(Qt::WindingFill);
  Text.addPolygon(TurnedTextPolygon(R, TextWidth, TextHeight, Angle));
  Text.closeSubpath();
  return Text.intersected(Bounds);
}

std::optional<TTextArcSpan> TextArcSpan(double Radius, double TextWidth, int RotateAngle, double TextHeight)
{
  const double Circumference = (Radius - TextHeight / 2.0) * 2 * M_PI;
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

QPainterPath TextArcRegion(const QRectF& R, double TextWidth, int RotateAngle, double TextHeight)
{
  const double Radius = std::min(R.width(), R.height()) / 2;
  const QRectF Disc(R.left(), R.top(), 2 * Radius, 2 * Radius);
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
  return TextHeight < Radius ? Ring.subtracted(Inner) : Ring;
}

void GetPrintClipInfo(const TKXDesignSurface& Designer, TKXPClipInfo& OuterClip, TKXPClipInfo& InnerClip,
                      long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY)
{
  const TKXLabelClips Clips = LabelClipsAt(Designer.LabelClipShape(), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  OuterClip = Clips.Outer;
  InnerClip = Clips.Inner;
}
