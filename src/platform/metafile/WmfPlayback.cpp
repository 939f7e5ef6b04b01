/*
 * Plays WMF records one by one onto a painter. Play offers each record to a chain of handlers,
 * which either change the device state in FState or draw with it. Coordinates stay logical in
 * FState; Mapping works out from the current origins, extents and mode how they reach the target,
 * and FBase then takes them to the device. Shapes go through DrawShape, while text, blocks and
 * bitmaps report their cost to FVisible themselves, so that one budget covers the whole picture.
 * FSaved and the painter's own save stack must grow and shrink together, since the clip lives only
 * in the painter.
 */
#include "platform/metafile/WmfPlayback.h"

#include "platform/PictureLoader.h"
#include "platform/metafile/DeviceIndependentBitmap.h"
#include "platform/metafile/EmfOutlines.h"
#include "platform/metafile/MetafileBitmap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Device contexts saved deeper than this are not kept: no picture needs it,
// and a file of nothing but saves must not grow the stack without end.
constexpr std::size_t MaxSavedStates = 256;
// Text larger than this many target pixels is drawn at this size: glyphs are
// rasterised whole, and a damaged height must not ask for a giant one.
constexpr double MaxTextPixels = 2000;
// A positive font height is the cell height; the em is about this much less.
constexpr double CellToEm = 1.15;
// Used when the font's height is 0. It is in logical units and positive, so it counts as a cell
// height: an em of about 10.4 units.
constexpr int DefaultFontHeight = 12;

enum : quint16 {
  fnSaveDC = 0x001E,
  fnRestoreDC = 0x0127,
  fnSetBkColor = 0x0201,
  fnSetBkMode = 0x0102,
  fnSetTextColor = 0x0209,
  fnSetPolyFillMode = 0x0106,
  fnSetTextAlign = 0x012E,
  fnSetMapMode = 0x0103,
  fnMoveTo = 0x0214,
  fnIntersectClipRect = 0x0416,
  fnExcludeClipRect = 0x0415,
  fnSetWindowOrg = 0x020B,
  fnSetWindowExt = 0x020C,
  fnSetViewportOrg = 0x020D,
  fnSetViewportExt = 0x020E,
  fnOffsetWindowOrg = 0x020F,
  fnOffsetViewportOrg = 0x0211,
  fnScaleWindowExt = 0x0410,
  fnScaleViewportExt = 0x0412,
  fnCreatePenIndirect = 0x02FA,
  fnCreateBrushIndirect = 0x02FC,
  fnCreateFontIndirect = 0x02FB,
  fnCreatePalette = 0x00F7,
  fnCreatePatternBrush = 0x01F9,
  fnDibCreatePatternBrush = 0x0142,
  fnCreateRegion = 0x06FF,
  fnSelectObject = 0x012D,
  fnDeleteObject = 0x01F0,
  fnLineTo = 0x0213,
  fnRectangle = 0x041B,
  fnEllipse = 0x0418,
  fnRoundRect = 0x061C,
  fnArc = 0x0817,
  fnPie = 0x081A,
  fnChord = 0x0830,
  fnPolygon = 0x0324,
  fnPolyline = 0x0325,
  fnPolyPolygon = 0x0538,
  fnTextOut = 0x0521,
  fnExtTextOut = 0x0A32,
  fnStretchDib = 0x0F43,
  fnDibStretchBlt = 0x0B41,
  fnDibBitBlt = 0x0940,
  fnSetDibToDevice = 0x0D33,
  fnPatBlt = 0x061D,
};

constexpr int MapText = 1;
constexpr int MapIsotropic = 7;
constexpr int MapAnisotropic = 8;
// Objects a file makes past the count its header gives still get a slot,
// up to as many as its 16-bit indexes can name.
constexpr quint32 MaxObjects = 0x10000;

// Text alignment bits come first, then the options of an extended text record. Centre (6) contains
// the bit of right (2), and baseline (0x18) that of bottom (8), so DrawText compares the full mask
// of the wider value before testing the single bit.
enum : quint16 {
  TextAlignUpdateCurrent = 0x0001,
  TextAlignRight = 0x0002,
  TextAlignCentre = 0x0006,
  TextAlignBottom = 0x0008,
  TextAlignBaseline = 0x0018,
  TextOpaque = 0x0002,
  TextClipped = 0x0004,
};

