#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The designer as the launcher meets it: a running one is asked to close
// through its single-instance channel, so that it asks its own save
// question; the launcher waits while it stays open. Afterwards the designer
// is started again by its absolute path in the program folder.
class TDesignerHandOff : public QObject {
  Q_OBJECT
public:
  TDesignerHandOff(QString ChannelName, QString ProgramFolder, QObject* Parent = nullptr);

  // Asks a running designer to close and calls Closed once none runs;
  // Waiting is called once when the designer does not close at once.
  void CloseRunningDesigner(std::function<void()> Closed, std::function<void()> Waiting);

  // Stops waiting for a running designer to close.
  void StopWaiting();

  // Starts the designer; false when it cannot be started.
  bool StartDesigner() const;
  // Starts the designer unless one is running already.
  void StartDesignerUnlessRunning() const;
  QString DesignerProgram() const;

private:
  void CheckClosed();

  QString FChannelName;
  QString FProgramFolder;
  QTimer FPoll;
  std::function<void()> FClosed;
  std::function<void()> FWaiting;
  bool FToldWaiting = false;
};

// The designer's program name beside the launcher.
extern const QString DesignerProgramName;
