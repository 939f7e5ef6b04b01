#pragma once

#include "printengine/KXPTypes.h"

#include <QPainterPath>
#include <QPoint>
#include <QRect>

class QPainter;

// Where a label shape given in millimetres falls on a device of Ppi pixels per
// inch whose top-left shows the page pixel Offset. The editing surface, the
// label strip, the sheet preview and the printed clip all take a label's
// outline and hole from these, so they round its edges and corners alike.

// The pixels the shape's box covers: each edge rounded to the pixel grid.
QRect ClipShapeBox(const TKXPClipInfo& Shape, double Ppi, QPoint Offset);
// The area of the shape: its box, rounded corners or ellipse; empty for ctNone.
QPainterPath ClipShapePath(const TKXPClipInfo& Shape, double Ppi, QPoint Offset);
// The area of a label: its outline with its hole cut out.
QPainterPath LabelAreaPath(const TKXPClipInfo& Outline, const TKXPClipInfo& Hole, double Ppi, QPoint Offset);
// Draws the shape's outline with the painter's pen and fills it with its brush.
void DrawClipShape(QPainter& Canvas, const TKXPClipInfo& Shape, double Ppi, QPoint Offset);
