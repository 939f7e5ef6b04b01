#pragma once

#include "printengine/KXPObjects.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPicture>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

// The pictures a window shows, each drawn into an image of the size it is
// shown at and kept: a recorded metafile can take a second to draw at a large
// zoom, so one that covers more than a few pixels is drawn on a worker thread
// while the window shows the image kept for it at another size, scaled, or a
// grey box. Ready() asks for a repaint once an image is there. A worker holds
// its own copy of the drawing and hands its image over through this object's
// thread, so a window closed meanwhile gets nothing. A picture is drawn by one
// worker at a time: a size asked for meanwhile waits, and one asked for after
// it (the next zoom step) takes its place, so that a run of zoom steps draws
// the size being drawn and the last one, not one for every step.
class TKXPKeptPictures : public QObject {
  Q_OBJECT

public:
  // Pictures no larger than this many pixels are drawn at once: they cost
  // little, and thumbnails stay exact.
  static constexpr qint64 DrawnAtOncePixels = 128 * 128;
  // A picture shown larger than this many pixels (a page zoomed far in) is
  // kept at fewer and scaled up when shown.
  static constexpr qint64 KeptImagePixels = 8'000'000;
  // The kept images together hold about this many pixels: past it the ones
  // not shown for a while go, those shown longest ago first.
  static constexpr qint64 KeptPixels = 24'000'000;

  explicit TKXPKeptPictures(QObject* Parent = nullptr);
  ~TKXPKeptPictures() override;

  // Draws Vectors stretched into Box, at once where that is cheap or the
  // painter is not a plain pixel device, else from the kept image.
  void Draw(QPainter& Painter, const QRect& Box, const std::shared_ptr<const QPicture>& Vectors);
  // True while a picture is being drawn for this window.
  bool Drawing() const;

signals:
  void Ready();

private:
  struct TKept {
    std::shared_ptr<const QPicture> Vectors;
    QSize Size;
    QPainter::RenderHints Hints;
    QImage Image;
    bool Pending = true;
    bool Running = false;
    qint64 LastUseMs = 0;
  };

  TKept* Find(const QPicture* Vectors, QSize Size, QPainter::RenderHints Hints);
  const TKept* AnyDrawnOf(const QPicture* Vectors) const;
  void Ask(const QPicture* Vectors, QSize Size, QPainter::RenderHints Hints);
  void Start(TKept& Kept);
  void Take(const std::shared_ptr<const QPicture>& Vectors, QSize Size, QPainter::RenderHints Hints,
            const QImage& Image);
  void StartNextOf(const QPicture* Vectors);
  void Forget();

  std::vector<TKept> FKept;
};

// Draws a recorded picture into a transparent image of Size, as it is drawn
// into a box of that size on any device; one that mixes its colours with
// what lies beneath into an image without transparency, over white as on
// paper, which the window shows multiplied with the page.
QImage DrawnPicture(const QPicture& Vectors, QSize Size, QPainter::RenderHints Hints);

// A window's drawing of what Base records: its costly pictures come from
// Kept, or are drawn at once without it.
class TKXPWindowDrawing : public TKXPDrawContext {
public:
  TKXPWindowDrawing(const TKXPDrawContext& Base, TKXPKeptPictures* Kept) : FBase(Base), FKept(Kept) {}

  QString Tokenize(const QString& AText, int PageNum) const override { return FBase.Tokenize(AText, PageNum); }
  int GraphicPrintMode() const override { return FBase.GraphicPrintMode(); }
  TKXPKeptPictures* KeptPictures() const override { return FKept; }

private:
  const TKXPDrawContext& FBase;
  TKXPKeptPictures* FKept;
};
