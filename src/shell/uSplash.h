#pragma once

#include <QWidget>

class QLabel;

// The borderless picture shown while the main window is being made.
class TfrmSplash : public QWidget {
  Q_OBJECT
public:
  explicit TfrmSplash(QWidget* Parent = nullptr);

  // Shows the splash and paints it at once; nothing when it shows already.
  static void BeginLoading();
  // Releases the splash (deferred) when it shows.
  static void EndLoadion();

private:
  QLabel* Image1;
};

// The splash while it shows, else empty.
extern TfrmSplash* frmSplash;
