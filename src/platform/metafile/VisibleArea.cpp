#include "platform/metafile/VisibleArea.h"

#include "platform/metafile/PlaybackBudget.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A curve is halved at most this often while it crosses the window's edge;
// by then its pieces lie far inside the margin.
constexpr int MaxHalvings = 48;
// Antialiasing reaches this far past a shape's edge, in the target's units.
constexpr double Smear = 2;
// The rasteriser's work for each row an edge crosses, against a pixel filled.
constexpr double RasterWeight = 4;
// What Qt's dasher makes of each dash: a figure of its own, outlined with its
// caps and filled, against a pixel filled; and its walk along the line, for
// each pixel of its length, which costs it far more than filling the pixels
// the pen covers there.
constexpr double WorkPerDash = 64;
constexpr double DashWorkPerPixel = 200;
// The rasteriser fills an outline in bands of about this many pixels of its
// edges, walking all of the outline's pieces for each band: the dashes of
// one long stroke cost it their number times its length.
constexpr double EdgePixelsPerBand = 256;
// Qt makes a new clip row by row over the whole target, at about the cost of
// filling this share of it.
constexpr double ClipShareOfTarget = 0.125;
// A clip's spans are made unsmoothed, at about half what filling its outline
// costs the rasteriser.
constexpr double ClipRasterShare = 0.5;
// Smoothing clips may cost this many times the work of covering the
// picture, and at least the other, about what smoothing one outline of a
// few hundred points across a picture of a million pixels costs.
constexpr double ClipSmoothingShares = 256;
constexpr double LeastClipSmoothingWork = 1 << 29;
// A recording is drawn again by a window's worker at up to a page's size,
// this many pixels square, where smoothing a clip costs more for every row
// it grows by.
constexpr double PageSidePixels = 3000;
// A glyph's outline, looked up and placed, against a pixel filled.
constexpr double WorkPerGlyph = 32;
// The smoothing rasteriser keeps a cell for each pixel an edge passes
// through, and its pool of cells holds a few rows of a busy outline: past
// about this many cells a row it works in ever thinner bands and walks the
// whole outline for each. Its cost then grows with the square of the cells,
// far faster than the scanlines of the plain rasteriser.
constexpr double CellsPerRowInOnePass = 16;
constexpr double WorkPerSmoothedCell = 340;

// A point in logical units and where the target shows it.
struct TVertex {
  QPointF At;
  QPointF Seen;
};

// The edge into a vertex: a line, or a cubic curve through two controls
// (logical units).
struct TEdge {
  TVertex To;
  bool Curve = false;
  QPointF C1;
  QPointF C2;
};

TEdge LineTo(const TVertex& To)
{
  TEdge Edge;
  Edge.To = To;
  return Edge;
}

// A subpath: where it starts and the edges from there.
struct TFigure {
  TVertex Start;
  std::vector<TEdge> Edges;
};

// A run of an outline within the window, and how far along its figure it
// starts (in the pen's dash units).
struct TRun {
  QPainterPath Path;
  double Before = 0;
};

TVertex Between(const TVertex& a, const TVertex& b, double t)
{
  return {a.At + (b.At - a.At) * t, a.Seen + (b.Seen - a.Seen) * t};
}

