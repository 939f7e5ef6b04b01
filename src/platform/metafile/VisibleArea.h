#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class QPainter;
class TPlaybackBudget;

// Whether Painter records a drawing to be played again at any size, not
// pixels.
bool IsRecording(const QPainter& Painter);

// The painter's smoothing, given back as it was found when this ends: a
// drawing the budget could not pay for smoothed is drawn without.
class TSmoothingKept {
public:
  explicit TSmoothingKept(QPainter& Painter);
  ~TSmoothingKept();
  TSmoothingKept(const TSmoothingKept&) = delete;
  TSmoothingKept& operator=(const TSmoothingKept&) = delete;

private:
  QPainter& FPainter;
  bool FSmooth;
};

// The part of the target a metafile's shapes can show in. Qt fills and
// strokes a shape at the cost of all it spans, however little of it shows: a
// poly-polygon or a dashed pen mapped millions of pixels past the picture
// takes seconds. A shape reaching that far is cut down first: its fill to the
// target and a margin, its outline to the runs within the pen's reach of the
// target, each dashed from where its pattern stands there; a pen wider than
// the picture is outlined here and its outline filled as cut. Hairlines Qt
// cuts to the device itself, dashes in step. What shows is what Qt draws of
// the whole shape.
class TVisibleArea {
public:
  // Target is in the painter's coordinates as playback found them; Budget
  // is charged with every shape drawn. Recorded when the drawing is a
  // recording, drawn again at any size.
  TVisibleArea(const QRectF& Target, TPlaybackBudget& Budget, bool Recorded = false);

  // Shape, in the logical units Map takes to the target's coordinates,
  // filled with the painter's brush (when Filled) and stroked with its pen;
  // the painter's transform is Map after the one playback found. A shape
  // within reach of the target is left for the caller to draw as it always
  // was (false), with the painter's tools and smoothing made simpler where
  // the budget cannot pay for the whole drawing; one it cannot pay for at
  // all is left out (true).
  bool DrawCut(QPainter& Painter, const QTransform& Map, const QPainterPath& Shape, bool Filled);
  // Charges a drawing of Elements that covers Block of the target's
  // coordinates, each of its pixels costing Weight times a plain fill's.
  void Charge(qint64 Elements, const QRectF& Block, double Weight = 1);
  // The same for a drawing whose pixels cost Weight times a plain fill's,
  // if the budget affords it; false, charging nothing, where it does not.
  bool Pay(qint64 Elements, const QRectF& Block, double Weight = 1);

  // How many of Count glyphs of about Glyph's size (target pixels) the
  // budget affords, wherever they land: a glyph costs its own pixels even
  // where the text's advances stack them on one spot. Those are charged.
  qsizetype AffordGlyphs(qsizetype Count, QSizeF Glyph);

  // Charges narrowing the clip to Clip, in the coordinates Map takes to the
  // target's: Qt rebuilds the clip's spans on every row of the target.
  void ChargeClip(const QTransform& Map, const QPainterPath& Clip);
  // Whether smoothing the edges of Clips as the clip is narrowed to them is
  // paid for. Qt smooths a clip over every pixel its outline covers, and a
  // recording played larger does so again at that size, so that clips are
  // smoothed from an allowance of their own, about one large outline's worth
  // for a picture: a file clipping to a text outline or a curve draws as
  // always, one clipping to many costs no more than it. A recording's clips
  // are paid for as a page's size smooths them, so that a window's worker
  // drawing it there is not held a second by each outline of many points.
  bool PayClipSmoothing(const QTransform& Map, const QList<QPainterPath>& Clips);

private:
  bool AffordTools(QPainter& Painter, const QTransform& Map, const QPainterPath& Shape, bool Filled);

  QRectF FTarget;
  TPlaybackBudget& FBudget;
  bool FRecorded;
  double FClipSmoothingLeft;
};
