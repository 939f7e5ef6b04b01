#pragma once

#include "designer/page/KXDSheetInfo.h"
#include "document/KXDLabelClips.h"

#include <QHash>
#include <QImage>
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

  // The picture's resolution and the pixel its top-left shows, for the
  // outline routines of the print engine.
  double Ppi() const;
  QPoint Offset() const { return QPoint(-FoffX, -FoffY); }

  // Label in column j and row i of a regular sheet, both from 0, and shape k
  // (from 1) of a mixed sheet: outline and hole on the sheet in millimetres.
  TKXLabelClips LabelClips(int j, int i) const;
  TKXLabelClips MixedClips(int k) const;
  // The pixels those labels' boxes cover.
  QRect LabelRect(int j, int i) const;
  QRect MixedRect(int k) const;
  // Whether a point lies on mixed shape k: within its outline, the drawn edge
  // included, and not in its hole.
  bool OnMixedLabel(int k, QPoint At) const;
  // Draws a label's outline or hole with the painter's pen and brush.
  void DrawShape(QPainter& Canvas, const TKXPClipInfo& Shape) const;
  // The label cell under a point, rows outer and columns inner, edges
  // included; (-1, -1) for none.
  QPoint LabelCellAt(int X, int Y) const;

  // Shadow and sheet.
  void PaintSheet(QPainter& Canvas) const;

private:
  // Where the label in column j, row i has its corner on the sheet, in millimetres.
  long double LabelLeft(int j) const;
  long double LabelTop(int i) const;
  QRect BoxOf(long double Left, long double Top, long double Width, long double Height) const;

  TKXSheetInfo FInfo;
  int Fsw = 0;
  int Fsh = 0;
  int FoffX = 0;
  int FoffY = 0;
  long double Fs = 0;
};

// Reads a label's own picture into Pictures once, by its file name; a name
// that is empty or names no file adds nothing.
void KeepLabelPicture(QHash<QString, QImage>& Pictures, const QString& File);

// The same shape with square corners.
TKXPClipInfo SquareCornered(TKXPClipInfo Shape);