// Rectangles that touch, lines and points included (QRectF counts an empty
// rectangle as touching nothing).
bool Overlap(const QRectF& a, const QRectF& b)
{
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool Holds(const QRectF& Outer, const QRectF& Inner)
{
  return Outer.left() <= Inner.left() && Inner.right() <= Outer.right() && Outer.top() <= Inner.top() &&
         Inner.bottom() <= Outer.bottom();
}

double AreaOf(const QRectF& Rect)
{
  return Rect.isValid() ? Rect.width() * Rect.height() : 0;
}

QRectF Grown(const QRectF& Rect, double By)
{
  return Rect.adjusted(-By, -By, By, By);
}

// The largest length one logical unit can have after Map.
double Stretch(const QTransform& Map)
{
  return std::sqrt(Map.m11() * Map.m11() + Map.m12() * Map.m12() + Map.m21() * Map.m21() + Map.m22() * Map.m22());
}

// The part of the line from a to b inside Window, as parameters along it.
std::optional<std::pair<double, double>> InsidePart(QPointF a, QPointF b, const QRectF& Window)
{
  double t0 = 0;
  double t1 = 1;
  const QPointF d = b - a;
  const auto Keep = [&](double p, double q) {
    // p * t <= q keeps the line inside one edge.
    if (p == 0)
      return q >= 0;
    const double t = q / p;
    if (p < 0)
      t0 = qMax(t0, t);
    else
      t1 = qMin(t1, t);
    return t0 <= t1;
  };
  if (Keep(-d.x(), a.x() - Window.left()) && Keep(d.x(), Window.right() - a.x()) &&
      Keep(-d.y(), a.y() - Window.top()) && Keep(d.y(), Window.bottom() - a.y()))
    return std::make_pair(t0, t1);
  return std::nullopt;
}

// Cuts one shape's figures down to a window: curves are split until each
// piece lies inside the window or away from Inner, where only the winding
// it adds matters and its chord adds the same.
class TCutter {
public:
  TCutter(const QTransform& Map, const QRectF& Inner, const QRectF& Window) : FMap(Map), FInner(Inner), FWindow(Window)
  {
  }

  std::vector<TFigure> FiguresOf(const QPainterPath& Shape) const
  {
    std::vector<TFigure> Figures;
    for (int i = 0; i < Shape.elementCount(); ++i) {
      const QPainterPath::Element& e = Shape.elementAt(i);
      if (e.isMoveTo() || Figures.empty()) {
        Figures.push_back({VertexOf(e), {}});
        if (e.isMoveTo())
          continue;
      }
      TFigure& Figure = Figures.back();
      const TVertex From = Figure.Edges.empty() ? Figure.Start : Figure.Edges.back().To;
      if (e.isCurveTo() && i + 2 < Shape.elementCount()) {
        AddCurve(Figure.Edges, From, e, Shape.elementAt(i + 1), VertexOf(Shape.elementAt(i + 2)), 0);
        i += 2;
      } else {
        Figure.Edges.push_back(LineTo(VertexOf(e)));
      }
    }
    return Figures;
  }

  // A closed figure cut to the window, winding alike everywhere inside it.
  QPainterPath Filled(const TFigure& Figure) const
  {
    std::vector<TEdge> Ring = Figure.Edges;
    const TVertex& Last = Ring.empty() ? Figure.Start : Ring.back().To;
    if (Last.At != Figure.Start.At || Ring.empty())
      Ring.push_back(LineTo(Figure.Start));
    for (int Side = 0; Side < 4 && !Ring.empty(); ++Side)
      Ring = ClippedToSide(Ring, Side);
    QPainterPath Path;
    if (Ring.empty())
      return Path;
    Path.moveTo(Ring.back().To.At);
    for (const TEdge& Edge : Ring)
      Edge.Curve ? Path.cubicTo(Edge.C1, Edge.C2, Edge.To.At) : Path.lineTo(Edge.To.At);
    Path.closeSubpath();
    return Path;
  }

  bool Inside(const TFigure& Figure) const
  {
    if (!FWindow.contains(Figure.Start.Seen))
      return false;
    for (const TEdge& Edge : Figure.Edges)
      if (!FWindow.contains(Edge.To.Seen))
        return false;
    return true;
  }

  // The figure's outline as runs within the window. Length measures an
  // edge in the pen's dash units; a closed figure whose pattern need not
  // start at its first point is walked from a point outside, so that no run
  // breaks where it closes.
  std::vector<TRun> Runs(const TFigure& Figure, bool Dashed,
                         const std::function<double(QPointF, QPointF)>& Length) const
  {
    TVertex Start = Figure.Start;
    std::vector<TEdge> Edges = Figure.Edges;
    const bool Closed = !Edges.empty() && Edges.back().To.At == Start.At;
    if (Closed && !Dashed)
      WalkFromOutside(Start, Edges);
    std::vector<TRun> Result;
    bool Open = false;
    double Along = 0;
    TVertex From = Start;
    const auto Begin = [&](const TVertex& At, double Before) {
      Result.push_back({QPainterPath(At.At), Before});
      Open = true;
    };
    for (const TEdge& Edge : Edges) {
      const double Span = Length(From.At, Edge.To.At);
      if (Edge.Curve) {
        if (!Open)
          Begin(From, Along);
        Result.back().Path.cubicTo(Edge.C1, Edge.C2, Edge.To.At);
      } else if (const auto Part = InsidePart(From.Seen, Edge.To.Seen, FWindow)) {
        if (Part->first > 0 || !Open)
          Begin(Between(From, Edge.To, Part->first), Along + Part->first * Span);
        Result.back().Path.lineTo(Part->second < 1 ? Between(From, Edge.To, Part->second).At : Edge.To.At);
        Open = Part->second >= 1;
      } else {
        Open = false;
      }
      Along += Span;
      From = Edge.To;
    }
    return Result;
  }

private:
  TVertex VertexOf(QPointF At) const { return {At, FMap.map(At)}; }

  void AddCurve(std::vector<TEdge>& Edges, const TVertex& From, QPointF C1, QPointF C2, const TVertex& To,
                int Halvings) const
  {
    const QPointF s1 = FMap.map(C1);
    const QPointF s2 = FMap.map(C2);
    const QRectF Hull = QRectF(From.Seen, To.Seen).normalized().united(QRectF(s1, s2).normalized());
    if (!Overlap(Hull, FInner) || Halvings >= MaxHalvings) {
      Edges.push_back(LineTo(To));
    } else if (Holds(FWindow, Hull)) {
      Edges.push_back({To, true, C1, C2});
    } else {
      const QPointF ab = (From.At + C1) / 2;
      const QPointF bc = (C1 + C2) / 2;
      const QPointF cd = (C2 + To.At) / 2;
      const QPointF abc = (ab + bc) / 2;
      const QPointF bcd = (bc + cd) / 2;
      const TVertex Middle = VertexOf((abc + bcd) / 2);
      AddCurve(Edges, From, ab, abc, Middle, Halvings + 1);
      AddCurve(Edges, Middle, bcd, cd, To, Halvings + 1);
    }
  }

  // Sides 0 to 3: left, right, top, bottom of the window.
  bool OnSide(QPointF p, int Side) const
  {
    switch (Side) {
    case 0:
      return p.x() >= FWindow.left();
    case 1:
      return p.x() <= FWindow.right();
    case 2:
      return p.y() >= FWindow.top();
    default:
      return p.y() <= FWindow.bottom();
    }
  }

  TVertex Crossing(const TVertex& a, const TVertex& b, int Side) const
  {
    const double Edge = Side == 0   ? FWindow.left()
                        : Side == 1 ? FWindow.right()
                        : Side == 2 ? FWindow.top()
                                    : FWindow.bottom();
    const bool AlongX = Side < 2;
    const double From = AlongX ? a.Seen.x() : a.Seen.y();
    const double To = AlongX ? b.Seen.x() : b.Seen.y();
    return Between(a, b, (Edge - From) / (To - From));
  }

  // One step of cutting a ring to a convex window, one side at a time; the
  // parts outside give way to the side's edge, which winds no point inside.
  std::vector<TEdge> ClippedToSide(const std::vector<TEdge>& Ring, int Side) const
  {
    std::vector<TEdge> Out;
    Out.reserve(Ring.size() + 4);
    for (std::size_t i = 0; i < Ring.size(); ++i) {
      const TEdge& Edge = Ring[i];
      const TVertex& From = Ring[(i + Ring.size() - 1) % Ring.size()].To;
      if (Edge.Curve) {
        Out.push_back(Edge);
        continue;
      }
      const bool FromIn = OnSide(From.Seen, Side);
      const bool ToIn = OnSide(Edge.To.Seen, Side);
      if (FromIn != ToIn)
        Out.push_back(LineTo(Crossing(From, Edge.To, Side)));
      if (ToIn)
        Out.push_back(LineTo(Edge.To));
    }
    return Out;
  }

  // Starts a closed figure at a point of its outline outside the window.
  void WalkFromOutside(TVertex& Start, std::vector<TEdge>& Edges) const
  {
    TVertex From = Start;
    for (std::size_t k = 0; k < Edges.size(); ++k) {
      const TEdge Edge = Edges[k];
      const auto Part =
          Edge.Curve ? std::make_optional(std::make_pair(0.0, 1.0)) : InsidePart(From.Seen, Edge.To.Seen, FWindow);
      if (!Part || Part->first > 0 || Part->second < 1) {
        const double u = !Part ? 0.5 : Part->first > 0 ? Part->first / 2 : (Part->second + 1) / 2;
        const TVertex Split = Between(From, Edge.To, u);
        std::vector<TEdge> Walk;
        Walk.push_back(LineTo(Edge.To));
        Walk.insert(Walk.end(), Edges.begin() + std::ptrdiff_t(k) + 1, Edges.end());
        Walk.insert(Walk.end(), Edges.begin(), Edges.begin() + std::ptrdiff_t(k));
        Walk.push_back(LineTo(Split));
        Start = Split;
        Edges = std::move(Walk);
        return;
      }
      From = Edge.To;
    }
  }

  QTransform FMap;
  QRectF FInner;
  QRectF FWindow;
};

// Where a shape's edges lie within a window of the target: how long they
// are there, in the target's units and in the shape's own (where a pen's
// dashes are measured), how many rows of pixels they cross, and how many
// reach it.
struct TCrossing {
  double Length = 0;
  double LogicalLength = 0;
  double Rows = 0;
  // The pixels the edges pass through, counted along both axes.
  double Cells = 0;
  qint64 Edges = 0;
};

TCrossing CrossingOf(const QPainterPath& Shape, const QTransform& Map, const QRectF& Window)
{
  TCrossing Result;
  QPointF Last;
  QPointF LastLogical;
  for (int i = 0; i < Shape.elementCount(); ++i) {
    const QPointF Logical = Shape.elementAt(i);
    const QPointF At = Map.map(Logical);
    if (!Shape.elementAt(i).isMoveTo())
      if (const auto Part = InsidePart(Last, At, Window)) {
        const double Share = Part->second - Part->first;
        const QPointF Inside = (At - Last) * Share;
        const QPointF InsideLogical = (Logical - LastLogical) * Share;
        Result.Length += std::hypot(Inside.x(), Inside.y());
        Result.LogicalLength += std::hypot(InsideLogical.x(), InsideLogical.y());
        Result.Rows += std::abs(Inside.y()) + 1;
        Result.Cells += std::abs(Inside.x()) + std::abs(Inside.y()) + 1;
        ++Result.Edges;
      }
    Last = At;
    LastLogical = Logical;
  }
  return Result;
}

// What filling an outline costs the rasteriser beyond the pixels it covers:
// each row crossed by an edge, and in a row crossed by many edges each
// crossing is sorted among the others, so that an outline passing over the
// same rows again and again costs the square of its passes.
double RasterWork(double RowsCrossed, double Height)
{
  return RasterWeight * RowsCrossed * qMax(1.0, RowsCrossed / qMax(1.0, Height));
}

// What smoothing the edges of an outline adds, for edges passing through
// Cells pixels over Height rows.
double SmoothingWork(double Cells, double Height)
{
  return WorkPerSmoothedCell * Cells * qMax(1.0, Cells / qMax(1.0, Height) / CellsPerRowInOnePass);
}

// The length of one repeat of a pen's dash pattern, in pen widths, and how
// many dashes it holds.
std::pair<double, double> DashRepeatOf(const QPen& Pen)
{
  double Length = 0;
  const QList<qreal> Pattern = Pen.dashPattern();
  for (const qreal Part : Pattern)
    Length += qMax(0.0, Part);
  return {Length, qMax(1.0, Pattern.size() / 2.0)};
}

} // namespace

