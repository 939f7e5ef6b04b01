#include "platform/metafile/EmfPlayback.h"

#include "platform/Units.h"
#include "platform/metafile/EmfGlyphs.h"
#include "platform/metafile/EmfObjects.h"
#include "platform/metafile/EmfOutlines.h"
#include "platform/metafile/MetafileBitmap.h"
#include "platform/metafile/PlaybackFonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

// Device contexts saved deeper than this are not kept: no picture needs it,
// and a file of nothing but saves must not grow the stack without end.
constexpr std::size_t MaxSavedStates = 256;
// Text larger than this many target pixels is drawn at this size: glyphs are
// rasterised whole, and a damaged height must not ask for a giant one.
constexpr double MaxTextPixels = 2000;
// A positive font height is the cell height; the em is about this much less.
constexpr double CellToEm = 1.15;
constexpr int DefaultFontHeight = 12;
// The path a metafile builds between its brackets is kept to this many
// pieces; shapes, text and widening past it are left out of it.
constexpr int MaxPathElements = 1 << 18;
constexpr qint64 SourceLimit = qint64(1) << 29;
// A shaded pixel costs Qt a few times a plain one: each is worked out from
// the gradient's colours.
constexpr double ShadingWeight = 4;

enum : quint32 {
  emrPolyBezier = 2,
  emrPolygon = 3,
  emrPolyline = 4,
  emrPolyBezierTo = 5,
  emrPolylineTo = 6,
  emrPolyPolyline = 7,
  emrPolyPolygon = 8,
  emrSetWindowExtEx = 9,
  emrSetWindowOrgEx = 10,
  emrSetViewportExtEx = 11,
  emrSetViewportOrgEx = 12,
  emrSetMapMode = 17,
  emrSetBkMode = 18,
  emrSetPolyFillMode = 19,
  emrSetTextAlign = 22,
  emrSetTextColor = 24,
  emrSetBkColor = 25,
  emrOffsetClipRgn = 26,
  emrMoveToEx = 27,
  emrExcludeClipRect = 29,
  emrIntersectClipRect = 30,
  emrScaleViewportExtEx = 31,
  emrScaleWindowExtEx = 32,
  emrSaveDC = 33,
  emrRestoreDC = 34,
  emrSetWorldTransform = 35,
  emrModifyWorldTransform = 36,
  emrSelectObject = 37,
  emrCreatePen = 38,
  emrCreateBrushIndirect = 39,
  emrDeleteObject = 40,
  emrAngleArc = 41,
  emrEllipse = 42,
  emrRectangle = 43,
  emrRoundRect = 44,
  emrArc = 45,
  emrChord = 46,
  emrPie = 47,
  emrLineTo = 54,
  emrArcTo = 55,
  emrPolyDraw = 56,
  emrSetArcDirection = 57,
  emrBeginPath = 59,
  emrEndPath = 60,
  emrCloseFigure = 61,
  emrFillPath = 62,
  emrStrokeAndFillPath = 63,
  emrStrokePath = 64,
  emrWidenPath = 66,
  emrSelectClipPath = 67,
  emrAbortPath = 68,
  emrFillRgn = 71,
  emrPaintRgn = 74,
  emrExtSelectClipRgn = 75,
  emrBitBlt = 76,
  emrStretchBlt = 77,
  emrMaskBlt = 78,
  emrPlgBlt = 79,
  emrSetDIBitsToDevice = 80,
  emrStretchDIBits = 81,
  emrExtCreateFontIndirectW = 82,
  emrExtTextOutA = 83,
  emrExtTextOutW = 84,
  emrPolyBezier16 = 85,
  emrPolygon16 = 86,
  emrPolyline16 = 87,
  emrPolyBezierTo16 = 88,
  emrPolylineTo16 = 89,
  emrPolyPolyline16 = 90,
  emrPolyPolygon16 = 91,
  emrPolyDraw16 = 92,
  emrCreateMonoBrush = 93,
  emrCreateDibPatternBrushPt = 94,
  emrExtCreatePen = 95,
  emrAlphaBlend = 114,
  emrTransparentBlt = 116,
  emrGradientFill = 118,
};

enum : quint32 {
  TextAlignUpdateCurrent = 0x0001,
  TextAlignRight = 0x0002,
  TextAlignCentre = 0x0006,
  TextAlignBottom = 0x0008,
  TextAlignBaseline = 0x0018,
  TextOpaque = 0x0002,
  TextClipped = 0x0004,
  TextGlyphIndexes = 0x0010,
  TextNoRect = 0x0100,
  TextDxPairs = 0x2000,
};

enum : quint32 {
  GradientAcross = 0,
  GradientDown = 1,
  GradientTriangle = 2,
};

constexpr quint32 RopSourceCopy = 0x00CC0020;
// The source where the mask's bits are 1, the page where they are 0.
constexpr quint32 CopyThroughMask = 0xAACC0020;
constexpr quint32 StockObjectFlag = 0x80000000;
// The blend function's flag for a bitmap whose pixels carry their alpha.
constexpr quint32 AlphaOfSource = 0x01;

// Where a region's header keeps its count of rectangles.
constexpr qint64 RegionCountOffset = 8;

constexpr quint32 MapText = 1;
constexpr quint32 MapIsotropic = 7;
constexpr quint32 MapAnisotropic = 8;

// Logical units per millimetre of the fixed mapping modes, whose y grows up.
double UnitsPerMM(quint32 MapMode)
{
  return static_cast<double>(FixedModeUnitsPerInch(static_cast<int>(MapMode)) / MMPerInch);
}

QTransform TransformAt(const TEmfRecord& Record, qint64 Offset)
{
  return QTransform(Record.Float(Offset), Record.Float(Offset + 4), Record.Float(Offset + 8), Record.Float(Offset + 12),
                    Record.Float(Offset + 16), Record.Float(Offset + 20));
}

