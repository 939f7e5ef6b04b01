#include "document/KXDShapeDialogs.h"

#include "document/KXDObject.h"

TKXShapeDialogFields ShapeDialogFieldsOf(const TKXGraphic& Object, const QString& Caption)
{
  TKXShapeDialogFields Fields;
  Fields.Caption = Caption;
  Fields.PenWidth = Object.PenWidthMM();
  Fields.Brush = Object.Brush();
  Fields.Pen = Object.Pen();
  Fields.MatchBrushColor = Object.MatchBrushColor();
  return Fields;
}

bool RunShapeDialog(TKXGraphic& Object, TKXShapeDialogFields& Fields)
{
  TKXShapeDialogs* Dialogs = Object.Designer().ShapeDialogs();
  if (Dialogs == nullptr || !Dialogs->ShowShapeInfo(Fields))
    return false;
  Object.Designer().SetModified(true);
  Object.SetBrush(Fields.Brush);
  Object.SetPen(Fields.Pen);
  // The dialog speaks millimetres whatever unit the rulers show.
  Object.SetPenWidthMM(Fields.PenWidth);
  Object.SetMatchBrushColor(Fields.MatchBrushColor);
  return true;
}