bool IsRecording(const QPainter& Painter)
{
  return Painter.device() != nullptr && Painter.device()->devType() == QInternal::Picture;
}

TSmoothingKept::TSmoothingKept(QPainter& Painter)
    : FPainter(Painter), FSmooth(Painter.testRenderHint(QPainter::Antialiasing))
{
}

TSmoothingKept::~TSmoothingKept()
{
  FPainter.setRenderHint(QPainter::Antialiasing, FSmooth);
}

TVisibleArea::TVisibleArea(const QRectF& Target, TPlaybackBudget& Budget, bool Recorded)
    : FTarget(Target), FBudget(Budget), FRecorded(Recorded),
      FClipSmoothingLeft(qMax(LeastClipSmoothingWork, Budget.WorkOfShare(ClipSmoothingShares)))
{
}

void TVisibleArea::Charge(qint64 Elements, const QRectF& Block, double Weight)
{
  const double TargetArea = AreaOf(FTarget);
  FBudget.Charge(Elements,
                 Weight * (TargetArea > 0 ? AreaOf(Block.normalized().intersected(FTarget)) / TargetArea : 0));
}

bool TVisibleArea::Pay(qint64 Elements, const QRectF& Block, double Weight)
{
  const double TargetArea = AreaOf(FTarget);
  const double Share = TargetArea > 0 ? AreaOf(Block.normalized().intersected(FTarget)) / TargetArea : 0;
  const TDrawingWork Work{double(Elements), Weight * FBudget.WorkOfShare(Share)};
  if (!FBudget.Affords(Work))
    return false;
  FBudget.Charge(Work);
  return true;
}