// A world transform GDI takes: finite, and not singular. A small scale
// that Qt would call singular (its determinant near 0) is still one.
bool IsUsable(const QTransform& Transform)
{
  for (const double Value :
       {Transform.m11(), Transform.m12(), Transform.m21(), Transform.m22(), Transform.dx(), Transform.dy()})
    if (!std::isfinite(Value))
      return false;
  return Transform.determinant() != 0 && std::isfinite(1 / Transform.determinant());
}

QPainterPath RectsPath(const QList<QRectF>& Rects)
{
  QPainterPath Path;
  Path.setFillRule(Qt::WindingFill);
  for (const QRectF& Rect : Rects)
    Path.addRect(Rect);
  return Path;
}

// The length one logical unit along x and along y has after Map.
QPointF UnitLengths(const QTransform& Map)
{
  return {std::hypot(Map.m11(), Map.m12()), std::hypot(Map.m21(), Map.m22())};
}

// A bitmap's source rectangle from the record's 32-bit fields, held within
// a range where its edges can be worked out in int; no bitmap is that large.
QRect SourceRect(qint64 x, qint64 y, qint64 Width, qint64 Height)
{
  const auto Held = [](qint64 Value) { return int(qBound(-SourceLimit, Value, SourceLimit)); };
  return QRect(Held(x), Held(y), Held(Width), Held(Height));
}

// Records that change the clip or the saved states and draw nothing: the
// clip they leave is made once, before the next record that may draw.
bool LeavesDrawingAlone(quint32 Type)
{
  switch (Type) {
  case emrIntersectClipRect:
  case emrExcludeClipRect:
  case emrOffsetClipRgn:
  case emrExtSelectClipRgn:
  case emrSaveDC:
  case emrRestoreDC:
    return true;
  default:
    return false;
  }
}

// A text's UTF-16 units, or its bytes in the font's code page.
QString TextOfRecord(QByteArrayView Bytes, bool Wide, int CharSet)
{
  if (!Wide)
    return TextOf(Bytes.toByteArray(), CharSet);
  QString Text;
  Text.reserve(Bytes.size() / 2);
  for (qsizetype i = 0; i + 1 < Bytes.size(); i += 2)
    Text.append(QChar(char16_t(quint8(Bytes[i]) | (quint8(Bytes[i + 1]) << 8))));
  return Text;
}

} // namespace

TEmfPlayback::TEmfPlayback(QPainter& Painter, const QRectF& Target, const TEmfFrame& Frame, TPlaybackBudget& Budget)
    : FPainter(Painter), FBase(Painter.transform()), FTarget(Target), FFrame(Frame),
      FVisible(Target, Budget, IsRecording(Painter))
{
  const QRectF& Device = Frame.DeviceFrame;
  FDeviceToTarget = QTransform::fromTranslate(-Device.left(), -Device.top()) *
                    QTransform::fromScale(Target.width() / Device.width(), Target.height() / Device.height()) *
                    QTransform::fromTranslate(Target.left(), Target.top());
  FState.Pen = QPen(Qt::black, 0);
  FState.Brush = QBrush(Qt::white);
  FPainter.save();
  FPainter.save();
  FPainter.setClipRect(Target, Qt::IntersectClip);
}

TEmfPlayback::~TEmfPlayback()
{
  FPainter.restore();
  FPainter.restore();
}

void TEmfPlayback::Play(const TEmfRecord& Record)
{
  if (FClipChanged && !LeavesDrawingAlone(Record.Type))
    ApplyClip();
  PlayState(Record) || PlayMapping(Record) || PlayObject(Record) || PlayClip(Record) || PlayPath(Record) ||
      PlayShape(Record) || PlayPoly(Record) || PlayText(Record) || PlayBitmap(Record);
}

bool TEmfPlayback::PlayState(const TEmfRecord& Record)
{
  switch (Record.Type) {
  case emrSaveDC:
    SaveState();
    return true;
  case emrRestoreDC:
    RestoreState(Record.Int32(8));
    return true;
  case emrSetBkColor:
    FState.BackColor = ColourOf(Record.UInt32(8));
    return true;
  case emrSetBkMode:
    FState.TransparentBack = Record.UInt32(8) == 1;
    return true;
  case emrSetTextColor:
    FState.TextColor = ColourOf(Record.UInt32(8));
    return true;
  case emrSetPolyFillMode:
    FState.FillRule = Record.UInt32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
    return true;
  case emrSetTextAlign:
    FState.TextAlign = Record.UInt32(8);
    return true;
  case emrSetArcDirection:
    FState.Clockwise = Record.UInt32(8) == 2;
    return true;
  case emrMoveToEx:
    FState.Position = Record.Point(8);
    if (FInPath)
      FPath.moveTo(Mapping().map(FState.Position));
    return true;
  default:
    return false;
  }
}

bool TEmfPlayback::PlayMapping(const TEmfRecord& Record)
{
  const QPointF Pair = Record.Point(8);
  switch (Record.Type) {
  case emrSetMapMode:
    if (Record.UInt32(8) >= MapText && Record.UInt32(8) <= MapAnisotropic)
      FState.MapMode = Record.UInt32(8);
    return true;
  case emrSetWindowOrgEx:
    FState.WindowOrg = Pair;
    return true;
  case emrSetViewportOrgEx:
    FState.ViewportOrg = Pair;
    return true;
  case emrSetWindowExtEx:
    if (Pair.x() != 0 && Pair.y() != 0) {
      FState.WindowExt = Pair;
      FState.WindowExtSet = true;
    }
    return true;
  case emrSetViewportExtEx:
    if (Pair.x() != 0 && Pair.y() != 0) {
      FState.ViewportExt = Pair;
      FState.ViewportExtSet = true;
    }
    return true;
  case emrScaleViewportExtEx:
  case emrScaleWindowExtEx: {
    const qint64 xNum = Record.Int32(8), xDenom = Record.Int32(12), yNum = Record.Int32(16), yDenom = Record.Int32(20);
    if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
      return true;
    QPointF& Ext = Record.Type == emrScaleWindowExtEx ? FState.WindowExt : FState.ViewportExt;
    Ext = QPointF(Ext.x() * xNum / xDenom, Ext.y() * yNum / yDenom);
    (Record.Type == emrScaleWindowExtEx ? FState.WindowExtSet : FState.ViewportExtSet) = true;
    return true;
  }
  case emrSetWorldTransform: {
    const QTransform World = TransformAt(Record, 8);
    if (Record.Has(8, 24) && IsUsable(World))
      FState.World = World;
    return true;
  }
  case emrModifyWorldTransform: {
    const QTransform Given = TransformAt(Record, 8);
    QTransform World = FState.World;
    switch (Record.UInt32(32)) {
    case 1:
      World = QTransform();
      break;
    case 2: // the given transform comes first
      World = Given * World;
      break;
    case 3:
      World = World * Given;
      break;
    case 4:
      World = Given;
      break;
    default:
      break;
    }
    if (Record.Has(8, 28) && IsUsable(World))
      FState.World = World;
    return true;
  }
  default:
    return false;
  }
}