// A block transfer written without a bitmap holds as many parameter words as
// the high byte of its function number says, one of them reserved before the
// destination's height.
bool WithoutBitmap(const TWmfRecord& Record)
{
  // For fnDibBitBlt, 0x0940, the high byte is 9: a record of exactly 9 words has no bitmap. The
  // reserved word pushes the destination fields one word further on than in a record with a
  // bitmap, which is why PlayBitmap reads the two forms at different positions.
  return Record.WordCount() == Record.Function >> 8;
}

} // namespace

TWmfPlayback::TWmfPlayback(QPainter& Painter, const QRectF& Target, const TWmfFrame& Frame, int ObjectCount,
                           TPlaybackBudget& Budget)
    : FPainter(Painter), FTarget(Target), FFrame(Frame), FVisible(Target, Budget, IsRecording(Painter)),
      FObjects(quint32(qMax(0, ObjectCount)), MaxObjects)
{
  // This save is matched by the last restore in the destructor. It comes before the clip is
  // narrowed, so the caller gets the painter back with its own clip and transform.
  FPainter.save();
  FBase = FPainter.transform();
  // Until the file sets a window, the frame's own area is the window. The pen and brush start as a
  // black hairline and solid white, for files that draw before selecting any object.
  FState.WindowOrg = Frame.Area.topLeft();
  FState.WindowExt = QPointF(Frame.Area.width(), Frame.Area.height());
  FState.Pen = QPen(Qt::black, 0);
  FState.Brush = QBrush(Qt::white);
  FPainter.setClipRect(Target, Qt::IntersectClip);
}

TWmfPlayback::~TWmfPlayback()
{
  // Saves the file never restored are undone first, one painter restore for each state still in
  // FSaved, and then the constructor's own.
  for (std::size_t i = 0; i < FSaved.size(); ++i)
    FPainter.restore();
  FPainter.restore();
}

void TWmfPlayback::Play(const TWmfRecord& Record)
{
  // The chain stops at the first handler that returns true. A handler returns true for a function
  // it knows even when the record is too short to use, so a damaged record is dropped there. A
  // record nobody knows falls off the end and is ignored.
  PlayState(Record) || PlayMapping(Record) || PlayObject(Record) || PlayShape(Record) || PlayPolygons(Record) ||
      PlayText(Record) || PlayBitmap(Record);
}

bool TWmfPlayback::PlayState(const TWmfRecord& Record)
{
  switch (Record.Function) {
  case fnSaveDC:
    SaveState();
    return true;
  case fnRestoreDC:
    if (Record.HasWords(1))
      RestoreState(Record.Int(0));
    return true;
  case fnSetBkColor:
    if (Record.HasWords(2))
      FState.BackColor = ColourOf(Record.DoubleWord(0));
    return true;
  case fnSetBkMode:
    if (Record.HasWords(1))
      FState.TransparentBack = Record.Word(0) == 1;
    return true;
  case fnSetTextColor:
    if (Record.HasWords(2))
      FState.TextColor = ColourOf(Record.DoubleWord(0));
    return true;
  case fnSetPolyFillMode:
    if (Record.HasWords(1))
      FState.FillRule = Record.Word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
    return true;
  case fnSetTextAlign:
    if (Record.HasWords(1))
      FState.TextAlign = Record.Word(0);
    return true;
  case fnSetMapMode:
    // A mode outside 1 to 8 leaves the current one in force.
    if (Record.HasWords(1) && Record.Word(0) >= MapText && Record.Word(0) <= MapAnisotropic)
      FState.MapMode = Record.Word(0);
    return true;
  case fnMoveTo:
    // As in most records here, y is stored before x, so word 1 is the x coordinate.
    if (Record.HasWords(2))
      FState.Position = QPointF(Record.Int(1), Record.Int(0));
    return true;
  case fnIntersectClipRect:
    if (Record.HasWords(4)) {
      QPainterPath Clip;
      Clip.addRect(RectFrom(Record, 0));
      // The clip is charged in target coordinates, and then UseMapping makes the painter read the
      // rectangle in logical units. The narrowed clip stays in the painter until RestoreState
      // brings back an earlier one.
      FVisible.ChargeClip(Mapping(), Clip);
      UseMapping();
      FPainter.setClipRect(RectFrom(Record, 0), Qt::IntersectClip);
    }
    return true;
  case fnExcludeClipRect:
    if (Record.HasWords(4))
      ExcludeClipRect(RectFrom(Record, 0));
    return true;
  default:
    return false;
  }
}

