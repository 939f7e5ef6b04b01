#pragma once

#include "document/KXDGraphicTools.h"
#include "printengine/KXPTypes.h"

#include <Qt>

class TKXGraphic;
class QPainterPath;

// How the geometry accessors present lengths; storage is always millimetres.
enum class TRulerUnit : uint8_t { ruMM, ruInch };

// The kind of a page's design.
enum class TDesignType : uint8_t { dtNone, dtKVN, dtKVM, dtKVO, dtKVD, dtKVF, dtKVZ };

// The current label's outline in surface millimetres.
struct TKXLabelBox {
  long double Left = 0;
  long double Top = 0;
  long double Width = 0;
  long double Height = 0;
};

// The current label's shape as printing clips to it, in millimetres: the
// outline's size and corner radii, and the hole relative to its corner.
struct TKXLabelClipShape {
  TKXPClipType OuterType = ctNone;
  long double Width = 0;
  long double Height = 0;
  long double RoundWidth = 0;
  long double RoundHeight = 0;
  TKXPClipType InnerType = ctNone;
  long double HoleLeft = 0;
  long double HoleTop = 0;
  long double HoleWidth = 0;
  long double HoleHeight = 0;
  long double HoleRoundWidth = 0;
  long double HoleRoundHeight = 0;
};

// Feedback figures of a gesture in progress. Drawing the same figure twice
// removes it again, the way an inverting pen would.
enum class TKXTrackingKind : uint8_t { Rectangle, Line, Ellipse, RoundRect };

struct TKXTrackingShape {
  TKXTrackingKind Kind = TKXTrackingKind::Rectangle;
  TRect Bounds;
  bool Dotted = true;
  // Corner ellipse of a RoundRect, in pixels.
  int RoundWidthPx = 0;
  int RoundHeightPx = 0;
  bool operator==(const TKXTrackingShape&) const = default;
};

// What a design object needs of the page it lies on. The design surface
// implements it; objects never see the widget itself.
class TKXDesignSurface {
public:
  virtual ~TKXDesignSurface() = default;

  virtual int HorzScrollPosition() const = 0;
  virtual int VertScrollPosition() const = 0;
  // The screen's logical resolution that pixel geometry is computed for.
  virtual int PixelsPerInch() const = 0;
  virtual TRulerUnit RulerUnit() const = 0;
  virtual int CurrentLayer() const = 0;
  virtual TDesignType DesignType() const = 0;
  virtual TKXLabelBox SheetBox() const = 0;
  virtual TKXLabelClipShape LabelClipShape() const = 0;
  // Objects confine their drawing to ClipRgn (client pixels) while this is on
  // and the region is not empty.
  virtual bool Clipping() const = 0;
  virtual const QPainterPath& ClipRgn() const = 0;
  // The keys held during the input event being handled.
  virtual Qt::KeyboardModifiers ShiftState() const = 0;

  // Marks the page's design changed (or saved).
  virtual void SetModified(bool Value) = 0;
  // Re-places the grab handles of obj after its geometry changed.
  virtual void UpdateSelectedObject(TKXGraphic* obj) = 0;
  virtual void ToggleTrackingShape(const TKXTrackingShape& Shape) = 0;
  // Repaints the given client rectangle.
  virtual void InvalidateRect(const TRect& R) = 0;
};
