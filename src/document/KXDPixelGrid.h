#pragma once

#include "document/KXDGraphicTools.h"
#include "platform/Units.h"

// The whole pixels of a view: its resolution, its zoom in percent, how far
// it is scrolled and where it shows the label's top-left corner (LabelX,
// LabelY: millimetres from the view's unscrolled origin). An edit made
// through a view lands on these pixels, as the view shows them. Positions
// are label millimetres counted in whole pixels from the pixel the corner
// lies on, so the same gesture leaves the same millimetres wherever the view
// shows the label.
struct TKXPixelGrid {
  int Ppi = 96;
  int Zoom = 100;
  int ScrollX = 0;
  int ScrollY = 0;
  long double LabelX = 0;
  long double LabelY = 0;

  long double ZoomedPpi() const { return ::ZoomedPpi(Ppi, Zoom); }
  int Length(long double MM) const { return MMToPixels(MM, ZoomedPpi()); }
  long double LengthMM(int Pixels) const { return PixelsToMM(Pixels, ZoomedPpi()); }
  // The client pixel the label's corner falls on when unscrolled.
  int CornerX() const { return Length(LabelX); }
  int CornerY() const { return Length(LabelY); }
  // A label position and the client pixel it falls on.
  int X(long double MM) const { return CornerX() + Length(MM) - ScrollX; }
  int Y(long double MM) const { return CornerY() + Length(MM) - ScrollY; }
  long double XMM(int ClientX) const { return LengthMM(ClientX + ScrollX - CornerX()); }
  long double YMM(int ClientY) const { return LengthMM(ClientY + ScrollY - CornerY()); }
};

// The edges of the box a handle drag gives an object, in page millimetres:
// the box its handles stand on. A drag past the opposite edge leaves Right
// left of Left, or Bottom above Top.
struct TKXHandleBox {
  long double Left = 0;
  long double Top = 0;
  long double Right = 0;
  long double Bottom = 0;
};

// What a handle drag may do to an object of a kind.
enum class TKXSizingRule : uint8_t {
  // Each edge follows the mouse; Shift makes a corner's drag diagonal.
  Free,
  // No handle sizes the object.
  Fixed,
  // Corners keep the box's proportions; edges size nothing.
  KeepsRatio,
  // Corners keep the proportions whatever keys are held; edges size nothing.
  Square,
  // A line: Shift keeps a corner's drag horizontal or vertical.
  AlongAxis,
};
