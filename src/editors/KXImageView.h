#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>

// How a mouse drag over the view selects part of the picture.
enum class TSelectionTool { None, Rectangle, Ellipse, Polygon, MagicWand };

// A picture shown at a zoom, or fitted to the view, with a selection in the
// picture's pixels that the mouse draws with the current tool.
class TKXImageView : public QWidget {
  Q_OBJECT

public:
  explicit TKXImageView(QWidget* Parent = nullptr);

  const QImage& Image() const { return FImage; }
  void SetImage(const QImage& Value);

  // Percent of the picture's pixels; fitting overrides it until it is set.
  double Zoom() const;
  void SetZoom(double Percent);
  void Fit();

  TSelectionTool Tool() const { return FTool; }
  void SetTool(TSelectionTool Value) { FTool = Value; }
  // The selected area in the picture's pixels; empty when nothing is selected.
  const QPainterPath& Selection() const { return FSelection; }
  void SetSelection(const QPainterPath& Value);
  void ClearSelection() { SetSelection({}); }

  QSize sizeHint() const override;

signals:
  void SelectionChanged();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  // Where the picture's top left falls and how many view pixels one picture
  // pixel takes.
  double Scale() const;
  QPointF Origin() const;
  QPointF ToImage(const QPointF& ViewPoint) const;
  QPainterPath DraggedArea() const;

  QImage FImage;
  double FZoomPercent = 100;
  bool FFitted = false;
  TSelectionTool FTool = TSelectionTool::Rectangle;
  QPainterPath FSelection;
  bool FDragging = false;
  QPolygonF FDragPoints;
};