bool TWmfPlayback::PlayMapping(const TWmfRecord& Record)
{
  // Returning false matters here: records of one word, such as fnSelectObject, must go on to
  // PlayObject.
  if (!Record.HasWords(2))
    return false;
  const QPointF Pair(Record.Int(1), Record.Int(0));
  switch (Record.Function) {
  case fnSetWindowOrg:
    FState.WindowOrg = Pair;
    return true;
  case fnSetWindowExt:
    // Mapping divides by the window extent, so a pair with a zero in it is ignored and the earlier
    // extent kept.
    if (Pair.x() != 0 && Pair.y() != 0)
      FState.WindowExt = Pair;
    return true;
  case fnSetViewportOrg:
    FState.ViewportOrg = Pair;
    // The first origin is kept as the reference and later ones count as shifts from it. With a
    // first x of 100, a later 150 moves the drawing by 50 viewport units.
    if (!FViewportOrgSet)
      FFirstViewportOrg = Pair;
    FViewportOrgSet = true;
    return true;
  case fnSetViewportExt:
    if (Pair.x() == 0 || Pair.y() == 0)
      return true;
    FState.ViewportExt = Pair;
    // The first extent is what the whole target stands for, and it fixes the size of a viewport
    // unit for good. Later extents and scalings change only FState.ViewportExt, so they make the
    // drawing larger or smaller inside the target.
    if (!FViewportExtSet)
      FFirstViewportExt = Pair;
    FViewportExtSet = true;
    return true;
  case fnOffsetWindowOrg:
    FState.WindowOrg += Pair;
    return true;
  case fnOffsetViewportOrg:
    FState.ViewportOrg += Pair;
    return true;
  case fnScaleWindowExt:
  case fnScaleViewportExt: {
    // The words are y divisor, y multiplier, x divisor, x multiplier. An x extent of 1000 with
    // multiplier 1 and divisor 2 becomes 500. Zero divisors are refused before the division, and a
    // result with a zero side is dropped to keep the extents usable in Mapping.
    if (!Record.HasWords(4) || Record.Int(0) == 0 || Record.Int(2) == 0)
      return true;
    QPointF& Ext = Record.Function == fnScaleWindowExt ? FState.WindowExt : FState.ViewportExt;
    const QPointF Scaled(Ext.x() * Record.Int(3) / Record.Int(2), Ext.y() * Record.Int(1) / Record.Int(0));
    if (Scaled.x() != 0 && Scaled.y() != 0)
      Ext = Scaled;
    return true;
  }
  default:
    return false;
  }
}

bool TWmfPlayback::PlayObject(const TWmfRecord& Record)
{
  // The kind starts as okOther. Cases that create an object leave the switch with break and reach
  // AddToFreeSlot; selecting and deleting return at once, as they must not take a slot.
  TWmfObject Object;
  switch (Record.Function) {
  case fnCreatePenIndirect:
    Object.Kind = TWmfObject::okPen;
    Object.Pen = PenOf(Record);
    break;
  case fnCreateBrushIndirect:
    Object.Kind = TWmfObject::okBrush;
    Object.Brush = BrushOf(Record);
    break;
  case fnCreateFontIndirect:
    Object.Kind = TWmfObject::okFont;
    Object.Font = FontOf(Record);
    break;
  case fnDibCreatePatternBrush:
    Object.Kind = TWmfObject::okBrush;
    Object.Brush = TMetafileBrush::OfPattern(Record.BytesFrom(2, Record.Params.size()));
    break;
  case fnCreatePalette:
  case fnCreatePatternBrush:
  case fnCreateRegion:
    break;
  case fnSelectObject:
    if (Record.HasWords(1))
      SelectObject(Record.Word(0));
    return true;
  case fnDeleteObject:
    // Selecting copied the pen, brush or font into FState, so deleting the object frees its slot
    // without changing what is drawn next.
    if (Record.HasWords(1))
      FObjects.Delete(Record.Word(0));
    return true;
  default:
    return false;
  }
  FObjects.AddToFreeSlot(Object);
  return true;
}