qsizetype TVisibleArea::AffordGlyphs(qsizetype Count, QSizeF Glyph)
{
  const double TargetArea = AreaOf(FTarget);
  const double Share = TargetArea > 0 ? qMin(std::abs(Glyph.width()), FTarget.width()) *
                                            qMin(std::abs(Glyph.height()), FTarget.height()) / TargetArea
                                      : 0;
  const TDrawingWork Work{WorkPerGlyph, FBudget.WorkOfShare(Share)};
  const qsizetype Affordable = qsizetype(FBudget.AffordableCount(Count, Work));
  FBudget.Charge(Work * double(Affordable));
  return Affordable;
}

void TVisibleArea::ChargeClip(const QTransform& Map, const QPainterPath& Clip)
{
  const double TargetArea = AreaOf(FTarget);
  if (TargetArea <= 0)
    return;
  const double PicturePerTarget = std::sqrt(FBudget.WorkOfShare(1) / TargetArea);
  const TCrossing Crossing = CrossingOf(Clip, Map, FTarget);
  FBudget.Charge(
      {double(Clip.elementCount()) + RasterWork(Crossing.Rows, FTarget.height()) * ClipRasterShare * PicturePerTarget,
       FBudget.WorkOfShare(ClipShareOfTarget)});
}

bool TVisibleArea::PayClipSmoothing(const QTransform& Map, const QList<QPainterPath>& Clips)
{
  const double TargetArea = AreaOf(FTarget);
  if (TargetArea <= 0)
    return true;
  const double SmoothedPixels =
      FRecorded ? qMax(FBudget.WorkOfShare(1), PageSidePixels * PageSidePixels) : FBudget.WorkOfShare(1);
  const double SmoothedPerTarget = std::sqrt(SmoothedPixels / TargetArea);
  double Work = 0;
  for (const QPainterPath& Clip : Clips)
    Work += SmoothingWork(CrossingOf(Clip, Map, FTarget).Cells, FTarget.height()) * SmoothedPerTarget;
  if (Work > FClipSmoothingLeft)
    return false;
  FClipSmoothingLeft -= Work;
  return true;
}

