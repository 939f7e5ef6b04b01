#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

// The window of a wait the user may cut short: a file being checked or read
// outside the program. It shows only once the wait lasts, keeps the program's
// windows painted and offers Stop. Without a widget application (a tool, a
// fuzz target) nothing is shown and the wait is never stopped.
class TStoppableWait {
public:
  explicit TStoppableWait(const QString& Text);
  ~TStoppableWait();
  TStoppableWait(const TStoppableWait&) = delete;
  TStoppableWait& operator=(const TStoppableWait&) = delete;

  // Lets the window answer; false once the user chose Stop.
  bool KeepWaiting();

private:
  QString FText;
  QElapsedTimer FRunning;
  std::unique_ptr<QProgressDialog> FWindow;
};