bool TEmfPlayback::PlayObject(const TEmfRecord& Record)
{
  TWmfObject Object;
  switch (Record.Type) {
  case emrCreatePen:
    Object.Kind = TWmfObject::okPen;
    Object.Pen = EmfPenOf(Record);
    break;
  case emrExtCreatePen:
    Object.Kind = TWmfObject::okPen;
    Object.Pen = EmfExtendedPenOf(Record);
    break;
  case emrCreateBrushIndirect:
    Object.Kind = TWmfObject::okBrush;
    Object.Brush = EmfBrushOf(Record);
    break;
  case emrCreateMonoBrush:
  case emrCreateDibPatternBrushPt:
    Object.Kind = TWmfObject::okBrush;
    Object.Brush = EmfPatternBrushOf(Record);
    break;
  case emrExtCreateFontIndirectW:
    Object.Kind = TWmfObject::okFont;
    Object.Font = EmfFontOf(Record);
    break;
  case emrSelectObject:
    SelectObject(Record.UInt32(8));
    return true;
  case emrDeleteObject:
    FObjects.Delete(Record.UInt32(8));
    return true;
  default:
    return false;
  }
  AddObject(Record.UInt32(8), Object);
  return true;
}

bool TEmfPlayback::PlayClip(const TEmfRecord& Record)
{
  switch (Record.Type) {
  case emrIntersectClipRect:
  case emrExcludeClipRect: {
    QPainterPath Area;
    Area.addRect(Record.Rect(8));
    CombineClip(Mapping().map(Area), Record.Type == emrIntersectClipRect ? RgnAnd : RgnDiff);
    return true;
  }
  case emrOffsetClipRgn:
    if (FState.Clip) {
      const QTransform Map = Mapping();
      FState.Clip->Translate(Map.map(Record.Point(8)) - Map.map(QPointF()));
      FClipChanged = true;
    }
    return true;
  case emrExtSelectClipRgn: {
    const quint32 Mode = Record.UInt32(12);
    const qint64 Size = Record.UInt32(8);
    // Copying an empty region takes the clip away.
    if (Mode == RgnCopy && (Size == 0 || Record.UInt32(16 + RegionCountOffset) == 0)) {
      FState.Clip.reset();
      FClipChanged = true;
      return true;
    }
    const QList<QRectF> Rects = EmfRegionRectsOf(Record, 16, Size);
    if (!Rects.isEmpty())
      CombineClip(FDeviceToTarget.map(RectsPath(Rects)), Mode);
    return true;
  }
  default:
    return false;
  }
}

bool TEmfPlayback::PlayPath(const TEmfRecord& Record)
{
  switch (Record.Type) {
  case emrBeginPath:
    FInPath = true;
    FPathWidened = false;
    FPath = QPainterPath();
    FPath.moveTo(Mapping().map(FState.Position));
    return true;
  case emrEndPath:
    FInPath = false;
    return true;
  case emrAbortPath:
    FInPath = false;
    FPath = QPainterPath();
    return true;
  case emrCloseFigure:
    if (FInPath)
      FPath.closeSubpath();
    return true;
  case emrFillPath:
  case emrStrokeAndFillPath:
  case emrStrokePath:
    DrawOpenPath(Record.Type != emrStrokePath, Record.Type != emrFillPath);
    return true;
  case emrWidenPath:
    WidenOpenPath();
    return true;
  case emrSelectClipPath:
    if (!FInPath && !FPath.isEmpty()) {
      FPath.setFillRule(FState.FillRule);
      CombineClip(FPath, Record.UInt32(8));
      FPath = QPainterPath();
    }
    return true;
  default:
    return false;
  }
}

