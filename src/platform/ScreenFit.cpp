#include "platform/ScreenFit.h"

#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

// A title bar and a frame around a window, on the usual desktops.
const QSize WindowFrame(16, 48);

} // namespace

TFittingScrollArea::TFittingScrollArea(QWidget* Parent) : QScrollArea(Parent)
{
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

QSize TFittingScrollArea::sizeHint() const
{
  if (widget() == nullptr)
    return QScrollArea::sizeHint();
  const int Frame = 2 * frameWidth();
  return widget()->sizeHint() + QSize(Frame, Frame);
}

void ResizeWithinScreen(QWidget& Window)
{
  const QSize Room = Window.screen()->availableGeometry().size() - WindowFrame;
  Window.resize(Window.sizeHint().boundedTo(Room).expandedTo(Window.minimumSizeHint()));
}