// The tools a shape is drawn with, made simpler where the whole drawing
// would cost more than the budget has left: a dashed pen draws solid, then
// the outline or the fill is left out, last the whole shape. The budget is
// charged with what is drawn, before it is; false when nothing is.
bool TVisibleArea::AffordTools(QPainter& Painter, const QTransform& Map, const QPainterPath& Shape, bool Filled)
{
  const QPen Pen = Painter.pen();
  const bool Stroked = Pen.style() != Qt::NoPen;
  const double PenSeen = Stroked && !Pen.isCosmetic() ? Pen.widthF() * Stretch(Map) : 0;
  const double Reach = Stroked ? PenSeen * qMax(1.0, Pen.miterLimit()) + Smear : 0;
  const double TargetArea = AreaOf(FTarget);
  if (TargetArea <= 0) {
    FBudget.Charge(Shape.elementCount(), 0);
    return true;
  }
  // Lengths in the target's pixels, and areas, measured on the picture.
  const double PicturePerTarget = std::sqrt(FBudget.WorkOfShare(1) / TargetArea);
  const double AreaScale = PicturePerTarget * PicturePerTarget;
  const QRectF Reached = Grown(Map.mapRect(Shape.controlPointRect()), Reach).intersected(FTarget);
  const double Height = Reached.isValid() ? Reached.height() : 0;
  const TCrossing Crossing = CrossingOf(Shape, Map, Grown(FTarget, Reach));
  const double Elements = Shape.elementCount();

  // The pixels covered grow with the square of the size a recording is
  // drawn at, the rows and cells of outlines and the dashes with it.
  const TDrawingWork FillWork =
      Filled ? TDrawingWork{RasterWork(Crossing.Rows, Height) * PicturePerTarget, AreaOf(Reached) * AreaScale}
             : TDrawingWork{};
  const bool Smooth = Painter.testRenderHint(QPainter::Antialiasing);
  double SmoothWork = Smooth && Filled ? SmoothingWork(Crossing.Cells, Height) * PicturePerTarget : 0;
  TDrawingWork StrokeWork;
  double DashWork = 0;
  const bool Hairline = PenSeen <= 1;
  if (Stroked && Hairline) {
    // Drawn pixel by pixel along the line, its dashes with it.
    StrokeWork = {Crossing.Length * PicturePerTarget, 0};
  } else if (Stroked) {
    // The outline's two sides cross the rows the path does, its ends and
    // joins the pen's width.
    const double OutlineRows = 2 * Crossing.Rows + double(Crossing.Edges) * qMin(PenSeen, Height);
    // Each edge covers at most the whole target, however wide the pen.
    const double Covered = qMin(Crossing.Length * PenSeen, double(Crossing.Edges) * TargetArea);
    StrokeWork = {RasterWork(OutlineRows, Height) * PicturePerTarget, Covered * AreaScale};
    const double OutlineCells = 2 * Crossing.Cells + double(Crossing.Edges) * 2 * PenSeen;
    SmoothWork += Smooth ? SmoothingWork(OutlineCells, Height) * PicturePerTarget : 0;
    const auto [Repeat, DashesInRepeat] = DashRepeatOf(Pen);
    if (Pen.style() != Qt::SolidLine && Repeat > 0) {
      // The pattern repeats along the shape in its own units, however the
      // mapping stretches them: a pen thin across the line may be wide along it.
      const double Dashes = Crossing.LogicalLength / (Repeat * Pen.widthF()) * DashesInRepeat;
      const double EdgePixels = (2 * Crossing.Length + Dashes * 2 * PenSeen) * PicturePerTarget;
      DashWork = Crossing.Length * PicturePerTarget * DashWorkPerPixel +
                 Dashes * WorkPerDash * qMax(1.0, EdgePixels / EdgePixelsPerBand);
    }
  }

  const TDrawingWork Walked{Elements, 0};
  const TDrawingWork Dashed{DashWork, 0};
  if (FBudget.Affords(Walked + FillWork + StrokeWork + Dashed + TDrawingWork{SmoothWork, 0})) {
    FBudget.Charge(Walked + FillWork + StrokeWork + Dashed + TDrawingWork{SmoothWork, 0});
    return true;
  }
  if (SmoothWork > 0) {
    // Unsmoothed, the same outline costs its scanlines only.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    if (FBudget.Affords(Walked + FillWork + StrokeWork + Dashed)) {
      FBudget.Charge(Walked + FillWork + StrokeWork + Dashed);
      return true;
    }
  }
  if (DashWork > 0 && FBudget.Affords(Walked + FillWork + StrokeWork)) {
    QPen Solid = Pen;
    Solid.setStyle(Qt::SolidLine);
    Painter.setPen(Solid);
    FBudget.Charge(Walked + FillWork + StrokeWork);
    return true;
  }
  FBudget.Charge(Walked);
  const bool FillOnly = Filled && FBudget.Affords(FillWork);
  const bool StrokeOnly = !FillOnly && Stroked && FBudget.Affords(StrokeWork) && DashWork == 0;
  if (FillOnly) {
    Painter.setPen(Qt::NoPen);
    FBudget.Charge(FillWork);
  } else if (StrokeOnly) {
    Painter.setBrush(Qt::NoBrush);
    FBudget.Charge(StrokeWork);
  }
  return FillOnly || StrokeOnly;
}