bool TEmfPlayback::PlayShape(const TEmfRecord& Record)
{
  QPainterPath Shape;
  switch (Record.Type) {
  case emrRectangle:
    Shape.addRect(Record.Rect(8));
    Emit(Shape, true);
    return true;
  case emrEllipse:
    Shape.addEllipse(Record.Rect(8));
    Emit(Shape, true);
    return true;
  case emrRoundRect:
    Shape.addRoundedRect(Record.Rect(8), qAbs(Record.Int32(24)) / 2.0, qAbs(Record.Int32(28)) / 2.0);
    Emit(Shape, true);
    return true;
  case emrArc:
  case emrArcTo:
  case emrChord:
  case emrPie: {
    const TArcKind Kind = Record.Type == emrArc     ? TArcKind::akArc
                          : Record.Type == emrArcTo ? TArcKind::akArcTo
                          : Record.Type == emrChord ? TArcKind::akChord
                                                    : TArcKind::akPie;
    // The direction is the page's, which a mapping that turns y up reverses.
    const bool Flipped = Mapping().determinant() < 0;
    if (Kind == TArcKind::akArcTo)
      Shape.moveTo(FState.Position);
    AddArc(Shape, Kind, Record.Rect(8), Record.Point(24), Record.Point(32), FState.Clockwise != Flipped);
    if (Kind == TArcKind::akArcTo)
      FState.Position = Shape.currentPosition();
    Emit(Shape, Kind == TArcKind::akChord || Kind == TArcKind::akPie, Kind == TArcKind::akArcTo);
    return true;
  }
  case emrAngleArc: {
    const QPointF Centre = Record.Point(8);
    const double Radius = Record.UInt32(16);
    const double Start = Record.Float(20);
    const double Sweep = Record.Float(24);
    if (!std::isfinite(Start) || !std::isfinite(Sweep))
      return true;
    Shape.moveTo(FState.Position);
    Shape.arcTo(QRectF(Centre - QPointF(Radius, Radius), QSizeF(2 * Radius, 2 * Radius)), Start,
                std::fmod(Sweep, 720.0));
    FState.Position = Shape.currentPosition();
    Emit(Shape, false, true);
    return true;
  }
  case emrLineTo:
    Shape.moveTo(FState.Position);
    FState.Position = Record.Point(8);
    Shape.lineTo(FState.Position);
    Emit(Shape, false, true);
    return true;
  default:
    return false;
  }
}

bool TEmfPlayback::PlayPoly(const TEmfRecord& Record)
{
  const quint32 Type = Record.Type;
  const bool Short = Type >= emrPolyBezier16 && Type <= emrPolyDraw16;
  const quint32 Kind = Short ? Type - emrPolyBezier16 + emrPolyBezier : Type;
  QPainterPath Shape;
  Shape.setFillRule(FState.FillRule);
  if (Type == emrPolyDraw || Type == emrPolyDraw16) {
    Shape.moveTo(FState.Position);
    AddEmfPolyDraw(Shape, Record, Short);
    FState.Position = Shape.currentPosition();
    Emit(Shape, false, true);
    return true;
  }
  if (!(Type >= emrPolyBezier && Type <= emrPolyPolygon) && !(Type >= emrPolyBezier16 && Type <= emrPolyPolygon16))
    return false;
  if (Kind == emrPolyPolyline || Kind == emrPolyPolygon) {
    for (const QPolygonF& Polygon : EmfPolygonsOf(Record, Short)) {
      Shape.addPolygon(Polygon);
      if (Kind == emrPolyPolygon)
        Shape.closeSubpath();
    }
    Emit(Shape, Kind == emrPolyPolygon);
    return true;
  }
  const QPolygonF Points = EmfPointsOf(Record, 24, Short);
  if (Points.isEmpty())
    return true;
  switch (Kind) {
  case emrPolygon:
    Shape.addPolygon(Points);
    Shape.closeSubpath();
    Emit(Shape, true);
    break;
  case emrPolyline:
    Shape.addPolygon(Points);
    Emit(Shape, false);
    break;
  case emrPolyBezier:
    Shape.moveTo(Points.first());
    AddBeziers(Shape, Points, 1);
    Emit(Shape, false);
    break;
  case emrPolylineTo:
  case emrPolyBezierTo:
    Shape.moveTo(FState.Position);
    if (Kind == emrPolylineTo)
      for (const QPointF& Point : Points)
        Shape.lineTo(Point);
    else
      AddBeziers(Shape, Points, 0);
    FState.Position = Shape.currentPosition();
    Emit(Shape, false, true);
    break;
  default:
    break;
  }
  return true;
}

// A gradient fill: its vertices, then rectangles (pairs of vertex indexes)
// shaded across or down, or triangles (triples) shaded between corners.
void TEmfPlayback::FillGradient(const TEmfRecord& Record)
{
  const qint64 Vertices = Record.UInt32(24);
  const qint64 Shapes = Record.UInt32(28);
  const quint32 Mode = Record.UInt32(32);
  constexpr qint64 VertexBytes = 16;
  constexpr qint64 VerticesOffset = 36;
  const qint64 IndexesPerShape = Mode == GradientTriangle ? 3 : 2;
  if (Mode > GradientTriangle || !Record.Has(VerticesOffset, Vertices * VertexBytes) ||
      !Record.Has(VerticesOffset + Vertices * VertexBytes, Shapes * IndexesPerShape * 4) || FInPath)
    return;
  const auto PointOf = [&](qint64 i) { return Record.Point(VerticesOffset + i * VertexBytes); };
  const auto ColourOfVertex = [&](qint64 i) {
    const qint64 At = VerticesOffset + i * VertexBytes + 8;
    const auto Channel = [&](qint64 Offset) { return quint16(Record.Int16(At + Offset)) >> 8; };
    return QColor(Channel(0), Channel(2), Channel(4));
  };
  FPainter.setTransform(Mapping() * FBase);
  FPainter.setPen(Qt::NoPen);
  const qint64 IndexesOffset = VerticesOffset + Vertices * VertexBytes;
  for (qint64 Shape = 0; Shape < Shapes; ++Shape) {
    qint64 Index[3] = {};
    bool Valid = true;
    for (qint64 k = 0; k < IndexesPerShape; ++k) {
      Index[k] = Record.UInt32(IndexesOffset + (Shape * IndexesPerShape + k) * 4);
      Valid = Valid && Index[k] < Vertices;
    }
    if (!Valid)
      continue;
    // The shapes of one record may each cover the picture: the record
    // stops at the first the budget cannot pay for.
    if (!FVisible.Pay(IndexesPerShape,
                      Mapping().mapRect(QRectF(PointOf(Index[0]), PointOf(Index[1]))
                                            .normalized()
                                            .united(QRectF(PointOf(Index[IndexesPerShape - 1]), QSizeF()))),
                      ShadingWeight))
      break;
    if (Mode == GradientTriangle) {
      // Qt has no shading between three corners: the triangle takes the
      // mean of its corners' colours.
      int Red = 0, Green = 0, Blue = 0;
      QPolygonF Triangle;
      for (const qint64 i : Index) {
        const QColor Corner = ColourOfVertex(i);
        Red += Corner.red();
        Green += Corner.green();
        Blue += Corner.blue();
        Triangle << PointOf(i);
      }
      FPainter.setBrush(QColor(Red / 3, Green / 3, Blue / 3));
      FPainter.drawPolygon(Triangle);
      continue;
    }
    const QRectF Box = QRectF(PointOf(Index[0]), PointOf(Index[1])).normalized();
    QLinearGradient Shading(PointOf(Index[0]), Mode == GradientAcross
                                                   ? QPointF(PointOf(Index[1]).x(), PointOf(Index[0]).y())
                                                   : QPointF(PointOf(Index[0]).x(), PointOf(Index[1]).y()));
    Shading.setColorAt(0, ColourOfVertex(Index[0]));
    Shading.setColorAt(1, ColourOfVertex(Index[1]));
    FPainter.fillRect(Box, Shading);
  }
}

