#pragma once

#include <QLabel>
#include <QStringList>

// The status bar's line that names the designs handed over which wait for
// the window in front to close; hidden while none waits.
class TWaitingFilesLine : public QLabel {
public:
  explicit TWaitingFilesLine(QWidget* Parent);

  void Show(const QStringList& Files);
};
