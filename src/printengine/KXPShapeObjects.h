#pragma once

#include "printengine/KXPObjects.h"

#include <QPoint>
#include <QVector>

#include <array>

class TKXPLineObject : public TKXPBaseObject {
public:
  TKXPLineObject() : TKXPBaseObject(KXPShapeLine) {}

  TKXPPen Pen;
  int X2 = 0;
  int Y2 = 0;
  long double PenWidth = 0; // millimetres

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

protected:
  explicit TKXPLineObject(int AShapeID) : TKXPBaseObject(AShapeID) {}
  void DrawLine(QPainter& ACanvas, double Ppi, QPoint Offset) const;
};

class TKXPArrowObject : public TKXPLineObject {
public:
  TKXPArrowObject() : TKXPLineObject(KXPShapeArrow) {}

  TArrowStyle StartArrowStyle = asNone;
  TKXPValue StartArrowSize;
  TArrowStyle EndArrowStyle = asNone;
  TKXPValue EndArrowSize;
  TLineDirection LineDirection = ldLTRB;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

  // Tip and the two barb ends of a head of Size pixels at the Start or End
  // of the line; the head opens towards the other end, whichever way the
  // line was drawn.
  static std::array<QPoint, 3> HeadPoints(QPoint Start, QPoint End, int Size, bool StartHead);
  // One head in the painter's pen, filled with its brush. The design page
  // draws its lines' heads through this too, so screen and paper agree.
  static void DrawHead(QPainter& ACanvas, QPoint Start, QPoint End, bool StartHead, TArrowStyle Style, int Size);
};

// A shape inscribed in the box (X, Y)-(X2, Y2) with a brush and a pen.
class TKXPSimpleShape : public TKXPBaseObject {
public:
  int X2 = 0;
  int Y2 = 0;
  TKXPBrush Brush;
  TKXPPen Pen;
  long double PenWidth = 0; // millimetres

protected:
  using TKXPBaseObject::TKXPBaseObject;
  // Brush and pen applied, the pen by the width rule; the device box.
  QRect PrepareBox(QPainter& ACanvas, double Ppi, QPoint Offset) const;
};

class TKXPRectangleShape : public TKXPSimpleShape {
public:
  TKXPRectangleShape() : TKXPSimpleShape(KXPShapeRectangle) {}
  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

class TKXPEllipseShape : public TKXPSimpleShape {
public:
  TKXPEllipseShape() : TKXPSimpleShape(KXPShapeEllipse) {}
  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

class TKXPRoundRectShape : public TKXPSimpleShape {
public:
  TKXPRoundRectShape() : TKXPSimpleShape(KXPShapeRoundRect) {}

  int X3 = 0; // width of the corner ellipse
  int Y3 = 0; // height of the corner ellipse

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

class TKXPGradRectShape : public TKXPSimpleShape {
public:
  TKXPGradRectShape() : TKXPSimpleShape(KXPShapeGradRect) {}

  TColor StartColor = clWhite;
  TColor EndColor = clBlack;
  TGradDirection Direction = gdLeftToRight;
  int Precision = 0;
  bool ShowFrame = false;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

// Arc, chord and pie from the radial point (X3, Y3) to (X4, Y4).
class TKXPComplexShape : public TKXPSimpleShape {
public:
  int X3 = 0;
  int Y3 = 0;
  int X4 = 0;
  int Y4 = 0;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

protected:
  using TKXPSimpleShape::TKXPSimpleShape;
};

class TKXPArcShape : public TKXPComplexShape {
public:
  TKXPArcShape() : TKXPComplexShape(KXPShapeArc) {}
};

class TKXPChordShape : public TKXPComplexShape {
public:
  TKXPChordShape() : TKXPComplexShape(KXPShapeChord) {}
};

class TKXPPieShape : public TKXPComplexShape {
public:
  TKXPPieShape() : TKXPComplexShape(KXPShapePie) {}
};

class TKXPPolyBaseObject : public TKXPBaseObject {
public:
  TKXPBrush Brush;
  TKXPPen Pen;
  QVector<QPoint> Points; // 1/100 mm

protected:
  using TKXPBaseObject::TKXPBaseObject;
  QVector<QPoint> DevicePoints(double Ppi, QPoint Offset) const;
};

class TKXPPolygonObject : public TKXPPolyBaseObject {
public:
  TKXPPolygonObject() : TKXPPolyBaseObject(KXPShapePolygon) {}
  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};

class TKXPPolyLineObject : public TKXPPolyBaseObject {
public:
  TKXPPolyLineObject() : TKXPPolyBaseObject(KXPShapePolyLine) {}
  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;
};
