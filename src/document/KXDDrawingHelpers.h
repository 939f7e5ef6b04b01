#pragma once

#include "document/KXDGraphicTools.h"
#include "printengine/KXPTypes.h"

#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QString>

#include <optional>

class TKXDesignSurface;

// Colour Index of Count steps from StartColor to EndColor; the ends keep the
// colours as given, the steps between are resolved to RGB.
TColor GetGradientColor(TColor StartColor, TColor EndColor, int Count, int Index);

// S cut or left-padded with Ch to exactly Len characters.
QString PadLeftText(const QString& S, int Len, QChar Ch);

// A serial number's digits with zeros in front up to Width. Widths come from
// design files: no number is padded beyond MaxSerialWidth characters.
constexpr int MaxSerialWidth = 1024;
QString ZeroPadded(const QString& Digits, int Width);

// The corners of a text line of TextWidth x TextHeight centred in R and
// turned by Angle degrees counter-clockwise, from its start along the top;
// in any unit, and in whole pixels for the page's outlines.
QPolygonF TurnedTextPolygon(const QRectF& R, double TextWidth, double TextHeight, int Angle);
QPolygon TurnedTextPolygon(const TRect& R, int TextWidth, int TextHeight, int Angle);
// Where such a text lies: the turned text line within R, or R itself for a
// text of no width.
QPainterPath TextBoxRegion(const QRectF& R, double TextWidth, double TextHeight, int Angle);

// Where a text laid along the circle inscribed at the top-left of R and
// centred on the direction RotateAngle + 90 degrees lies: the band of
// TextHeight inside the circle, within the text's angular span when the text
// is shorter than the circle, else all round.
QPainterPath TextArcRegion(const QRectF& R, double TextWidth, int RotateAngle, double TextHeight);
// The span of such a text in degrees counter-clockwise from the right, when
// it is shorter than the circumference at its middle line.
struct TTextArcSpan {
  int StartDegrees = 0;
  int EndDegrees = 0;
};
std::optional<TTextArcSpan> TextArcSpan(double Radius, double TextWidth, int RotateAngle, double TextHeight);

// The outer clip (the label's shape, grown by the clip adjustment) and the
// inner clip (its hole, shrunk by it) of the label the designer is printing,
// whose corner lies at OriginLeft, OriginTop on the page, in millimetres.
void GetPrintClipInfo(const TKXDesignSurface& Designer, TKXPClipInfo& OuterClip, TKXPClipInfo& InnerClip,
                      long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY);
