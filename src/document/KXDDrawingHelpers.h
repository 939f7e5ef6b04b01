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

// Whether P lies within Tolerance pixels of the segment P1-P2.
bool PtNearLine(QPoint P1, QPoint P2, QPoint P, int Tolerance);

// Whether P lies in the ellipse of P1-P2 widened by Tolerance; with
// FrameOnly only in the band of 2 x Tolerance along its outline.
bool PtInEllipseFrame(QPoint P1, QPoint P2, QPoint P, int Tolerance, bool FrameOnly);

// The same for a rounded rectangle of corner ellipse CornerW x CornerH.
bool PtInRoundRectFrame(QPoint P1, QPoint P2, int CornerW, int CornerH, QPoint P, int Tolerance, bool FrameOnly);

// Whether P lies on a text line of TextWidth x TextHeight pixels centred in R
// and turned by Angle degrees counter-clockwise.
bool PtInTextBox(const TRect& R, int TextWidth, int TextHeight, QPoint P, int Angle);
// The corners of that turned text line, from its start along the top.
QPolygon TurnedTextPolygon(const TRect& R, int TextWidth, int TextHeight, int Angle);
// The region PtInTextBox tests: the turned text line within R, or R itself
// for a text of no width.
QPainterPath TextBoxRegion(const TRect& R, int TextWidth, int TextHeight, int Angle);

// Whether P lies on a text laid along the circle inscribed at the top-left of
// R and centred on the direction RotateAngle + 90 degrees: the band of
// TextHeight inside the circle, within the text's angular span when the text
// is shorter than the circle, else all round.
bool PtInTextArc(const TRect& R, int TextWidth, QPoint P, int RotateAngle, int TextHeight);
QPainterPath TextArcRegion(const TRect& R, int TextWidth, int RotateAngle, int TextHeight);
// The span of such a text in degrees counter-clockwise from the right, when
// it is shorter than the circumference at its middle line.
struct TTextArcSpan {
  int StartDegrees = 0;
  int EndDegrees = 0;
};
std::optional<TTextArcSpan> TextArcSpan(int RadiusPx, int TextWidth, int RotateAngle, int TextHeight);

// The outer clip (the label's shape, grown by the clip adjustment) and the
// inner clip (its hole, shrunk by it) of the label the designer is printing,
// whose corner lies at OriginLeft, OriginTop on the page, in millimetres.
void GetPrintClipInfo(const TKXDesignSurface& Designer, TKXPClipInfo& OuterClip, TKXPClipInfo& InnerClip,
                      long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY);
