#pragma once

#include "document/KXDGraphicTools.h"
#include "printengine/KXPTableObject.h"

#include <QString>

#include <functional>
#include <memory>

// What the shape dialog shows and gives back for a rectangle, an ellipse or a
// line: the dialog picks its pages from the caption.
struct TKXShapeDialogFields {
  QString Caption;
  long double PenWidth = 0; // mm
  TBrush Brush;
  TPen Pen;
  bool MatchBrushColor = false;
  bool RoundEnabled = false;
  long double RoundWidth = 0; // mm
  long double RoundHeight = 0;
  bool ArrowsEnabled = false;
  TArrowStyle StartArrowStyle = asNone;
  long double StartArrowSize = 1; // mm
  TArrowStyle EndArrowStyle = asNone;
  long double EndArrowSize = 1;
};

// What the gradient dialog shows and gives back.
struct TKXGradRectDialogFields {
  QString Caption;
  TColor StartColor = clBlack;
  TColor EndColor = clWhite;
  long double Precision = 100;
  bool ShowFrame = false;
  TColor FrameColor = clBlack;
  long double FrameWidth = 0.2L; // mm
  int Direction = 0;
};

// What the table dialog shows and gives back. The dialog edits this copy of
// the rows and columns, so Cancel leaves the table as it was.
struct TKXTableDialogFields {
  QString Caption;
  long double PenWidth = 0; // mm
  TBrush Brush;
  TPen Pen;
  bool MatchBrushColor = false;
  TKXPTableList TableInfo;
};

// The property dialogs of the shapes, shown modally; each answers true when
// it was closed with OK and then holds the chosen values.
class TKXShapeDialogs {
public:
  virtual ~TKXShapeDialogs() = default;
  virtual bool ShowShapeInfo(TKXShapeDialogFields& Fields) = 0;
  virtual bool ShowGradRectInfo(TKXGradRectDialogFields& Fields) = 0;
  virtual bool ShowTableInfo(TKXTableDialogFields& Fields) = 0;
};

// The object editors install the real dialogs; until then a shape's property
// command does nothing.

class TKXGraphic;

// The shape dialog filled from Object's pen, brush and colour match.
TKXShapeDialogFields ShapeDialogFieldsOf(const TKXGraphic& Object, const QString& Caption);

// Shows the shape dialog for Object; on OK the page is marked modified and
// Object takes the chosen brush, pen, pen width and colour match. False when
// the dialog was cancelled or there is none.
bool RunShapeDialog(TKXGraphic& Object, TKXShapeDialogFields& Fields);
