#pragma once

#include <QMargins>
#include <QScrollArea>

// A column of controls in a panel that scrolls up and down when the window is
// too short for it. It keeps the width the column needs: while the scroll bar
// shows, the column's side margins give way to it, and the panel's background
// shows through as it does behind a column that does not scroll.
class TScrollingColumn : public QScrollArea {
  Q_OBJECT
public:
  explicit TScrollingColumn(QWidget* Parent = nullptr);

  // The widget whose layout is the column; the caller fills that layout.
  QWidget* Column() const { return FColumn; }

  QSize minimumSizeHint() const override;

private:
  void FitMarginsToScrollBar(int Minimum, int Maximum);

  QWidget* FColumn;
  QMargins FMargins;
};
