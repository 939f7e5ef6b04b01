#pragma once

#include "document/KXDGraphicTools.h"
#include "document/KXDSurface.h"

#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;
class TKXPPreview;

// The kind of a design object; one byte wherever it is stored.
enum class TObjectType : uint8_t {
  otLabel,
  otMemo,
  otLine,
  otArrow,
  otRect,
  otEllipse,
  otData,
  otBarcode,
  otZipBarcode,
  otImage,
  otWordArt,
  otFxLabel,
  otClipArt,
  otRoundRect,
  otGradRect,
  otTable,
  ot2DBarcode,
  otCalClipArt,
  otCDDisc,
  otDF,
  otAutoCD,
  otCustomWord,
  otRichLabel,
  otVLabel,
  otClipArtN,
  otTableEx,
  otImageData,
  otSheet,
  otDesigner,
  otGroupInfo,
  otNone
};

enum class TKXFontStyle : uint8_t { kxfsNone, kxfsOutLine, kxfsShade };
enum class TCustomWordType : uint8_t { ctLine, ctArc };
enum class TCWArcDirection : uint8_t { cadCW, cadCCW };
enum class TKXDataGubun : uint8_t { dgFixed, dgField, dgSerial };
enum class TCDLayout : uint8_t { cdHCircle, cdHRect, cdHRoundRect };

// The base of every object placed on a design page. It keeps the geometry in
// millimetres and the pixel bounds at the current zoom (client pixels of the
// surface, like a child control's bounds), and defines the protocol through
// which the surface hit-tests, moves, resizes, paints and prints objects.
class TKXGraphic {
public:
  explicit TKXGraphic(TKXDesignSurface& AOwner);
  virtual ~TKXGraphic() = default;
  TKXGraphic(const TKXGraphic&) = delete;
  TKXGraphic& operator=(const TKXGraphic&) = delete;

  TKXDesignSurface& Designer() const { return *FDesigner; }
  TObjectType ObjectType() const { return FObjectType; }
  const QString& ObjectName() const { return FObjectName; }
  void SetObjectName(const QString& Value) { FObjectName = Value; }
  int ObjectID() const { return FObjectID; }
  void SetObjectID(int Value) { FObjectID = Value; }
  int GroupID() const { return FGroupID; }
  void SetGroupID(int Value) { FGroupID = Value; }
  const TRect& TopMostGroupRect() const { return FTopMostGroupRect; }
  void SetTopMostGroupRect(const TRect& Value) { FTopMostGroupRect = Value; }
  bool MatchBrushColor() const { return FMatchBrushColor; }
  void SetMatchBrushColor(bool Value) { FMatchBrushColor = Value; }
  bool Lock() const { return FLock; }
  void SetLock(bool Value) { FLock = Value; }
  int Layer() const { return FLayer; }
  void SetLayer(int Value) { FLayer = Value; }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& Value);

  // Geometry in the ruler unit (inches divide the stored millimetres by 25.4).
  long double ObjectLeft() const;
  long double ObjectTop() const;
  long double ObjectWidth() const;
  long double ObjectHeight() const;
  long double PenWidth() const;
  void SetObjectLeft(long double Value);
  void SetObjectTop(long double Value);
  void SetObjectWidth(long double Value);
  void SetObjectHeight(long double Value);
  void SetPenWidth(long double Value);

  // The stored millimetres, whatever the ruler unit.
  long double ObjectLeftMM() const { return FObjectLeft; }
  long double ObjectTopMM() const { return FObjectTop; }
  long double ObjectWidthMM() const { return FObjectWidth; }
  long double ObjectHeightMM() const { return FObjectHeight; }
  long double PenWidthMM() const { return FPenWidth; }

  int Zoom() const { return FZoom; }
  void SetZoom(int Value);
  TRulerUnit RulerUnit() const { return FRulerUnit; }
  void SetRulerUnit(TRulerUnit Value);
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& Value);
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& Value);

  // The pixel bounds in client pixels of the surface.
  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  const TRect& BoundsRect() const { return FBounds; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  int MM2Pixel(long double Value) const;
  long double Pixel2MM(int Value) const;
  int Unit2Pixel(long double Value) const;
  long double Pixel2Unit(int Value) const;

  virtual bool CheckOnMouse(int X, int Y) const;
  virtual void SetObjectBoundsToBounds();
  virtual void SetObjectBounds(const TRect& ARect);
  virtual void SetObjectBounds2(const TRect& ARect);
  virtual void SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight);
  virtual bool ShowPropertyEditor(int mode);
  virtual bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName);
  virtual bool ShowPropertyEditor4(const QString& FileName);
  virtual bool ShowPropertyEditor3();
  virtual bool SetProperty(const TKXGraphic* obj, int cmd);
  virtual void Draw(QPainter& Canvas, long double Factor) const;
  // Records the object on the preview's recording canvas at the label origin.
  virtual void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY);
  // Left, top, width and height of where the grab handles go.
  virtual QRect GetGrabHandlesRect() const;
  virtual void DrawObject(const TRect& NewRect);
  virtual void StartMoving(int x, int y);
  virtual void Moving(int x, int y);
  virtual void Moved(int x, int y);
  virtual void CancelMoving();
  virtual void CheckShiftState(int& x, int& y);
  virtual void StartSizing(int x, int y, int HandlePosition);
  virtual void Sizing(int x, int y);
  virtual void Sized(int x, int y);
  virtual void CancelSizing();
  virtual bool ObjectInRect(const TRect& R, bool CrossSelect) const;
  virtual bool SetObjectSize(int X, int Y);
  virtual void SetObjectPosition(int X, int Y);
  virtual void StartPrint();
  virtual void SetEqualToLabelSize();
  virtual void SetPositionToLabelCenter();

  // Paints the object on the surface; the painter's origin is the object's
  // top-left corner and drawing is clipped to its bounds.
  virtual void Paint(QPainter& Canvas);

  // Shifts the pixel bounds when the surface scrolls; the millimetres stay.
  void ScrollBy(int DeltaX, int DeltaY);

  int DefaultWidth = 70;
  int DefaultHeight = 50;
  QString srtChkRtf;
  QString strRtfRealText;
  bool FIsSized = false;

