#pragma once

#include "document/KXDGraphicTools.h"
#include "document/KXDImageFieldCopies.h"
#include "document/KXDPixelGrid.h"
#include "platform/Units.h"
#include "printengine/KXPTypes.h"

#include <Qt>

class TKXBarcodeService;
class TKXDataSource;
class TKXGraphic;
class TKXPPreview;
class TKXShapeDialogs;
class TKXTextDialogs;
class TKXZipBarcodeDialogs;
class TKXInPlaceEditor;
class TKXPictureDialogs;
class TKX2DBarcodeDialogs;
class TKXTrackListDialog;

// How the geometry accessors present lengths; storage is always millimetres.
enum class TRulerUnit : uint8_t { ruMM, ruInch };

// A stored length as the ruler unit shows it, and a shown one back.
constexpr long double MMToRulerUnit(long double MM, TRulerUnit Unit)
{
  return Unit == TRulerUnit::ruInch ? MMToInches(MM) : MM;
}

constexpr long double RulerUnitToMM(long double Value, TRulerUnit Unit)
{
  return Unit == TRulerUnit::ruInch ? InchesToMM(Value) : Value;
}

// A length in the ruler unit as pixels at Ppi, and pixels back, without a
// detour through the other unit that could move a half-way pixel.
inline int RulerUnitToPixels(long double Value, TRulerUnit Unit, long double Ppi)
{
  return Unit == TRulerUnit::ruInch ? InchesToPixels(Value, Ppi) : MMToPixels(Value, Ppi);
}

constexpr long double PixelsToRulerUnit(long double Pixels, TRulerUnit Unit, long double Ppi)
{
  return Unit == TRulerUnit::ruInch ? Pixels / Ppi : PixelsToMM(Pixels, Ppi);
}

// The kind of a page's design.
enum class TDesignType : uint8_t { dtNone, dtKVN, dtKVM, dtKVO, dtKVD, dtKVF, dtKVZ };

// The size of the label being edited in millimetres; objects are measured
// from its top-left corner.
struct TKXLabelSize {
  long double Width = 0;
  long double Height = 0;
  bool operator==(const TKXLabelSize&) const = default;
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
  bool operator==(const TKXLabelClipShape&) const = default;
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

// What the last table dialog left for the page's next new table: how many of
// its rows and columns were fixed, and its grid's size in their units.
struct TKXTableSettings {
  int FixedRows = 0;
  int FixedCols = 0;
  int RowUnit = 0;
  int ColUnit = 0;
  long double TotalWidth = 0;
  long double TotalHeight = 0;
  bool operator==(const TKXTableSettings&) const = default;
};

// How the page repeats a serial label's numbers across labels: RepeatNo
// labels share a number, which then advances by StepNo from StartNo.
struct TKXFxLabelRepeat {
  bool IsFXLabelRepeat = false;
  int mnFxLabelRepeatNo = 1;
  int mnFxLabelStepNo = 1;
  int mnFxLabelStartNo = 1;
  bool operator==(const TKXFxLabelRepeat&) const = default;
};

// The marks the page draws at the corners of each text object so that its
// box can be seen: Length pixels along each side (999 or a length not
// shorter than the side frames it whole), in Color.
struct TKXTextBorder {
  bool Show = true;
  int Length = 4;
  TColor Color = 0x808080;
  bool operator==(const TKXTextBorder&) const = default;
};

// What a design object needs of the page it lies on. The page model
// implements it from its own state; only where a screen shows the label and
// the input being handled come from the view showing it, if any. Objects
// never see a widget.
class TKXDesignSurface {
public:
  virtual ~TKXDesignSurface() = default;

  // The resolution pen widths in pixels are computed for.
  virtual int PixelsPerInch() const = 0;
  // Where a screen shows the label's millimetres: its resolution at its zoom,
  // its scroll and the label's corner on it; without a screen the label at
  // 100 %, unscrolled, in the corner.
  virtual TKXPixelGrid PixelGrid() const = 0;
  virtual TRulerUnit RulerUnit() const = 0;
  virtual int CurrentLayer() const = 0;
  virtual TKXLabelSize LabelSize() const = 0;
  virtual TKXLabelClipShape LabelClipShape() const = 0;
  virtual TKXTextBorder TextBorder() const { return {}; }

  // Marks the page's design changed (or saved).
  virtual void SetModified(bool Value) = 0;
  // Re-places the grab handles of obj after its geometry changed.
  virtual void UpdateSelectedObject(TKXGraphic* obj) = 0;
  virtual void ToggleTrackingShape(const TKXTrackingShape& Shape) = 0;
  // Repaints the given client rectangle.
  virtual void InvalidateRect(const TRect& R) = 0;
  // Whether InvalidateRect repaints anything: without a view to repaint, an
  // object that changes (on every record of a print) need not work out its
  // ink's box to say where.
  virtual bool Repaints() const { return true; }
  // The scratch preview objects record their ink on before it is kept.
  virtual TKXPPreview& InkRecorder() = 0;
  // The dialogs shapes open as their property editors; none opens none.
  virtual TKXShapeDialogs* ShapeDialogs() const = 0;
  virtual void SetTableSettings(const TKXTableSettings& Value) = 0;
  // The dialogs text objects open as their property editors; none opens none.
  virtual TKXTextDialogs* TextDialogs() const { return nullptr; }
  // The editor the view lays over a text object for typing; none without a view.
  virtual TKXInPlaceEditor* InPlaceEditor() { return nullptr; }
  // A serial label's numbering as the page's print walk repeats it.
  virtual void SetFxLabelRepeat(const TKXFxLabelRepeat&) {}
  // The page's hidden barcode dialog; none opens none.
  virtual TKXBarcodeService* fmBarCode() const { return nullptr; }
  // The dialogs pictures open as their editors; none opens none.
  virtual TKXPictureDialogs* PictureDialogs() const { return nullptr; }
  // Whether the clip-art tool takes its pictures from the local library.
  virtual bool LocalClipArt() const { return false; }
  // The dialog two-dimensional barcodes open as their editor; none opens none.
  virtual TKX2DBarcodeDialogs* Barcode2DDialogs() const { return nullptr; }
  // The dialog track lists read their folder with; none opens none.
  virtual TKXTrackListDialog* TrackListDialog() const { return nullptr; }
  virtual TKXZipBarcodeDialogs* ZipBarcodeDialogs() const { return nullptr; }
  // The records the design is linked to, which field objects follow; none
  // on a page that can link none.
  virtual TKXDataSource* DataSource() const { return nullptr; }
  // Whether the records of DataSource are the ones this design links: not
  // while the page is read beside the design open before it, whose records
  // are still open. Objects then keep the content they read.
  virtual bool HoldsOwnRecords() const { return true; }
  // The file name the design was opened under, as the user knows it; empty
  // for a design never saved.
  virtual QString DesignName() const { return {}; }
  // Where the page keeps the scaled copies of its data pictures; a page
  // without a temporary folder keeps none.
  virtual TKXImageFieldCopies ImageFieldCopies() const { return {}; }
  // Brings the copies of the files the records name up to date, for AftOBJ
  // alone (AbOneObj) or for every data picture of the page.
  virtual void CreateTempImageData(bool /*AbOneObj*/, TKXGraphic* /*AftOBJ*/) {}
};
