#pragma once

#include "document/KXDObject.h"
#include "document/KXDSurface.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"

#include <algorithm>
#include <vector>

// A page without a window: fixed resolution and scroll, and a record of the
// feedback figures objects draw.
class TFakeSurface : public TKXDesignSurface {
public:
  int PixelsPerInch() const override { return Ppi; }
  TKXPixelGrid PixelGrid() const override { return Grid(); }
  TRulerUnit RulerUnit() const override { return Unit; }
  int CurrentLayer() const override { return Layer; }
  TKXLabelSize LabelSize() const override { return Label; }
  TKXLabelClipShape LabelClipShape() const override { return ClipShape; }
  void SetModified(bool Value) override { Modified = Value; }
  void UpdateSelectedObject(TKXGraphic*) override { ++HandleUpdates; }
  void ToggleTrackingShape(const TKXTrackingShape& Shape) override
  {
    ++TrackingDraws;
    const auto Found = std::find(Shown.begin(), Shown.end(), Shape);
    if (Found != Shown.end())
      Shown.erase(Found);
    else
      Shown.push_back(Shape);
  }
  void InvalidateRect(const TRect&) override {}
  TKXShapeDialogs* ShapeDialogs() const override { return Dialogs; }
  void SetTableSettings(const TKXTableSettings& Value) override { Table = Value; }
  TKXBarcodeService* fmBarCode() const override { return BarcodeDialog; }
  TKX2DBarcodeDialogs* Barcode2DDialogs() const override { return Barcode2DDialog; }
  TKXZipBarcodeDialogs* ZipBarcodeDialogs() const override { return ZipBarcodeDialog; }
  TKXPPreview& InkRecorder() override
  {
    Recorder.RepaintWhileRecording = false;
    return Recorder;
  }

  // The whole pixels the surface shows.
  TKXPixelGrid Grid() const { return {Ppi, ZoomPercent, ScrollX, ScrollY, LabelX, LabelY}; }

  int ScrollX = 0;
  int ScrollY = 0;
  int Ppi = 96;
  int ZoomPercent = 100;
  // Where the label's corner lies on the surface, in millimetres.
  long double LabelX = 0;
  long double LabelY = 0;
  TRulerUnit Unit = TRulerUnit::ruMM;
  int Layer = 10001;
  TKXLabelSize Label;
  TKXLabelClipShape ClipShape;
  bool Modified = false;
  int HandleUpdates = 0;
  int TrackingDraws = 0;
  TKXTableSettings Table;
  std::vector<TKXTrackingShape> Shown;
  TKXPPreview Recorder;
  TKXShapeDialogs* Dialogs = nullptr;
  TKXBarcodeService* BarcodeDialog = nullptr;
  TKX2DBarcodeDialogs* Barcode2DDialog = nullptr;
  TKXZipBarcodeDialogs* ZipBarcodeDialog = nullptr;
};

// A press and a rubber band at client pixels of the fake page put to an
// object as the view puts them: label millimetres at the page's resolution,
// zoom and scroll, with a margin of 4 pixels (a band's reach is half that).
inline QPointF PageMMOf(const TFakeSurface& Surface, int X, int Y)
{
  const TKXPixelGrid Grid = Surface.Grid();
  return {static_cast<double>(Grid.XMM(X)), static_cast<double>(Grid.YMM(Y))};
}

inline long double HitMarginMM(const TFakeSurface& Surface)
{
  return PixelsToMM(4, ZoomedPpi(Surface.Ppi, Surface.ZoomPercent));
}

inline bool PressHits(const TKXGraphic& Object, const TFakeSurface& Surface, int X, int Y)
{
  return Object.CheckOnMouse(PageMMOf(Surface, X, Y), HitMarginMM(Surface));
}

inline bool BandTakes(const TKXGraphic& Object, const TFakeSurface& Surface, const TRect& Band, bool CrossSelect)
{
  const TRect R = NormalizeRect(Band);
  return Object.ObjectInRect(QRectF(PageMMOf(Surface, R.Left, R.Top), PageMMOf(Surface, R.Right, R.Bottom)),
                             HitMarginMM(Surface) / 2, CrossSelect);
}
