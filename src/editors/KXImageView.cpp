#include "editors/KXImageView.h"

#include "editors/KXImageOperations.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// How far a colour may lie from the clicked one to join the magic wand's area.
constexpr int MagicWandTolerance = 48;

} // namespace

TKXImageView::TKXImageView(QWidget* Parent) : QWidget(Parent)
{
  setMouseTracking(false);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void TKXImageView::SetImage(const QImage& Value)
{
  FImage = Value;
  FSelection = QPainterPath();
  update();
}

double TKXImageView::Zoom() const
{
  return Scale() * 100;
}

void TKXImageView::SetZoom(double Percent)
{
  FZoomPercent = Percent;
  FFitted = false;
  update();
}

void TKXImageView::Fit()
{
  FFitted = true;
  update();
}

void TKXImageView::SetSelection(const QPainterPath& Value)
{
  FSelection = Value;
  update();
  emit SelectionChanged();
}

QSize TKXImageView::sizeHint() const
{
  return {320, 240};
}

double TKXImageView::Scale() const
{
  if (!FFitted || FImage.isNull())
    return FZoomPercent / 100;
  return std::min(static_cast<double>(width()) / FImage.width(), static_cast<double>(height()) / FImage.height());
}

QPointF TKXImageView::Origin() const
{
  const double Factor = Scale();
  return {std::max(0.0, (width() - FImage.width() * Factor) / 2),
          std::max(0.0, (height() - FImage.height() * Factor) / 2)};
}

QPointF TKXImageView::ToImage(const QPointF& ViewPoint) const
{
  return (ViewPoint - Origin()) / Scale();
}

void TKXImageView::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  if (FImage.isNull())
    return;
  Painter.translate(Origin());
  Painter.scale(Scale(), Scale());
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, Scale() < 1);
  Painter.drawImage(0, 0, FImage);
  const QPainterPath Shown = FDragging ? DraggedArea() : FSelection;
  if (Shown.isEmpty())
    return;
  QPen Marching(Qt::black, 0, Qt::DashLine);
  Painter.setPen(Marching);
  Painter.setBrush(Qt::NoBrush);
  Painter.drawPath(Shown);
}

QPainterPath TKXImageView::DraggedArea() const
{
  QPainterPath Area;
  if (FDragPoints.size() < 2)
    return Area;
  const QRectF Box = QRectF(FDragPoints.front(), FDragPoints.back()).normalized();
  switch (FTool) {
  case TSelectionTool::Rectangle:
    Area.addRect(Box);
    break;
  case TSelectionTool::Ellipse:
    Area.addEllipse(Box);
    break;
  case TSelectionTool::Polygon:
    Area.addPolygon(FDragPoints);
    Area.closeSubpath();
    break;
  default:
    break;
  }
  return Area;
}

void TKXImageView::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton || FImage.isNull() || FTool == TSelectionTool::None)
    return;
  const QPointF At = ToImage(Event->position());
  if (FTool == TSelectionTool::MagicWand) {
    SetSelection(ImageOperations::SimilarArea(FImage, At.toPoint(), MagicWandTolerance));
    return;
  }
  FDragging = true;
  FDragPoints = QPolygonF{At};
}

void TKXImageView::mouseMoveEvent(QMouseEvent* Event)
{
  if (!FDragging)
    return;
  const QPointF At = ToImage(Event->position());
  if (FTool == TSelectionTool::Polygon || FDragPoints.size() < 2)
    FDragPoints.append(At);
  else
    FDragPoints.back() = At;
  update();
}

void TKXImageView::mouseReleaseEvent(QMouseEvent* Event)
{
  if (!FDragging || Event->button() != Qt::LeftButton)
    return;
  mouseMoveEvent(Event);
  FDragging = false;
  QPainterPath Inside;
  Inside.addRect(QRectF(FImage.rect()));
  const QPainterPath Area = DraggedArea().intersected(Inside);
  SetSelection(Area.boundingRect().width() < 1 || Area.boundingRect().height() < 1 ? QPainterPath() : Area);
}
