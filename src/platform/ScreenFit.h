#pragma once

#include <QScrollArea>

class QWidget;

// A scrolled area that asks for the whole of its content's size when there is
// room, yet lets its window shrink to a small screen and scroll there.
class TFittingScrollArea : public QScrollArea {
public:
  explicit TFittingScrollArea(QWidget* Parent = nullptr);

  QSize sizeHint() const override;
};

// Gives Window the size it asks for, or as much of it as the screen it is on
// holds with room for a title bar and a panel.
void ResizeWithinScreen(QWidget& Window);
