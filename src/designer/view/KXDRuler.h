#pragma once

#include "document/KXDSurface.h"

#include <QFrame>

#include <vector>

enum class TRulerKind : uint8_t { rkTop, rkLeft };

// One tick of a ruler scale: its distance from the label edge in pixels, its
// length class and the number it carries (-1 for none).
struct TKXRulerTick {
  enum class TLength : uint8_t { Short, Medium, Long };
  int Distance = 0;
  TLength Length = TLength::Short;
  int Number = -1;
  bool operator==(const TKXRulerTick&) const = default;
};

// The ticks of a scale out to MaxDistance pixels, by unit and zoom band:
// millimetres count centimetres, inches count inches.
std::vector<TKXRulerTick> RulerTicks(TRulerUnit Unit, int Zoom, int PixelsPerInch, int MaxDistance);

// The top or left ruler beside a design surface: a scale that counts from the
// label's edge (Indent), shows the label's span (Extent) and follows the
// surface's zoom and scroll, with a marker line at the mouse position.
class TKXRuler : public QFrame {
  Q_OBJECT

public:
  explicit TKXRuler(QWidget* Parent = nullptr);

  int Zoom() const { return FZoom; }
  void SetZoom(int Value);
  TRulerKind RulerKind() const { return FRulerKind; }
  void SetRulerKind(TRulerKind Value);
  TRulerUnit RulerUnit() const { return FRulerUnit; }
  void SetRulerUnit(TRulerUnit Value);
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  // How far the label reaches along the ruler from its edge, in pixels at the
  // zoom shown; 0 while no label is shown. The scale shows the label's span.
  int Extent() const { return FExtent; }
  void SetExtent(int Value);
  int Scroll() const { return FScroll; }
  void SetScroll(int Value);
  int MarkerPosition() const { return FPosition; }
  // Where the scale's zero, the label's edge, lies in the ruler's own pixels.
  int ZeroPosition() const { return FIndent + Offset() - FScroll; }
  void SetMousePosition(int Value);
  void SetPixelsPerInch(int Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  // The width of the left ruler's corner that the top ruler's scale starts after.
  int Offset() const { return FRulerKind == TRulerKind::rkTop ? 22 : 0; }
  int Length() const { return FRulerKind == TRulerKind::rkTop ? width() : height(); }
  int Thickness() const { return FRulerKind == TRulerKind::rkTop ? height() : width(); }
  void DrawTick(QPainter& Painter, int Position, const TKXRulerTick& Tick) const;
  QRect MarkerRect(int Position) const;

  bool FbPosition = false;
  int FIndent = 0;
  int FExtent = 0;
  int FPosition = -1;
  int FScroll = 0;
  int FZoom = 100;
  TRulerKind FRulerKind = TRulerKind::rkTop;
  TRulerUnit FRulerUnit = TRulerUnit::ruMM;
  int FPixelsPerInch;
};
