#pragma once

#include "document/KXDObject.h"
#include "document/KXDSurface.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"

#include <QPainterPath>

#include <algorithm>
#include <vector>

// A page without a window: fixed resolution and scroll, and a record of the
// feedback figures objects draw.
class TFakeSurface : public TKXDesignSurface {
public:
  int HorzScrollPosition() const override { return ScrollX; }
  int VertScrollPosition() const override { return ScrollY; }
  int PixelsPerInch() const override { return Ppi; }
  int Zoom() const override { return ZoomPercent; }
  TRulerUnit RulerUnit() const override { return Unit; }
  int CurrentLayer() const override { return Layer; }
  TDesignType DesignType() const override { return Type; }
  TKXLabelBox SheetBox() const override { return Sheet; }
  TKXLabelClipShape LabelClipShape() const override { return ClipShape; }
  bool Clipping() const override { return true; }
  const QPainterPath& ClipRgn() const override { return Clip; }
  Qt::KeyboardModifiers ShiftState() const override { return Keys; }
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
  TKXPixelGrid Grid() const { return {Ppi, ZoomPercent, ScrollX, ScrollY}; }

  int ScrollX = 0;
  int ScrollY = 0;
  int Ppi = 96;
  int ZoomPercent = 100;
  TRulerUnit Unit = TRulerUnit::ruMM;
  int Layer = 10001;
  TDesignType Type = TDesignType::dtKVF;
  TKXLabelBox Sheet;
  TKXLabelClipShape ClipShape;
  QPainterPath Clip;
  Qt::KeyboardModifiers Keys;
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
// object as the view puts them: page millimetres at the page's resolution,
// zoom and scroll, with a margin of 4 pixels (a band's reach is half that).
inline QPointF PageMMOf(const TFakeSurface& Surface, int X, int Y)
{
  const long double Ppi = ZoomedPpi(Surface.Ppi, Surface.ZoomPercent);
  return {static_cast<double>(PixelsToMM(X + Surface.ScrollX, Ppi)),
          static_cast<double>(PixelsToMM(Y + Surface.ScrollY, Ppi))};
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