bool TEmfPlayback::PlayText(const TEmfRecord& Record)
{
  if (Record.Type != emrExtTextOutW && Record.Type != emrExtTextOutA)
    return false;
  DrawText(Record, Record.Type == emrExtTextOutW);
  return true;
}

// The text record: bounds, graphics mode and scales, then the text's
// reference point, length, string offset, options, box and advances.
void TEmfPlayback::DrawText(const TEmfRecord& Record, bool Wide)
{
  const QPointF Reference = Record.Point(36);
  const qint64 Length = Record.UInt32(44);
  const quint32 Options = Record.UInt32(52);
  const QRectF Box = Record.Rect(56);
  const bool ByGlyph = (Options & TextGlyphIndexes) != 0;
  // Glyph indexes take 16 bits in either kind of text record.
  const qint64 UnitBytes = Wide || ByGlyph ? 2 : 1;
  const QByteArrayView Chars = Record.Slice(Record.UInt32(48), Length * UnitBytes);
  if (Length == 0 || Chars.isEmpty())
    return;
  const qint64 AdvanceBytes = (Options & TextDxPairs) != 0 ? 8 : 4;
  const quint32 AdvancesOffset = Record.UInt32(72);
  const QByteArrayView Advances =
      AdvancesOffset != 0 ? Record.Slice(AdvancesOffset, Length * AdvanceBytes) : QByteArrayView();

  const QTransform Map = Mapping();
  const bool HasBox = (Options & TextNoRect) == 0 && !Box.isEmpty();
  if (HasBox && (Options & TextOpaque) != 0 && !FInPath) {
    FPainter.setTransform(Map * FBase);
    FPainter.fillRect(Box, FState.BackColor);
  }
  const bool UpdatesPosition = (FState.TextAlign & TextAlignUpdateCurrent) != 0;
  const QPointF Origin = Map.map(UpdatesPosition ? FState.Position : Reference);
  const QPointF Units = UnitLengths(Map);
  const int Height = FState.Font.Height != 0 ? FState.Font.Height : DefaultFontHeight;
  const double Em = std::abs(Height * Units.y()) / (Height > 0 ? CellToEm : 1.0);
  QString Text = ByGlyph ? QString() : TextOfRecord(Chars, Wide, FState.Font.CharSet);
  const TPlaybackFont Chosen = FFonts.Nearest(QtFontOf(FState.Font, qMin(Em, MaxTextPixels)), Text, FVisible);
  const QFont& Font = Chosen.Font;
  // The text is laid out in the chosen font's units, which Scale takes to
  // the size asked for.
  const double Scale = Chosen.Scale;
  const QFontMetricsF Metrics(Font);
  std::optional<TEmfGlyphs> Glyphs;
  if (ByGlyph) {
    Glyphs.emplace(Font, Chars);
    if (Glyphs->IsEmpty())
      return;
  }

  // Each character where the record's advances put it, or where the font's do.
  QList<double> Positions;
  double Width = 0;
  const auto Advance = [&](double By) {
    Positions << Width;
    Width += By;
  };
  if (!Advances.isEmpty()) {
    for (qint64 i = 0; i < Length; ++i)
      Advance(qint32(qFromLittleEndian<quint32>(Advances.data() + i * AdvanceBytes)) * Units.x() / Scale);
  } else if (Glyphs) {
    for (const double By : Glyphs->Advances())
      Advance(By);
  } else {
    Width = Metrics.horizontalAdvance(Text);
  }
  double x = 0;
  if ((FState.TextAlign & TextAlignCentre) == TextAlignCentre)
    x = -Width / 2;
  else if ((FState.TextAlign & TextAlignRight) != 0)
    x = -Width;
  double Baseline = Metrics.ascent();
  if ((FState.TextAlign & TextAlignBaseline) == TextAlignBaseline)
    Baseline = 0;
  else if ((FState.TextAlign & TextAlignBottom) != 0)
    Baseline = -Metrics.descent();
  const QPointF Axis = Map.map(QPointF(1, 0)) - Map.map(QPointF());
  QTransform Local;
  Local.translate(Origin.x(), Origin.y());
  Local.rotate(std::atan2(Axis.y(), Axis.x()) * 180 / std::numbers::pi - FState.Font.Escapement / 10.0);
  Local.scale(Scale, Scale);
  FVisible.Charge(Length, Local.mapRect(QRectF(x, Baseline - Metrics.ascent(), Width, Metrics.height())));
  const qsizetype Count = Glyphs ? Glyphs->Count() : Text.size();
  const qsizetype Shown =
      FVisible.AffordGlyphs(Count, QSizeF(Metrics.averageCharWidth() * Scale, Metrics.height() * Scale));
  if (Shown < Count) {
    Text.truncate(Shown);
    if (Glyphs)
      Glyphs->KeepFirst(Shown);
  }

  QPainterPath Outline;
  const auto Place = [&](double At, const QString& Part) {
    if (FInPath)
      Outline.addText(QPointF(x + At, Baseline), Font, Part);
    else
      FPainter.drawText(QPointF(x + At, Baseline), Part);
  };
  if (!FInPath) {
    FPainter.save();
    if (HasBox && (Options & TextClipped) != 0) {
      FPainter.setTransform(Map * FBase);
      FPainter.setClipRect(Box, Qt::IntersectClip);
    }
    FPainter.setTransform(Local * FBase);
    FPainter.setFont(Font);
    if (!FState.TransparentBack && !HasBox)
      FPainter.fillRect(QRectF(x, Baseline - Metrics.ascent(), Width, Metrics.height()), FState.BackColor);
    FPainter.setPen(FState.TextColor);
  }
  if (Glyphs && FInPath) {
    Outline = Glyphs->Outline(QPointF(x, Baseline), Positions, Width);
  } else if (Glyphs) {
    FPainter.drawGlyphRun(QPointF(), Glyphs->Run(QPointF(x, Baseline), Positions));
    FPainter.fillPath(Glyphs->Lines(QPointF(x, Baseline), Width), FState.TextColor);
  } else if (Positions.isEmpty()) {
    Place(0, Text);
  } else {
    for (qsizetype i = 0; i < Text.size(); ++i) {
      const bool Pair = Text[i].isHighSurrogate() && i + 1 < Text.size();
      Place(Positions.value(i), Text.mid(i, Pair ? 2 : 1));
      i += Pair ? 1 : 0;
    }
  }
  if (FInPath && FPath.elementCount() + Outline.elementCount() <= MaxPathElements)
    FPath.addPath(Local.map(Outline));
  else
    FPainter.restore();
  if (UpdatesPosition && Units.x() != 0)
    FState.Position.rx() += Width * Scale / Units.x();
}

