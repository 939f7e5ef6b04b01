#pragma once

#include "printengine/KXPTypes.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class TKXPKeptPictures;

// What a printable asks of the preview it is drawn for.
class TKXPDrawContext {
public:
  virtual ~TKXPDrawContext() = default;
  // The text with the page tokens filled for page PageNum.
  virtual QString Tokenize(const QString& AText, int PageNum) const = 0;
  // 0 draws bitmaps through the painter; other values ask for device-independent bits.
  virtual int GraphicPrintMode() const = 0;
  // Where a window keeps the costly pictures it draws away from its thread;
  // none draws every picture at once, as paper needs.
  virtual TKXPKeptPictures* KeptPictures() const { return nullptr; }
};

// Shape identifiers of the printable classes.
enum : int {
  KXPShapeText = 1,
  KXPShapeLine = 2,
  KXPShapeEllipse = 3,
  KXPShapeRectangle = 4,
  KXPShapeRoundRect = 5,
  KXPShapeTextBox = 6,
  KXPShapePolygon = 7,
  KXPShapePolyLine = 8,
  KXPShapeGraphic = 9,
  KXPShapeArc = 10,
  KXPShapeChord = 11,
  KXPShapePie = 12,
  KXPShapeZipBarcode = 21,
  KXPShapeArrow = 22,
  KXPShapeWordArt = 23,
  KXPShapeGradRect = 24,
  KXPShapeTable = 25,
  KXPShapeBarcode = 26,
};

// How far a printable keeps to its label whatever the clipping options: a
// picture running past its label would cover the next ones, and a track list
// belongs on its disc, inside the outer edge and out of the hole.
enum class TKXPLabelKeeping { Free, Outline, OutlineAndHole };

// One recorded drawing call, in whole 1/100 mm from the page's top-left
// corner. A page replays its printables in order on any device.
class TKXPBaseObject {
public:
  virtual ~TKXPBaseObject() = default;

  int ShapeID() const { return FShapeID; }
  int X() const { return FX; }
  void SetX(int Value) { FX = Value; }
  int Y() const { return FY; }
  void SetY(int Value) { FY = Value; }
  int Page() const { return FPreviewPage; }
  void SetPage(int Value) { FPreviewPage = Value; }
  // 0 for design content; 1 for sheet background (label outlines, holes, the
  // stock picture), which paper gets only when the preview asks for it.
  int ShapeType() const { return FShapeType; }
  void SetShapeType(int Value) { FShapeType = Value; }

  // Draws on a device of Ppi pixels per inch whose origin lies Offset pixels
  // into the page (the printer's unprintable margin; 0 elsewhere).
  virtual void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const = 0;
  TKXPLabelKeeping LabelKeeping() const { return FLabelKeeping; }
  void SetLabelKeeping(TKXPLabelKeeping Value) { FLabelKeeping = Value; }

  TKXPClipInfo OuterClip;
  TKXPClipInfo InnerClip;

protected:
  explicit TKXPBaseObject(int AShapeID) : FShapeID(AShapeID) {}

  int FShapeID;
  int FX = 0;
  int FY = 0;
  int FPreviewPage = 0;
  int FShapeType = 0;
  TKXPLabelKeeping FLabelKeeping = TKXPLabelKeeping::Free;
};

long double UnitsToInches(long double Value);
long double UnitsToMillimeters(long double Value);
long double UnitsToCentimeters(long double Value);
int UnitsToScreenPixels(long double Value);
int MMToDevicePixels(double Ppi, long double Millimeters);

// A stored length in 1/100 mm as device pixels, before any offset.
int UnitsToDevice(int Units, double Ppi);
// The device point of a stored position.
QPoint DevicePoint(int X, int Y, double Ppi, QPoint Offset);

// Windows' MulDiv: A × B / C rounded to the nearest, halves away from zero.
int MulDiv(int A, int B, int C);

// The Qt pattern and line style of the stored brush and pen styles; screen
// and paper both draw through these, so a hatch looks the same on each.
Qt::BrushStyle ToQtBrushStyle(TBrushStyle Style);
Qt::PenStyle ToQtPenStyle(TPenStyle Style);

void RecordToBrush(QPainter& Canvas, const TKXPBrush& Brush);
void RecordToPen(QPainter& Canvas, const TKXPPen& Pen);
// The pen of stroked shapes: 1 pixel unless solid, else the millimetre width
// at the device's resolution and never below 1 pixel.
void ApplyPenWidthRule(QPainter& Canvas, const TKXPPen& Pen, double Ppi, long double PenWidthMM);
// The rectangle to stroke so that its outline covers Left .. Right - 1 and
// Top .. Bottom - 1, as Windows draws rectangles and ellipses.
QRect GdiRect(QPoint TopLeft, QPoint BottomRight);

TColor BlendColor(TColor Color1, TColor Color2, int Denominator, int Number);
void GradientFill(QPainter& Canvas, const QRect& Rect, TColor StartColor, int Bands, TGradDirection Direction,
                  TColor EndColor);

// Clips Canvas to the label shape of Object. Without the outer shape the clip
// starts from PageRect (the whole page on this device) so that nothing on the
// page is cut away at high resolutions.
void ApplyClipRegion(QPainter& Canvas, double Ppi, const TKXPBaseObject& Object, bool UseOuter, bool UseInner,
                     QPoint Offset, const QRect& PageRect);

// The clipping a device asks for: paper and previews take the print's
// options, the design page and the strip their own clipping switch.
struct TKXPClipping {
  bool Enabled = false;
  bool Outer = false;
  bool Inner = false;
};

// Clips Canvas for Object as Clipping asks and as far as the object keeps to
// its label, so that screen and paper cut a printable at the same edges.
void ClipToItsLabel(QPainter& Canvas, double Ppi, const TKXPBaseObject& Object, const TKXPClipping& Clipping,
                    QPoint Offset, const QRect& PageRect);
