#pragma once

#include "printengine/KXPSharedTypes.h"

#include <QRect>
#include <QString>

class QPainter;

// Captions holding rich text are drawn and measured by the rich-text renderer.
bool IsRichCaption(const QString& Caption);

// Draws Rtf into Box at Ppi, laid out at the top, middle or bottom.
void DrawRichCaption(QPainter& Canvas, const QRect& Box, const QString& Rtf, TAlignment Alignment, TTextLayout Layout,
                     double Ppi);

// The bottom, in pixels at Ppi, of Rtf laid out from the top of Box.
int MeasureRichCaptionBottom(const QRect& Box, const QString& Rtf, TAlignment Alignment, TTextLayout Layout,
                             double Ppi);