protected:
  void SetObjectType(TObjectType Value) { FObjectType = Value; }
  // The canvas takes the object's pen and brush and, while the surface clips,
  // its clip region (the painter's origin is the object's corner).
  void PrepareCanvas(QPainter& Canvas) const;
  // The canvas of a thumbnail takes the pen and brush, the pen scaled.
  void PrepareDrawCanvas(QPainter& Canvas, long double Factor) const;
  // The client box inset by the pen so that a thick pen stays inside it.
  TRect PenInsetBox() const;
  // The sizing outline for the mouse at (x, y), with the axis and Shift
  // rules of the handle; false for a handle that sizes nothing.
  bool SizingOutline(int& x, int& y, bool AdjustForShift, TRect& Outline);
  static bool IsCornerHandle(int Handle);

  // The move or resize in progress.
  int _x1 = 0;
  int _y1 = 0;
  int _x2 = 0;
  int _y2 = 0;
  long double _Top = 0;
  long double _Left = 0;
  long double _Bottom = 0;
  long double _Right = 0;
  bool FIsFirst = true;
  int FHandlePosition = 0;
  // Repaints the object's bounds on the surface.
  void Invalidate();
  // The rectangle Draw paints into at Factor pixels per millimetre.
  TRect DrawRect(long double Factor) const;
  void StyleChanged();
  void RemoveSizingRect();
  TRect GetSizingOffsets(int dx, int dy) const;
  // Where the object prints when the label lies at OriginLeft, OriginTop on
  // the page: its box and the label's outer and inner clip (mm).
  struct TPrintPlace {
    long double X = 0;
    long double Y = 0;
    long double X2 = 0;
    long double Y2 = 0;
    TKXPClipInfo OuterClip;
    TKXPClipInfo InnerClip;
  };
  TPrintPlace PrintPlace(long double OriginLeft, long double OriginTop, long double ClipAdjX,
                         long double ClipAdjY) const;

private:
  long double PixelsPerMM() const;
  long double FromUnit(long double Value) const;
  long double ToUnit(long double Value) const;
  TRect MovedOutline(int dx, int dy) const;

  TKXDesignSurface* FDesigner;
  long double FObjectLeft = 0;
  long double FObjectTop = 0;
  long double FObjectWidth = 0;
  long double FObjectHeight = 0;
  long double FPenWidth = 0.2L;
  TPen FPen;
  TBrush FBrush;
  bool FMatchBrushColor = false;
  TObjectType FObjectType = TObjectType::otNone;
  QString FObjectName;
  int FZoom = 100;
  TRulerUnit FRulerUnit = TRulerUnit::ruMM;
  int FObjectID = 0;
  int FGroupID = 0;
  TRect FTopMostGroupRect;
  bool FLock = false;
  int FLayer = 0;
  int FTag = 10001;
  QFont FFont;
  TRect FBounds;
  bool FVisible = false;
};