bool TVisibleArea::DrawCut(QPainter& Painter, const QTransform& Map, const QPainterPath& Shape, bool Filled)
{
  Filled = Filled && Painter.brush().style() != Qt::NoBrush;
  if (!AffordTools(Painter, Map, Shape, Filled))
    return true;
  const QPen Pen = Painter.pen();
  const bool Stroked = Pen.style() != Qt::NoPen;
  Filled = Filled && Painter.brush().style() != Qt::NoBrush;
  const double PenSeen = Stroked && !Pen.isCosmetic() ? Pen.widthF() * Stretch(Map) : 0;
  const double Reach = Stroked ? PenSeen * qMax(1.0, Pen.miterLimit()) + Smear : 0;
  const double Side = qMax(FTarget.width(), FTarget.height());
  // The margin keeps the cut's own edges and ends well outside the target,
  // also where the picture is later drawn far smaller than the target.
  const double Margin = Side / 2 + Smear;
  const bool Wide = PenSeen > 2 * Side;
  const QRectF Bounds = Map.mapRect(Shape.controlPointRect());
  const QRectF Window = Grown(FTarget, Reach + Margin);

  if (!Wide && Holds(Window, Bounds))
    return false;
  if (!Map.isInvertible())
    return false;

  const QBrush Brush = Painter.brush();
  if (Filled) {
    const TCutter Cutter(Map, Grown(FTarget, Smear), Grown(FTarget, Margin));
    QPainterPath Fill;
    Fill.setFillRule(Shape.fillRule());
    for (const TFigure& Figure : Cutter.FiguresOf(Shape))
      Fill.addPath(Cutter.Filled(Figure));
    Painter.setPen(Qt::NoPen);
    Painter.drawPath(Fill);
    Painter.setPen(Pen);
  }
  if (!Stroked)
    return true;
  if (Pen.isCosmetic()) {
    // Qt cuts a hairline to the device itself, its dashes in step.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Shape);
    Painter.setBrush(Brush);
    return true;
  }

  const bool Dashed = Pen.style() != Qt::SolidLine;
  const std::function<double(QPointF, QPointF)> Length = [&](QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y()) / Pen.widthF();
  };
  const TCutter Cutter(Map, Grown(FTarget, Reach), Window);
  std::vector<TRun> Runs;
  for (const TFigure& Figure : Cutter.FiguresOf(Shape)) {
    if (Cutter.Inside(Figure)) {
      TRun Run;
      Run.Path.moveTo(Figure.Start.At);
      for (const TEdge& Edge : Figure.Edges)
        Edge.Curve ? Run.Path.cubicTo(Edge.C1, Edge.C2, Edge.To.At) : Run.Path.lineTo(Edge.To.At);
      Runs.push_back(Run);
      continue;
    }
    for (TRun& Run : Cutter.Runs(Figure, Dashed, Length))
      Runs.push_back(std::move(Run));
  }

  if (Wide) {
    // The outline the pen draws, cut and filled as any shape is.
    const TCutter FillCutter(Map, Grown(FTarget, Smear), Grown(FTarget, Margin));
    const auto FillOutline = [&](QPainterPathStroker& Stroker, const QBrush& With) {
      QPainterPath Outline;
      Outline.setFillRule(Qt::WindingFill);
      for (const TRun& Run : Runs) {
        Stroker.setDashOffset(Pen.dashOffset() + Run.Before);
        for (const TFigure& Figure : FillCutter.FiguresOf(Stroker.createStroke(Run.Path)))
          Outline.addPath(FillCutter.Filled(Figure));
      }
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(With);
      Painter.drawPath(Outline);
    };
    if (Dashed && Painter.backgroundMode() == Qt::OpaqueMode) {
      QPen Solid = Pen;
      Solid.setStyle(Qt::SolidLine);
      QPainterPathStroker Background(Solid);
      FillOutline(Background, Painter.background());
    }
    QPainterPathStroker Stroker(Pen);
    FillOutline(Stroker, Pen.brush());
  } else {
    Painter.setBrush(Qt::NoBrush);
    if (!Dashed) {
      QPainterPath All;
      for (const TRun& Run : Runs)
        All.addPath(Run.Path);
      Painter.drawPath(All);
    }
    for (const TRun& Run : Dashed ? Runs : std::vector<TRun>()) {
      QPen Along = Pen;
      Along.setDashOffset(Pen.dashOffset() + Run.Before);
      Painter.setPen(Along);
      Painter.drawPath(Run.Path);
    }
  }
  Painter.setPen(Pen);
  Painter.setBrush(Brush);
  return true;
}
