#pragma once

#include "document/KXDObject.h"

struct TKXRecordBinding;

#include <QPoint>

struct TPointMM {
  long double X = 0;
  long double Y = 0;
};

// A straight line between two opposite corners of its box, with an optional
// head at each end. The object is larger than the line by 5 mm on every side,
// so that heads and the hit zone fit inside it.
class TKXLine : public TKXGraphic {
public:
  explicit TKXLine(TKXDesignSurface& AOwner);

  TLineDirection LineDirection() const { return FLineDirection; }
  void SetLineDirection(TLineDirection Value);
  // Ends of the line in the object's pixels, and in mm from its corner.
  QPoint FromPoint() const;
  QPoint ToPoint() const;
  TPointMM FromPointMM() const;
  TPointMM ToPointMM() const;
  TArrowStyle StartArrowStyle() const { return FStartArrowStyle; }
  long double StartArrowSize() const { return FStartArrowSize; }
  TArrowStyle EndArrowStyle() const { return FEndArrowStyle; }
  long double EndArrowSize() const { return FEndArrowSize; }
  void SetArrow(TArrowStyle StartArrow, long double StartSize, TArrowStyle EndArrow, long double EndSize);

  // The direction of a rectangle given from its first corner to its second.
  static TLineDirection GetLineDirection(const TRect& ARect);
  QPoint GetMovingFromPoint(const TRect& R) const;
  QPoint GetMovingToPoint(const TRect& R) const;

  using TKXGraphic::SetObjectBounds;
  // The box given is the line's own; the object is larger by its margins.
  void SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid) override;
  bool CheckOnMouse(QPointF Point, long double Tolerance) const override;
  bool ShowPropertyEditor(int mode) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  QRect GetGrabHandlesRect() const override;
  void DrawObject(const TRect& NewRect) override;
  // A line keeps its ends' distance on a drag: only its place moves.
  void MoveBy(long double dx, long double dy, const TKXPixelGrid* Grid, bool PositionOnly) override;
  TKXSizingRule SizingRule() const override { return TKXSizingRule::AlongAxis; }
  // The handles stand on the line's ends: the box is the line's own, and
  // the end under a handle dragged across the other follows the mouse.
  void SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid) override;
  bool ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const override;
  bool SizeBy(int X, int Y, const TKXPixelGrid& Grid) override;
  void SetEqualToLabelSize() override;

private:
  // The margin of 5 mm in pixels at the current zoom.
  int Margin() const;
  // The ends of the line on a box of the object's size at (Left, Top).
  QPoint EndOnBox(const TRect& Box, bool From) const;
  // An end of the line on the page in millimetres.
  QPointF EndOnPage(bool From) const;

  TArrowStyle FStartArrowStyle = asNone;
  long double FStartArrowSize = 1;
  TArrowStyle FEndArrowStyle = asNone;
  long double FEndArrowSize = 1;
  TLineDirection FLineDirection = ldNone;
};

// How lines and arrows are stored: the line record, and the segments of
// version-5 polylines and polygons, one line each.
const TKXRecordBinding& LineRecordBinding();