bool TEmfPlayback::PlayBitmap(const TEmfRecord& Record)
{
  switch (Record.Type) {
  case emrStretchDIBits: {
    const QRectF Dest(Record.Point(24), QSizeF(Record.Int32(72), Record.Int32(76)));
    const QRect Source = SourceRect(Record.Int32(32), Record.Int32(36), Record.Int32(40), Record.Int32(44));
    const qint64 Info = Record.UInt32(48);
    const bool TopDown = Record.Int32(Info + 8) < 0;
    TBitmapTransfer Transfer{Dest, Source, !TopDown, Record.UInt32(68)};
    // A whole bitmap drawn far smaller than its pixels is decoded at the
    // size it is copied at, where its kind allows, never whole.
    const QSize Has = SourceRect(0, 0, Record.Int32(Info + 4), std::abs(qint64(Record.Int32(Info + 8)))).size();
    QSize Drawn;
    if (Source == QRect(QPoint(0, 0), Has))
      Drawn = DrawnBitmapSize(Mapping() * FBase, Dest, Has);
    const QImage Image = EmfBitmapOf(Record, 48, 56, false, Drawn);
    if (!Image.isNull() && Image.size() != Has && Image.size() == Drawn)
      Transfer.Source = Image.rect();
    DrawBitmap(Image, Transfer);
    return true;
  }
  case emrSetDIBitsToDevice: {
    const QRect Source = SourceRect(Record.Int32(32), Record.Int32(36), Record.Int32(40), Record.Int32(44));
    const QRectF Dest(Record.Point(24), QSizeF(Source.size()));
    const bool TopDown = Record.Int32(qint64(Record.UInt32(48)) + 8) < 0;
    DrawBitmap(EmfBitmapOf(Record, 48, 56), {Dest, Source, !TopDown, RopSourceCopy});
    return true;
  }
  case emrBitBlt:
  case emrStretchBlt:
  case emrMaskBlt:
  case emrAlphaBlend:
  case emrTransparentBlt:
    PlayBlockTransfer(Record);
    return true;
  case emrPlgBlt:
    PlayParallelogramTransfer(Record);
    return true;
  case emrGradientFill:
    FillGradient(Record);
    return true;
  case emrFillRgn:
  case emrPaintRgn: {
    const bool Fill = Record.Type == emrFillRgn;
    const QList<QRectF> Rects = EmfRegionRectsOf(Record, Fill ? 32 : 28, Record.UInt32(24));
    TMetafileBrush Brush = FState.Brush;
    if (Fill) {
      const TWmfObject* Found = FObjects.Find(Record.UInt32(28));
      const std::optional<TWmfObject> Stock = EmfStockObject(Record.UInt32(28));
      if (Found && Found->Kind == TWmfObject::okBrush)
        Brush = Found->Brush;
      else if (Stock && Stock->Kind == TWmfObject::okBrush)
        Brush = Stock->Brush;
    }
    if (Rects.isEmpty() || FInPath)
      return true;
    // Rectangles that overlap cost the rasteriser as any outline does.
    const QPainterPath Region = RectsPath(Rects);
    FPainter.setTransform(Mapping() * FBase);
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(Brush.In(FState.TextColor, FState.BackColor));
    const TSmoothingKept Smoothing(FPainter);
    if (!FVisible.DrawCut(FPainter, Mapping(), Region, true))
      FPainter.drawPath(Region);
    return true;
  }
  default:
    return false;
  }
}

