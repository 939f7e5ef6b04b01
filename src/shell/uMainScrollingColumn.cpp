/*
 * Keeps a scrolling column at a steady width: the vertical bar's range signal switches the side
 * margins between full and reduced, while the minimum width is reckoned from the full ones.
 */
#include "shell/uMainScrollingColumn.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TScrollingColumn::TScrollingColumn(QWidget* Parent) : QScrollArea(Parent), FColumn(new QWidget(this))
{
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  auto* Layout = new QVBoxLayout(FColumn);
  FMargins = Layout->contentsMargins();
  setWidget(FColumn);
  viewport()->setAutoFillBackground(false);
  // Has to follow setWidget(), which turns background filling on for the widget it is given.
  FColumn->setAutoFillBackground(false);
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TScrollingColumn::FitMarginsToScrollBar);
}

QSize TScrollingColumn::minimumSizeHint() const
{
  // The column's width with its full margins: the scroll bar, when it shows, takes their room.
  const QMargins Shown = FColumn->layout()->contentsMargins();
  // Takes the current margins out and puts the full ones back, so the hint does not change when
  // the bar appears.
  const int WidthPx = FColumn->minimumSizeHint().width() - Shown.left() - Shown.right() + FMargins.left() +
                      FMargins.right() + 2 * frameWidth();
  const QSize Scrolling = QScrollArea::minimumSizeHint();
  return {std::max(Scrolling.width(), WidthPx), Scrolling.height()};
}

void TScrollingColumn::FitMarginsToScrollBar(int Minimum, int Maximum)
{
  QLayout* Layout = FColumn->layout();
  if (Minimum == Maximum) {
    Layout->setContentsMargins(FMargins);
    return;
  }
  const int BarWidthPx = verticalScrollBar()->sizeHint().width();
  const int RightPx = std::max(0, FMargins.right() - BarWidthPx);
  // The left margin gives what the right one cannot: with margins of 9 and a bar of 14, right goes
  // to 0 and left to 9 - (14 - 9) = 4.
  const int LeftPx = std::max(0, FMargins.left() - (BarWidthPx - (FMargins.right() - RightPx)));
  Layout->setContentsMargins(LeftPx, FMargins.top(), RightPx, FMargins.bottom());
}
