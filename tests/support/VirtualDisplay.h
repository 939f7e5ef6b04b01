#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A virtual X server for starting the designer as a whole program, with a
// home folder of its own so the user's settings and documents stay untouched.
class TVirtualDisplay {
public:
  TVirtualDisplay();
  ~TVirtualDisplay();

  // False when no X server could be started (Xvfb missing).
  bool Running() const { return !FDisplay.isEmpty(); }
  QProcessEnvironment Environment() const { return UserEnvironment(FHome.path()); }
  // The environment of a user whose home is HomeFolder (its folders are made).
  QProcessEnvironment UserEnvironment(const QString& HomeFolder) const;

  // Whether a viewable top-level window with that title exists.
  bool WindowShown(const QString& Title) const;
  // Waits up to TimeoutMs for the window.
  bool WaitForWindow(const QString& Title, int TimeoutMs) const;
  bool Screenshot(const QString& FileName) const;
  // Takes screenshots until two in a row agree on a painted screen, as they do
  // once a window finished painting; false when that took over TimeoutMs.
  bool SettledScreenshot(const QString& FileName, int TimeoutMs) const;
  // Whether the server still runs and what it has said, for a failure's message.
  QString ServerReport();

private:
  QTemporaryDir FHome;
  QProcess FServer;
  QString FDisplay;
};