// Each shape is handed to DrawShape twice: as a path, which can be measured and cut, and as a
// function making the plain painter call. The function captures locals by reference, which holds
// because DrawShape calls it, if at all, before it returns.
bool TWmfPlayback::PlayShape(const TWmfRecord& Record)
{
  switch (Record.Function) {
  case fnLineTo:
    if (Record.HasWords(2)) {
      const QPointF From = FState.Position;
      const QPointF To(Record.Int(1), Record.Int(0));
      QPainterPath Line(From);
      Line.lineTo(To);
      DrawShape(Line, false, [&] { FPainter.drawLine(From, To); });
      // The end of this line is where the next one starts. A record too short to draw leaves the
      // position where it was.
      FState.Position = To;
    }
    return true;
  case fnRectangle:
    if (Record.HasWords(4)) {
      const QRectF Box = RectFrom(Record, 0);
      QPainterPath Outline;
      Outline.addRect(Box);
      DrawShape(Outline, true, [&] { FPainter.drawRect(Box); });
    }
    return true;
  case fnEllipse:
    if (Record.HasWords(4)) {
      // Qt draws an ellipse it is given as such pixel by pixel along its
      // whole outline, however little of it the target shows: one mapped to
      // a hundred million pixels took seconds. As a path it costs what the
      // target shows.
      QPainterPath Outline;
      Outline.addEllipse(RectFrom(Record, 0));
      DrawShape(Outline, true, [&] { FPainter.drawPath(Outline); });
    }
    return true;
  case fnRoundRect:
    if (Record.HasWords(6)) {
      // The corner's height and width come before the box, so the rectangle starts at word 2. They
      // are full diameters: a corner 20 wide gives a radius of 10.
      const QRectF Box = RectFrom(Record, 2);
      const double xRadius = qAbs(Record.Int(1)) / 2.0;
      const double yRadius = qAbs(Record.Int(0)) / 2.0;
      QPainterPath Outline;
      Outline.addRoundedRect(Box, xRadius, yRadius);
      DrawShape(Outline, true, [&] { FPainter.drawRoundedRect(Box, xRadius, yRadius); });
    }
    return true;
  case fnArc:
  case fnPie:
  case fnChord:
    if (Record.HasWords(8))
      DrawArc(Record);
    return true;
  default:
    return false;
  }
}

void TWmfPlayback::DrawArc(const TWmfRecord& Record)
{
  const TArcKind Kind = Record.Function == fnPie     ? TArcKind::akPie
                        : Record.Function == fnChord ? TArcKind::akChord
                                                     : TArcKind::akArc;
  QPainterPath Path;
  // The box is in words 4 to 7. The two points before it are stored in reverse: words 3 and 2 are
  // the x and y of the first one passed, words 1 and 0 those of the second.
  AddArc(Path, Kind, RectFrom(Record, 4), QPointF(Record.Int(3), Record.Int(2)), QPointF(Record.Int(1), Record.Int(0)),
         false);
  DrawShape(Path, Kind != TArcKind::akArc, [&] { FPainter.drawPath(Path); });
}

bool TWmfPlayback::PlayPolygons(const TWmfRecord& Record)
{
  if (Record.Function != fnPolygon && Record.Function != fnPolyline && Record.Function != fnPolyPolygon)
    return false;
  if (!Record.HasWords(1))
    return true;
  // Each polygon's point count comes first (one count for the single kinds);
  // every count is checked against the words the record holds.
  const bool Many = Record.Function == fnPolyPolygon;
  const qsizetype PolygonCount = Many ? Record.Word(0) : 1;
  // Next is the word where the coordinates start. For two polygons of 3 and 4 points the counts
  // are in words 1 and 2, the first polygon takes words 3 to 8 and the second 9 to 16, so the
  // record needs 17 words.
  qsizetype Next = Many ? 1 + PolygonCount : 1;
  if (!Record.HasWords(Next))
    return true;
  QPainterPath Path;
  // All polygons of a record share one path, so the fill rule decides what happens where they
  // overlap, such as a hole cut by an inner polygon.
  Path.setFillRule(FState.FillRule);
  QPolygonF Line;
  for (qsizetype p = 0; p < PolygonCount; ++p) {
    const qsizetype Points = Many ? Record.Word(1 + p) : Record.Word(0);
    // One polygon running past the record drops the whole record: drawing happens only after the
    // loop, so those already read are not shown either.
    if (!Record.HasWords(Next + 2 * Points))
      return true;
    QPolygonF Polygon;
    Polygon.reserve(Points);
    // Points of a polygon are stored x first, unlike the single points of the other records.
    for (qsizetype i = 0; i < Points; ++i)
      Polygon << QPointF(Record.Int(Next + 2 * i), Record.Int(Next + 2 * i + 1));
    Next += 2 * Points;
    if (Record.Function == fnPolyline) {
      Line = Polygon;
    } else {
      Path.addPolygon(Polygon);
      Path.closeSubpath();
    }
  }
  if (Record.Function == fnPolyline) {
    QPainterPath Open;
    Open.addPolygon(Line);
    DrawShape(Open, false, [&] { FPainter.drawPolyline(Line); });
  } else {
    DrawShape(Path, true, [&] { FPainter.drawPath(Path); });
  }
  return true;
}

