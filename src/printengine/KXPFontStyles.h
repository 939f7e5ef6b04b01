#pragma once

#include "printengine/KXPSharedTypes.h"

#include <QFont>
#include <QString>

// Where a stored font meets a QFont: the style set (bold, italic, underline,
// strike-out) a font shows, and a font built from a face, a size and such a
// set. Design files and printables both keep fonts this way.
TFontStyles FontStylesOf(const QFont& Font);
QFont WithFontStyles(QFont Font, TFontStyles Styles);
// Base with the face, the point size and the styles; a size of zero or less
// names no point size, and the font keeps its own.
QFont FontWithFace(QFont Base, const QString& Name, qreal PointSize, TFontStyles Styles);
