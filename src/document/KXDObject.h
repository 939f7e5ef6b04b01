#pragma once

#include "document/KXDGraphicTools.h"
#include "document/KXDPixelGrid.h"
#include "document/KXDSurface.h"

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class TDbRecord;
class TKXPKeptPictures;
class TKXPPreview;
class TKXInk;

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
  virtual ~TKXGraphic();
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

  // Geometry in the page's ruler unit; the millimetres stay what they are.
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
  void SetPenWidthMM(long double Value);

  int Zoom() const { return Designer().PixelGrid().Zoom; }
  TRulerUnit RulerUnit() const { return Designer().RulerUnit(); }
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& Value);
  // The pen's width is its millimetres at the page's resolution and 100 %.
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& Value);

  // The pixel bounds in client pixels of the view, worked out from the
  // millimetres by the view's pixel grid; each edge is rounded by itself, so
  // the right edge is round(left) + round(width).
  int Left() const { return ViewGrid().X(FObjectLeft); }
  int Top() const { return ViewGrid().Y(FObjectTop); }
  int Width() const { return MM2Pixel(FObjectWidth); }
  int Height() const { return MM2Pixel(FObjectHeight); }
  TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
  // Takes a box in client pixels as the object's millimetres.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The whole pixels of the view the object is shown in.
  TKXPixelGrid ViewGrid() const { return Designer().PixelGrid(); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  int MM2Pixel(long double Value) const;
  long double Pixel2MM(int Value) const;
  int Unit2Pixel(long double Value) const;
  long double Pixel2Unit(int Value) const;

  // The object's box on the page in millimetres.
  QRectF BoxMM() const
  {
    return {static_cast<double>(FObjectLeft), static_cast<double>(FObjectTop), static_cast<double>(FObjectWidth),
            static_cast<double>(FObjectHeight)};
  }
  // Whether a press at Point (page millimetres) catches the object: on its
  // ink or within Tolerance millimetres of it, the view's hit margin.
  virtual bool CheckOnMouse(QPointF Point, long double Tolerance) const;
  // Takes a box in client pixels of the object's view, as SetPixelBox.
  void SetObjectBounds(const TRect& ARect) { SetPixelBox(ARect, ViewGrid()); }
  // Takes a box in client pixels of Grid (drawn either way) as the object's
  // millimetres; a kind may fit the box to its content first.
  virtual void SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid);
  virtual void SetObjectBounds2(const TRect& ARect);
  virtual void SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight);
  virtual bool ShowPropertyEditor(int mode);
  virtual bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName);
  virtual bool ShowPropertyEditor4(const QString& FileName);
  virtual bool ShowPropertyEditor3();
  virtual bool SetProperty(const TKXGraphic* obj, int cmd);
  // Records the object's ink on the preview's recording canvas, the label
  // lying at OriginLeft, OriginTop (mm) on the page. This is the one place a
  // kind says what it draws: the page, thumbnails and paper all replay it.
  virtual void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY);
  // The object's ink as recorded for the current label, kept until the
  // object or the label outline changes.
  const TKXInk& Ink() const;
  // Draws the ink at Ppi pixels per inch, the page's millimetre origin lying
  // Offset pixels above and left of the device's; Clip confines it to the label.
  // A window passes where it keeps its costly pictures.
  void DrawInk(QPainter& Canvas, double Ppi, QPoint Offset, bool Clip, TKXPKeptPictures* KeptPictures = nullptr) const;
  // A thumbnail of the object at Factor pixels per millimetre, the label's
  // corner at the painter's origin.
  void Draw(QPainter& Canvas, long double Factor) const;
  // Marks only the page shows over the ink, never thumbnails or paper
  // (guides of arched text), in the view's client pixels.
  virtual void PaintScreenMarks(QPainter&) const {}
  // True when the object has content it cannot show (a picture whose bytes
  // do not decode): it prints nothing, and the page marks its place.
  virtual bool ShowsPlaceholder() const { return false; }
  // Takes its field values from Record; the print walk hands every object
  // the record of each merged label. Kinds that show field values override it.
  virtual void FollowRecord(const TDbRecord& Record) { (void)Record; }
  // Left, top, width and height of where the grab handles go.
  virtual QRect GetGrabHandlesRect() const;
  virtual void DrawObject(const TRect& NewRect);
  // What a drag of a grab handle may do to the object.
  virtual TKXSizingRule SizingRule() const { return TKXSizingRule::Free; }
  // Gives the object the box its handles were dragged to (mm); a locked
  // object stays. On the grid of the view the drag was made in, the box
  // lands on that view's whole pixels as the drag showed it.
  virtual void SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid);
  // Whether a rubber band (page millimetres) takes the object: holding it
  // wholly, or with CrossSelect meeting it; a thin figure counts as Reach
  // millimetres wide on each side.
  virtual bool ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const;
  // Keyboard sizing: the width and height grow by X and Y whole pixels of
  // the grid, each kind keeping its own rules; false when the object refuses.
  virtual bool SizeBy(int X, int Y, const TKXPixelGrid& Grid);
  // Moves the object by dx, dy mm; a locked object stays. On the grid of the
  // view the move was made in, the box lands on that view's whole pixels as
  // the drag showed it, or only its place does (PositionOnly) and its size
  // stays as it is.
  virtual void MoveBy(long double dx, long double dy, const TKXPixelGrid* Grid, bool PositionOnly);
  virtual void StartPrint();
  virtual void SetEqualToLabelSize();
  virtual void SetPositionToLabelCenter();

  // The client pixels the ink may cover: the bounds grown by the pen.
  TRect InkBounds() const;

  int DefaultWidth = 70;
  int DefaultHeight = 50;
  QString srtChkRtf;
  QString strRtfRealText;
  bool FIsSized = false;

protected:
  void SetObjectType(TObjectType Value) { FObjectType = Value; }
  // The ink is recorded again and the object repainted.
  void Invalidate();
  void StyleChanged();
  // The geometry changed: the old place and the new one are repainted.
  void GeometryChanged(const TRect& OldInkBounds);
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
  long double ViewPpi() const;
  void SetObjectGeometry(long double ALeft, long double ATop, long double AWidth, long double AHeight);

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
  int FObjectID = 0;
  int FGroupID = 0;
  bool FLock = false;
  int FLayer = 0;
  int FTag = 10001;
  QFont FFont;
  bool FVisible = false;
  mutable std::unique_ptr<TKXInk> FInk;
};
