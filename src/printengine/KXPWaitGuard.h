#pragma once

class QCloseEvent;
class QWidget;

// Keeps a window's handlers from running inside one another while one of
// them waits on the print system: the wait runs the event loop, where a
// close or a second command (posted, or from a timer) can arrive. A second
// command is refused; a close is held until the wait ends, and then the
// handler that waited goes no further and the window closes.
class TKXPWaitGuard {
public:
  explicit TKXPWaitGuard(QWidget& Window) : FWindow(Window) {}

  // A handler's run: while it lives its window waits, and another run of
  // any handler of that window is refused.
  class TRun {
  public:
    explicit TRun(TKXPWaitGuard& Guard);
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;
    // False when another handler was running: this one does nothing.
    bool Entered() const { return FEntered; }

  private:
    TKXPWaitGuard& FGuard;
    bool FEntered;
  };

  // A close came while the handler waited: it stops where it stands.
  bool CloseCame() const { return FCloseCame; }
  // For the window's closeEvent: true when the close was held for the
  // running handler (the event is ignored and the window closes after it).
  bool HoldClose(QCloseEvent& Event);

private:
  QWidget& FWindow;
  bool FRunning = false;
  bool FCloseCame = false;
};