bool TWmfPlayback::PlayText(const TWmfRecord& Record)
{
  if (Record.Function == fnTextOut) {
    const qsizetype Length = Record.Word(0);
    // The text is padded to a whole word, and the position follows it. For 5 bytes the text fills
    // words 1 to 3, so Words is 4, y is word 4 and x is word 5.
    const qsizetype Words = 1 + (Length + 1) / 2;
    if (Record.HasWords(Words + 2))
      DrawText(QPointF(Record.Int(Words + 1), Record.Int(Words)), Record.BytesFrom(1, Length).toByteArray(), nullptr,
               0);
    return true;
  }
  if (Record.Function != fnExtTextOut)
    return false;
  if (!Record.HasWords(4))
    return true;
  const QPointF At(Record.Int(1), Record.Int(0));
  const qsizetype Length = Record.Word(2);
  const quint16 Options = Record.Word(3);
  qsizetype TextStart = 4;
  QRectF Box;
  // The box is in the record only when one of these options is set, and it moves the text from
  // word 4 to word 8. Its words run left, top, right, bottom, not in the order RectFrom reads.
  const bool HasBox = (Options & (TextOpaque | TextClipped)) != 0;
  if (HasBox) {
    if (!Record.HasWords(8))
      return true;
    Box = QRectF(QPointF(Record.Int(4), Record.Int(5)), QPointF(Record.Int(6), Record.Int(7))).normalized();
    TextStart = 8;
  }
  if (Record.HasWords(TextStart + (Length + 1) / 2))
    DrawText(At, Record.BytesFrom(TextStart, Length).toByteArray(), HasBox ? &Box : nullptr, Options);
  return true;
}

void TWmfPlayback::DrawText(QPointF At, const QByteArray& Bytes, const QRectF* Box, quint16 Options)
{
  // Text is laid out in target pixels, not under the logical mapping, so that the font can be made
  // at its real size and mirrored axes do not mirror the letters. Only the box is drawn through
  // UseMapping.
  const QTransform Map = Mapping();
  if (Box != nullptr && (Options & TextOpaque) != 0) {
    UseMapping();
    FPainter.fillRect(*Box, FState.BackColor);
  }
  // Holds the clip, transform, font and pen of this text alone; the matching restore follows the
  // drawing.
  FPainter.save();
  if (Box != nullptr && (Options & TextClipped) != 0) {
    UseMapping();
    FPainter.setClipRect(*Box, Qt::IntersectClip);
  }
  const bool UpdatesPosition = (FState.TextAlign & TextAlignUpdateCurrent) != 0;
  const QPointF Origin = Map.map(UpdatesPosition ? FState.Position : At);
  const int Height = FState.Font.Height != 0 ? FState.Font.Height : DefaultFontHeight;
  // Qt sizes a font by its em. At 2 target pixels a unit, a height of -12 gives an em of 24
  // pixels, while 12 is a cell height and gives about 20.9. The absolute value is needed because
  // m22 is negative where y grows upwards.
  const double Em = std::abs(Height * Map.m22()) / (Height > 0 ? CellToEm : 1.0);
  QString Text = TextOf(Bytes, FState.Font.CharSet);
  const TPlaybackFont Chosen = FFonts.Nearest(QtFontOf(FState.Font, qMin(Em, MaxTextPixels)), Text, FVisible);
  const QFont& Font = Chosen.Font;
  const QFontMetricsF Metrics(Font);
  // The width is in pixels of the chosen font, before Chosen.Scale; Local applies the scale when
  // drawing.
  const double Width = Metrics.horizontalAdvance(Text);
  double x = 0;
  if ((FState.TextAlign & TextAlignCentre) == TextAlignCentre)
    x = -Width / 2;
  else if ((FState.TextAlign & TextAlignRight) != 0)
    x = -Width;
  // Qt places text by its baseline. With top alignment the baseline therefore lies one ascent
  // below the given point, with bottom alignment one descent above it.
  double Baseline = Metrics.ascent();
  if ((FState.TextAlign & TextAlignBaseline) == TextAlignBaseline)
    Baseline = 0;
  else if ((FState.TextAlign & TextAlignBottom) != 0)
    Baseline = -Metrics.descent();
  // Qt applies these in reverse: the text is scaled, then turned about its reference point, then
  // moved to Origin. Escapement is in tenths of a degree counterclockwise and Qt turns clockwise,
  // so 900 becomes -90 and the text runs upwards.
  QTransform Local;
  Local.translate(Origin.x(), Origin.y());
  Local.rotate(-FState.Font.Escapement / 10.0);
  Local.scale(Chosen.Scale, Chosen.Scale);
  FVisible.Charge(Text.size(), Local.mapRect(QRectF(x, Baseline - Metrics.ascent(), Width, Metrics.height())));
  // The text is cut to the glyphs the budget affords, but Width was measured before. Alignment,
  // background and the later move of the position thus stay those of the whole text.
  Text.truncate(FVisible.AffordGlyphs(
      Text.size(), QSizeF(Metrics.averageCharWidth() * Chosen.Scale, Metrics.height() * Chosen.Scale)));
  FPainter.setTransform(Local * FBase);
  FPainter.setFont(Font);
  // Without a box, an opaque background covers just the text's own cell, and is filled under Local
  // so that it turns with the text.
  if (!FState.TransparentBack && Box == nullptr)
    FPainter.fillRect(QRectF(x, Baseline - Metrics.ascent(), Width, Metrics.height()), FState.BackColor);
  FPainter.setPen(FState.TextColor);
  FPainter.drawText(QPointF(x, Baseline), Text);
  FPainter.restore();
  // The advance is turned back from target pixels into logical units: 50 pixels at 2 a unit move
  // the position by 25. A mapping that flattens x has no such value and leaves it alone.
  if (UpdatesPosition && Map.m11() != 0)
    FState.Position.rx() += Width * Chosen.Scale / Map.m11();
}

