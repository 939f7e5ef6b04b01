#pragma once

#include "designer/KXDSheetInfo.h"

#include <QPoint>
#include <QRect>

class QPainter;

// Where a stock's sheet and labels fall in a small picture of the whole sheet
// W by H pixels: the sheet is fitted with 3 pixels left for its shadow and
// centred along the other direction. Shared by the label-thumbnail strip and
// the whole-sheet preview so that both hit-test what they paint.
class TKXPvGeometry {
public:
  // Keeps its own copy of Info, so a geometry outlives the record it was made from.
  TKXPvGeometry(const TKXSheetInfo& Info, int W, int H);

  int SheetWidthPx() const { return Fsw; }
  int SheetHeightPx() const { return Fsh; }
  int OffsetX() const { return FoffX; }
  int OffsetY() const { return FoffY; }
  // Pixels per millimetre.
  long double Scale() const { return Fs; }

  // Label in column j and row i of a regular sheet, both from 0; the rectangle's
  // right and bottom are the painted edges.
  QRect LabelRect(int j, int i) const;
  QRect HoleRect(int j, int i) const;
  // Shape k (from 1) of a mixed sheet and its hole.
  QRect MixedRect(int k) const;
  QRect MixedHoleRect(int k) const;
  // Corner ellipse of a length in millimetres given as a radius.
  int CornerPx(long double RadiusMM) const;
  // The label cell under a point, rows outer and columns inner, edges
  // included; (-1, -1) for none.
  QPoint LabelCellAt(int X, int Y) const;

  // Shadow and sheet.
  void PaintSheet(QPainter& Canvas) const;
  // The hole of label (j, i) in the painter's pen, by the stock's hole style.
  void PaintHole(QPainter& Canvas, int j, int i) const;

private:
  QRect Box(long double Left, long double Top, long double Width, long double Height) const;
  long double MixItem(const QString& List, int k) const;

  TKXSheetInfo FInfo;
  int Fsw = 0;
  int Fsh = 0;
  int FoffX = 0;
  int FoffY = 0;
  long double Fs = 0;
};

// The item a label takes from a "/"-terminated list: item k, or the last item
// when the list is shorter; the empty text when the list holds none.
QString MixListItem(const QString& List, int k);

// A rounded rectangle whose corners are ellipses CornerW by CornerH pixels.
void DrawRoundRect(QPainter& Canvas, const QRect& R, int CornerW, int CornerH);
