#pragma once

#include "platform/Colors.h"
#include "platform/Units.h"
#include "printengine/KXPSharedTypes.h"

#include <QString>

#include <functional>

// Every length of a recorded page is an Integer in 1/100 mm ("units").

// The unit in which a drawing or page-size call gives its lengths.
enum TKXPMeasurement : uint8_t { KXPUnits, KXPMillimeters, KXPCentimeters, KXPInches };

int MeasureToUnits(TKXPMeasurement AUnits, long double X);

// The logical pixels per inch of the screen (96 when there is no screen).
int ScreenPixelsPerInch();

// One measured length in all units, always derived from AsUnits.
struct TKXPUnits {
  int AsUnits = 0;
  long double AsMillimeters = 0;
  long double AsCentimeters = 0;
  long double AsInches = 0;

  static TKXPUnits FromUnits(int Units);
};

// A length held in whole 1/100 mm. Writes through a unit view announce
// themselves, also when the stored number does not change.
class TKXPValue {
public:
  int AsUnits() const { return FValue; }
  void SetAsUnits(int Value) { FValue = Value; }

  long double AsMillimeters() const { return HundredthsToMM(FValue); }
  void SetAsMillimeters(long double Value);
  long double AsCentimeters() const { return FValue / 100.0L / 10.0L; }
  void SetAsCentimeters(long double Value);
  long double AsInches() const { return HundredthsToInches(FValue); }
  void SetAsInches(long double Value);
  int AsScreenPixels() const;
  void SetAsScreenPixels(int Value);

  std::function<void(TKXPValue*)> OnChange;

private:
  void StoreAndAnnounce(long double Units);

  int FValue = 0;
};

struct TKXPBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TKXPBrush&) const = default;
};

// Size in points; a font measures and draws the same at every resolution.
struct TKXPFont {
  TColor Color = clBlack;
  QString Name = "Arial";
  int Size = 14;
  TFontStyles Style;
  bool operator==(const TKXPFont&) const = default;
};

// Width in device pixels of the canvas the pen came from.
struct TKXPPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
  bool operator==(const TKXPPen&) const = default;
};

// One point of a polygon, polyline or Bezier call, in the call's unit.
struct TKXPPoint {
  long double x = 0;
  long double y = 0;
};

enum TKXPShiftState : uint8_t { KXPShiftDown, KXPShiftUp };
enum TKXPCtrlState : uint8_t { KXPCtrlDown, KXPCtrlUp };
enum TKXPCursorState : uint8_t { KXPCrDefault, KXPCrPanning, KXPCrZoomIn, KXPCrZoomOut, KXPCrDragZoom };
enum TKXPGraphicType : uint8_t { gtMetafile, gtBitmap, gtPng, gtGif, gtIcon, gtJpg };
enum TKXPClipType : uint8_t { ctRectangle, ctEllipse, ctNone };

// The shape of a label on the page, in millimetres: the box (X1, Y1)-(X2, Y2)
// and, for a rectangle, the corner radii X3 across and Y3 down.
struct TKXPClipInfo {
  TKXPClipType ClipType = ctNone;
  long double X1 = 0;
  long double Y1 = 0;
  long double X2 = 0;
  long double Y2 = 0;
  long double X3 = 0;
  long double Y3 = 0;
  bool operator==(const TKXPClipInfo&) const = default;
};