// The block transfers from a bitmap share their first fields: bounds, the
// destination, a raster operation (or what stands in its place), the source's
// corner, its transform and colour, and the bitmap's offsets and sizes. The
// stretching ones give the source's extent after them; the masked one gives
// the mask's corner and bitmap instead, and uses the destination's extent.
void TEmfPlayback::PlayBlockTransfer(const TEmfRecord& Record)
{
  const quint32 Type = Record.Type;
  const QRectF Dest(Record.Point(24), QSizeF(Record.Int32(32), Record.Int32(36)));
  const quint32 Operation = Record.UInt32(40);
  const bool Stretched = Type == emrStretchBlt || Type == emrAlphaBlend || Type == emrTransparentBlt;
  const QRect Source = SourceRect(Record.Int32(44), Record.Int32(48), Record.Int32(Stretched ? 100 : 32),
                                  Record.Int32(Stretched ? 104 : 36));
  TBitmapTransfer Transfer{Dest, Source, false, RopSourceCopy};
  if (Type == emrBitBlt || Type == emrStretchBlt || Type == emrMaskBlt)
    Transfer.RasterOp = Type == emrMaskBlt ? (Operation & 0x00FFFFFF) : Operation;
  if (Record.UInt32(88) == 0) {
    FillDeviceRect(Dest, Transfer.RasterOp);
    return;
  }
  // An alpha blend's blend function: its constant opacity, and whether the
  // bitmap's own alpha, premultiplied, says how much of each pixel shows.
  const bool PixelAlpha = Type == emrAlphaBlend && ((Operation >> 24) & AlphaOfSource) != 0;
  QImage Image = EmfBitmapOf(Record, 84, 92, PixelAlpha);
  if (Type == emrAlphaBlend)
    Transfer.Opacity = ((Operation >> 16) & 0xFF) / 255.0;
  else if (Type == emrTransparentBlt)
    Image = WithoutColour(Image, Operation);
  else if (Type == emrMaskBlt && Record.UInt32(116) != 0 && !Image.isNull()) {
    Image = MaskedPart(Image, Source.normalized(), EmfMaskOf(Record, 112, 120),
                       QPoint(Record.Int32(100), Record.Int32(104)), Operation);
    Transfer.Source = QRect(QPoint(), Image.size());
  }
  DrawBitmap(Image, Transfer);
}

// A transfer onto a parallelogram: its upper-left, upper-right and
// lower-left corners, the source, its transform and colour, the bitmap's
// offsets and sizes, then a mask's corner and bitmap, which where present
// leaves the page as it is under its bits of 0.
void TEmfPlayback::PlayParallelogramTransfer(const TEmfRecord& Record)
{
  const QPointF UpperLeft = Record.Point(24);
  const QPointF AlongTop = Record.Point(32) - UpperLeft;
  const QPointF AlongLeft = Record.Point(40) - UpperLeft;
  QRect Source = SourceRect(Record.Int32(48), Record.Int32(52), Record.Int32(56), Record.Int32(60));
  QImage Image = EmfBitmapOf(Record, 96, 104);
  if (Record.UInt32(128) != 0 && !Image.isNull()) {
    Image = MaskedPart(Image, Source.normalized(), EmfMaskOf(Record, 124, 132),
                       QPoint(Record.Int32(112), Record.Int32(116)), CopyThroughMask);
    Source = QRect(QPoint(), Image.size());
  }
  // The unit square is stretched onto the parallelogram.
  const QTransform Corners(AlongTop.x(), AlongTop.y(), AlongLeft.x(), AlongLeft.y(), UpperLeft.x(), UpperLeft.y());
  if (Image.isNull() || FInPath)
    return;
  FPainter.setTransform(FBase);
  DrawMetafileBitmap(FPainter, Corners * Mapping(), FTarget, Image, {QRectF(0, 0, 1, 1), Source, false, RopSourceCopy});
}

void TEmfPlayback::DrawBitmap(const QImage& Image, const TBitmapTransfer& Transfer)
{
  if (Image.isNull() || FInPath)
    return;
  FVisible.Charge(1, Mapping().mapRect(Transfer.Dest), TransferWeight(Image, Transfer));
  FPainter.setTransform(FBase);
  DrawMetafileBitmap(FPainter, Mapping(), FTarget, Image, Transfer);
}

// A block transfer without a source paints its place with the brush, or
// black or white.
void TEmfPlayback::FillDeviceRect(const QRectF& Dest, quint32 RasterOp)
{
  if (FInPath)
    return;
  FVisible.Charge(1, Mapping().mapRect(Dest));
  FPainter.setTransform(Mapping() * FBase);
  FillBlock(FPainter, Dest, FState.Brush.In(FState.TextColor, FState.BackColor), RasterOp);
}

void TEmfPlayback::SaveState()
{
  if (FSaved.size() < MaxSavedStates)
    FSaved.push_back(FState);
}

// A negative number counts back from the latest save; a positive one names a
// save by its depth, the first being 1.
void TEmfPlayback::RestoreState(qint32 Which)
{
  const qint64 Depth = qint64(FSaved.size());
  const qint64 Keep = Which < 0 ? Depth + Which : qint64(Which) - 1;
  if (Keep < 0 || Keep >= Depth)
    return;
  FState = FSaved[std::size_t(Keep)];
  FSaved.resize(std::size_t(Keep));
  FClipChanged = true;
}

// Index 0 names the metafile itself and indexes with the high bit set the
// stock objects. Writers are known to count fewer handles in the header than
// they use, so any other index is a slot; the table holds at most one object
// per creating record, which the file's size bounds.
void TEmfPlayback::AddObject(quint32 Index, const TWmfObject& Object)
{
  if (Index != 0 && (Index & StockObjectFlag) == 0)
    FObjects.Put(Index, Object);
}

void TEmfPlayback::SelectObject(quint32 Index)
{
  std::optional<TWmfObject> Object = EmfStockObject(Index);
  if (!Object) {
    const TWmfObject* Found = FObjects.Find(Index);
    if (!Found)
      return;
    Object = *Found;
  }
  TakeObject(*Object, FState.Pen, FState.Brush, FState.Font);
}