bool TWmfPlayback::PlayBitmap(const TWmfRecord& Record)
{
  switch (Record.Function) {
  case fnStretchDib:
    // The fields run backwards, from the raster operation in words 0 and 1 to the destination's x
    // just before the bitmap. The word count checked is also the word at which the bitmap starts.
    if (Record.HasWords(11))
      DrawBitmap(Record.BytesFrom(11, Record.Params.size()),
                 QRectF(Record.Int(10), Record.Int(9), Record.Int(8), Record.Int(7)),
                 QRect(Record.Int(6), Record.Int(5), Record.Int(4), Record.Int(3)), true, Record.DoubleWord(0));
    return true;
  case fnDibStretchBlt:
    if (WithoutBitmap(Record))
      FillBlockOf(Record, QRectF(Record.Int(10), Record.Int(9), Record.Int(8), Record.Int(7)));
    else if (Record.HasWords(10))
      DrawBitmap(Record.BytesFrom(10, Record.Params.size()),
                 QRectF(Record.Int(9), Record.Int(8), Record.Int(7), Record.Int(6)),
                 QRect(Record.Int(5), Record.Int(4), Record.Int(3), Record.Int(2)), false, Record.DoubleWord(0));
    return true;
  case fnDibBitBlt:
    // This transfer does not stretch: the record has one width and height, used for both the
    // source and the destination.
    if (WithoutBitmap(Record))
      FillBlockOf(Record, QRectF(Record.Int(8), Record.Int(7), Record.Int(6), Record.Int(5)));
    else if (Record.HasWords(8))
      DrawBitmap(Record.BytesFrom(8, Record.Params.size()),
                 QRectF(Record.Int(7), Record.Int(6), Record.Int(5), Record.Int(4)),
                 QRect(Record.Int(3), Record.Int(2), Record.Int(5), Record.Int(4)), false, Record.DoubleWord(0));
    return true;
  case fnPatBlt:
    if (Record.HasWords(6))
      FillBlockOf(Record, QRectF(Record.Int(5), Record.Int(4), Record.Int(3), Record.Int(2)));
    return true;
  case fnSetDibToDevice:
    // This record carries no raster operation, so 0 is passed for it. As with fnDibBitBlt, one
    // size serves source and destination.
    if (Record.HasWords(9))
      DrawBitmap(Record.BytesFrom(9, Record.Params.size()),
                 QRectF(Record.Int(8), Record.Int(7), Record.Int(6), Record.Int(5)),
                 QRect(Record.Int(4), Record.Int(3), Record.Int(6), Record.Int(5)), true, 0);
    return true;
  default:
    return false;
  }
}

