#pragma once

#include "document/KXDSurface.h"
#include "printengine/KXPObjects.h"

#include <QPoint>

#include <memory>
#include <vector>

class QPainter;
class TKXPPage;

// Where ink was recorded: the label's corner in the view's millimetres.
struct TKXInkCorner {
  long double Left = 0;
  long double Top = 0;
  bool operator==(const TKXInkCorner&) const = default;
};

// The printables one object recorded for the label being edited, kept with
// the corner and outline they were recorded for, so a repaint replays them
// and only a change records them again.
class TKXInk {
public:
  bool RecordedFor(const TKXInkCorner& Corner, const TKXLabelClipShape& Shape) const
  {
    return FCorner == Corner && FShape == Shape;
  }
  // Takes the printables of Page, recorded for Corner and Shape.
  void Take(TKXPPage& Page, const TKXInkCorner& Corner, const TKXLabelClipShape& Shape);
  const std::vector<std::unique_ptr<TKXPBaseObject>>& Printables() const { return FPrintables; }

  // Draws the printables at Ppi with Offset pixels subtracted from every
  // position; Clip confines each to the label shape it was recorded with,
  // and one that keeps to its label is confined to it as paper confines it.
  void Draw(QPainter& Canvas, double Ppi, QPoint Offset, bool Clip, const TKXPDrawContext& Context) const;

private:
  std::vector<std::unique_ptr<TKXPBaseObject>> FPrintables;
  TKXInkCorner FCorner;
  TKXLabelClipShape FShape;
};