QTransform TEmfPlayback::PageToDevice() const
{
  double sx = 1;
  double sy = 1;
  const double PerMM = UnitsPerMM(FState.MapMode);
  if (PerMM > 0) {
    sx = FFrame.DevicePixelsPerMM.width() / PerMM;
    sy = -FFrame.DevicePixelsPerMM.height() / PerMM;
  } else if (FState.MapMode == MapIsotropic || FState.MapMode == MapAnisotropic) {
    // An extent no record gave is the other one, so that a window or a
    // viewport alone takes logical units as device pixels, as other players
    // draw such files, instead of shrinking the picture to a dot.
    const QPointF Window = FState.WindowExtSet || !FState.ViewportExtSet ? FState.WindowExt : FState.ViewportExt;
    const QPointF Viewport = FState.ViewportExtSet || !FState.WindowExtSet ? FState.ViewportExt : FState.WindowExt;
    sx = Viewport.x() / Window.x();
    sy = Viewport.y() / Window.y();
    if (FState.MapMode == MapIsotropic) {
      const double Scale = qMin(std::abs(sx), std::abs(sy));
      sx = std::copysign(Scale, sx);
      sy = std::copysign(Scale, sy);
    }
  }
  const QPointF& Wo = FState.WindowOrg;
  const QPointF& Vo = FState.ViewportOrg;
  return QTransform(sx, 0, 0, sy, Vo.x() - Wo.x() * sx, Vo.y() - Wo.y() * sy);
}

QTransform TEmfPlayback::Mapping() const
{
  return FState.World * PageToDevice() * FDeviceToTarget;
}

void TEmfPlayback::Emit(const QPainterPath& Shape, bool Filled, bool Continues)
{
  if (!FInPath) {
    DrawPath(Shape, Filled, true);
    return;
  }
  const QPainterPath Mapped = Mapping().map(Shape);
  if (FPath.elementCount() + Mapped.elementCount() > MaxPathElements)
    return;
  // A figure only begun by a move (MoveToEx, or the path's start) starts
  // where the shape does instead of being joined to the figure before it.
  const bool Begun = FPath.elementCount() > 0 && FPath.elementAt(FPath.elementCount() - 1).isMoveTo();
  if (Continues && !Begun)
    FPath.connectPath(Mapped);
  else
    FPath.addPath(Mapped);
}

void TEmfPlayback::DrawPath(const QPainterPath& Shape, bool Filled, bool Stroked)
{
  const QTransform Map = Mapping();
  QPen Pen = Stroked ? FState.Pen : QPen(Qt::NoPen);
  // A pen thinner than a pixel of the device the picture was made on draws
  // one pixel, as it did there.
  const QPointF DeviceUnits = UnitLengths(FState.World * PageToDevice());
  if (Pen.style() != Qt::NoPen && Pen.widthF() * qMin(DeviceUnits.x(), DeviceUnits.y()) < 1)
    Pen.setWidthF(0);
  FPainter.setTransform(Map * FBase);
  FPainter.setPen(Pen);
  FPainter.setBrush(Filled ? FState.Brush.In(FState.TextColor, FState.BackColor) : QBrush(Qt::NoBrush));
  FPainter.setBackgroundMode(FState.TransparentBack ? Qt::TransparentMode : Qt::OpaqueMode);
  FPainter.setBackground(FState.BackColor);
  const TSmoothingKept Smoothing(FPainter);
  if (!FVisible.DrawCut(FPainter, Map, Shape, Filled))
    FPainter.drawPath(Shape);
}

// The path built between its brackets, drawn in the current logical units so
// that the pen keeps its width in them.
void TEmfPlayback::DrawOpenPath(bool Filled, bool Stroked)
{
  if (FInPath || FPath.isEmpty())
    return;
  bool Invertible = false;
  const QTransform Back = Mapping().inverted(&Invertible);
  QPainterPath Shape = FPath;
  const bool Widened = FPathWidened;
  FPath = QPainterPath();
  FPathWidened = false;
  if (!Invertible)
    return;
  Shape = Back.map(Shape);
  Shape.setFillRule(Widened ? Qt::WindingFill : FState.FillRule);
  DrawPath(Shape, Filled, Stroked);
}

// The path becomes the outline the current pen would draw along it; a
// cosmetic pen is one pixel of the device the picture was made on.
void TEmfPlayback::WidenOpenPath()
{
  if (FInPath || FPath.isEmpty() || FState.Pen.style() == Qt::NoPen)
    return;
  const QPointF Units = UnitLengths(FState.Pen.widthF() > 0 ? Mapping() : FDeviceToTarget);
  QPainterPathStroker Stroker;
  Stroker.setWidth(qMax(FState.Pen.widthF(), 1.0) * (Units.x() + Units.y()) / 2);
  Stroker.setCapStyle(FState.Pen.capStyle());
  Stroker.setJoinStyle(FState.Pen.joinStyle());
  // Each piece widens to a few dozen: a round join alone takes a dozen.
  if (qint64(FPath.elementCount()) * 32 > MaxPathElements)
    return;
  QPainterPath Widened = Stroker.createStroke(FPath);
  FPath = Widened;
  FPathWidened = true;
}

void TEmfPlayback::CombineClip(const QPainterPath& Given, quint32 Mode)
{
  const QPointF DeviceUnits = UnitLengths(FBase);
  TEmfClip Clip = FState.Clip.value_or(TEmfClip(FTarget, qMax(DeviceUnits.x(), DeviceUnits.y())));
  if (!Clip.Combine(Given, Mode, FVisible))
    return;
  FState.Clip = std::move(Clip);
  FClipChanged = true;
}

// The clip goes back to the one playback found, narrowed to the target and
// to the metafile's own clip. Where the budget cannot pay for smoothing the
// clip's edges, nothing is smoothed while it holds: Qt smooths a clip as the
// painter smooths when the clip is set. That is said even to a painter that
// does not smooth, since a recording is played by painters that do, and
// before the target's clip is set, so that a recording holds it ahead of the
// clip too.
void TEmfPlayback::ApplyClip()
{
  FClipChanged = false;
  FPainter.restore();
  FPainter.save();
  if (FState.Clip && !FState.Clip->PaysSmoothing(FVisible))
    FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPainter.setClipRect(FTarget, Qt::IntersectClip);
  if (FState.Clip)
    FState.Clip->Narrow(FPainter, FVisible);
}