// The place of a block transfer without a source, painted as its raster
// operation (the first two words) says.
void TWmfPlayback::FillBlockOf(const TWmfRecord& Record, const QRectF& Place)
{
  // The charge is in target coordinates, so the place goes through Mapping alone, without FBase.
  FVisible.Charge(1, Mapping().mapRect(Place));
  UseMapping();
  // A pattern without colours of its own takes the text and background colours in force now, not
  // those at the time it was selected.
  FillBlock(FPainter, Place, FState.Brush.In(FState.TextColor, FState.BackColor), Record.DoubleWord(0));
}

void TWmfPlayback::DrawBitmap(QByteArrayView Dib, const QRectF& Dest, QRect Source, bool BottomUpSource,
                              quint32 RasterOp)
{
  const QImage Image = DecodeDeviceIndependentBitmap(Dib, MaxPicturePixels);
  const TBitmapTransfer Transfer{Dest, Source, BottomUpSource, RasterOp};
  // The weight depends on the decoded image as well as the transfer, so decoding has to come
  // before the charge.
  FVisible.Charge(1, Mapping().mapRect(Dest), TransferWeight(Image, Transfer));
  // DrawMetafileBitmap is given the mapping as an argument, so the painter carries only FBase
  // here; with UseMapping the mapping would count twice.
  FPainter.setTransform(FBase);
  DrawMetafileBitmap(FPainter, Mapping(), FTarget, Image, Transfer);
}

// Qt's clip only narrows: the excluded rectangle is cut out of the whole
// target, which is then intersected with the clip. The whole target and the
// rectangle filled odd-even leave the rectangle out of the target; what of
// the rectangle lies outside the target the clip never held. No boolean
// operation of Qt's is needed, which costs a file of many exclusions dear.
void TWmfPlayback::ExcludeClipRect(const QRectF& Excluded)
{
  bool Invertible = false;
  // The clip path is in logical units, so the target is mapped back into them to join the excluded
  // rectangle. A mapping without an inverse gives no such rectangle, and the clip is left
  // unchanged.
  const QTransform Back = Mapping().inverted(&Invertible);
  if (!Invertible)
    return;
  QPainterPath Clip;
  Clip.setFillRule(Qt::OddEvenFill);
  Clip.addRect(Back.mapRect(FTarget));
  Clip.addRect(Excluded);
  FVisible.ChargeClip(Mapping(), Clip);
  UseMapping();
  FPainter.setClipPath(Clip, Qt::IntersectClip);
}

void TWmfPlayback::SaveState()
{
  if (FSaved.size() >= MaxSavedStates)
    return;
  // The state and the painter are saved as a pair or not at all; RestoreState and the destructor
  // count on one painter save for each entry.
  FSaved.push_back(FState);
  FPainter.save();
}

// A negative number counts back from the latest save; a positive one names a
// save by its depth, the first being 1.
void TWmfPlayback::RestoreState(int Which)
{
  const qsizetype Depth = qsizetype(FSaved.size());
  // Keep is the index in FSaved of the state to bring back. With three saves, -1 gives 2, the
  // latest, and 1 gives 0, the first. Which of 0 gives -1 and is ignored, as is a number beyond
  // the saves there are.
  const qsizetype Keep = Which < 0 ? Depth + Which : qsizetype(Which) - 1;
  if (Keep < 0 || Keep >= Depth)
    return;
  // Later saves are dropped one at a time, each with its painter restore. The wanted state is then
  // taken off too, so a restored save cannot be used again.
  while (qsizetype(FSaved.size()) > Keep + 1) {
    FSaved.pop_back();
    FPainter.restore();
  }
  FState = FSaved.back();
  FSaved.pop_back();
  FPainter.restore();
}

void TWmfPlayback::SelectObject(quint16 Index)
{
  // An index that finds no object leaves the current tools as they are.
  if (const TWmfObject* Object = FObjects.Find(Index))
    TakeObject(*Object, FState.Pen, FState.Brush, FState.Font);
}

// A logical x lands at the target's left edge, plus any viewport shift, plus (x - window origin) *
// sx. With a target 200 wide at 0, a first viewport extent of 100 and a window of 1000 starting at
// 500, sx is 100 / 1000 * 2 = 0.2 and tx is -100: logical 500 lands at 0 and 1500 at 200.
QTransform TWmfPlayback::Mapping() const
{
  const QPointF& Wo = FState.WindowOrg;
  const QPointF& Vo = FState.ViewportOrg;
  QPointF We = FState.WindowExt;
  QPointF Ve = FState.ViewportExt;
  const int PerInch = FixedModeUnitsPerInch(FState.MapMode);
  if (PerInch > 0) {
    // The extents do not count in a fixed mode: the frame, in the mode's
    // units, is the window, and y grows upwards.
    const double Scale = FFrame.UnitsPerInch > 0 ? double(PerInch) / FFrame.UnitsPerInch : 1.0;
    // With 500 frame units an inch and a mode of 1000, a frame 1000 wide becomes a window of 2000.
    // Taking the first viewport extent for Ve cancels it out of the scale, so the frame fills the
    // target.
    We = QPointF(std::abs(FFrame.Area.width()) * Scale, -std::abs(FFrame.Area.height()) * Scale);
    Ve = FFirstViewportExt;
  }
  const double TargetPerViewportX = FTarget.width() / FFirstViewportExt.x();
  const double TargetPerViewportY = FTarget.height() / FFirstViewportExt.y();
  // Logical units to target pixels; an isotropic mapping keeps them square
  // there, at the smaller scale.
  double sx = Ve.x() / We.x() * TargetPerViewportX;
  double sy = Ve.y() / We.y() * TargetPerViewportY;
  if (FState.MapMode == MapIsotropic) {
    // The smaller scale keeps the drawing inside on both axes, and copying the signs keeps a
    // mirrored axis mirrored: 0.5 and -0.2 become 0.2 and -0.2.
    const double Scale = qMin(std::abs(sx), std::abs(sy));
    sx = std::copysign(Scale, sx);
    sy = std::copysign(Scale, sy);
  }
  // A viewport origin moves the drawing only in the viewport's own units,
  // which are known once an extent gives them.
  const QPointF Shift = FViewportExtSet ? Vo - FFirstViewportOrg : QPointF();
  const double tx = FTarget.x() + Shift.x() * TargetPerViewportX - Wo.x() * sx;
  const double ty = FTarget.y() + Shift.y() * TargetPerViewportY - Wo.y() * sy;
  return QTransform(sx, 0, 0, sy, tx, ty);
}

void TWmfPlayback::UseMapping()
{
  // Logical units go through Mapping first and FBase second. Call this before any drawing or
  // clipping in logical units, as text and bitmaps set transforms of their own.
  FPainter.setTransform(Mapping() * FBase);
}

void TWmfPlayback::DrawShape(const QPainterPath& Shape, bool Filled, const std::function<void()>& AsItWas)
{
  // The tools must be set before DrawCut, which reads the painter's pen and brush and may simplify
  // them. Smoothing is given back when this returns; pen and brush need no such care, as each
  // shape sets them afresh.
  UseShapeTools(Filled);
  const TSmoothingKept Smoothing(FPainter);
  if (!FVisible.DrawCut(FPainter, Mapping(), Shape, Filled))
    AsItWas();
}

void TWmfPlayback::UseShapeTools(bool Filled)
{
  UseMapping();
  FPainter.setPen(FState.Pen);
  // The brush is resolved for each shape, so a change of text or background colour shows in a
  // pattern brush that was selected earlier. Open shapes get no brush.
  FPainter.setBrush(Filled ? FState.Brush.In(FState.TextColor, FState.BackColor) : QBrush(Qt::NoBrush));
  FPainter.setBackgroundMode(FState.TransparentBack ? Qt::TransparentMode : Qt::OpaqueMode);
  FPainter.setBackground(FState.BackColor);
}

// Four words: bottom, right, top, left, the order GDI stores a rectangle's
// coordinates in.
QRectF TWmfPlayback::RectFrom(const TWmfRecord& Record, int FirstWord) const
{
  // Normalizing lets a file give the corners in either order, and callers then rely on a width and
  // height that are not negative.
  return QRectF(QPointF(Record.Int(FirstWord + 3), Record.Int(FirstWord + 2)),
                QPointF(Record.Int(FirstWord + 1), Record.Int(FirstWord)))
      .normalized();
}
