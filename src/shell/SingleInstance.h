#pragma once

#include "platform/ModalFreeQueue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QLocalServer;
class TfrmMain;

// One designer per user: the first start listens on a local socket named
// after the window title and the user; a later start hands its file argument
// to it and ends.
class TSingleInstance : public QObject {
  Q_OBJECT
public:
  explicit TSingleInstance(const QString& Name = DefaultName(), QObject* Parent = nullptr);
  ~TSingleInstance() override;

  // "Quorvel Vanta Mark 9" in the user's runtime folder, so users never meet.
  static QString DefaultName();

  // True when a running instance took Argument (possibly empty); then this
  // process should end.
  bool HandOver(const QString& Argument) const;

  // Starts listening, replacing a socket left by a crashed instance; false
  // when another instance listens already.
  bool Listen();
  // Takes no more hand-overs: a later start becomes a designer of its own.
  void StopListening();
  bool Listening() const;

  // The files handed over whose open still waits, in the order they came.
  QStringList Waiting() const;
  // Takes the waiting files away from the queue, which then leaves them.
  QStringList TakeWaiting();
  // Takes the files that came one after the other before any other request,
  // each once, for a run of hand-overs to open in turn.
  QStringList TakeFilesInFront();

signals:
  // At once, from the socket's handler: a later start or the launcher has
  // called. Nothing may be asked here; the window only comes forward.
  void Called();
  // The waiting files changed.
  void WaitingChanged(const QStringList& Files);

  // These come from the event loop once no modal window is open, never from
  // the socket's handler: what they ask may be answered at leisure while the
  // socket of the start that asked goes.

  // A later start asked the running window to come forward with its argument.
  void Raised(const QString& Argument);
  // Several files were handed over while the window could not take them;
  // they come together, in order, and open in turn.
  void SeveralRaised(const QStringList& Files);
  // The launcher asked the designer to close so that it can update it.
  void CloseRequested();

private:
  void ReadHandOver();
  void Arrived(const QString& Argument);
  void RunFront();

  QString FName;
  QLocalServer* FServer;
  // Every request not yet acted on, the close request among the files.
  std::deque<QString> FRequests;
  TModalFreeQueue FQueue;
};

// Starts a designer of its own on a file handed over to a window that closed
// before it could open it.
using TStartAgain = std::function<void(const QString& FileName)>;

// Later starts' files and the launcher's close request reach Window; closing
// asks the save question of a modified design, as the user's own close does.
// Instance listens while the window follows it and stops once the window has
// closed; a file handed over while it closes goes to StartAgain, or, when the
// launcher closes it for an update, is named as not opened.
void FollowSecondStarts(TSingleInstance& Instance, TfrmMain& Window, TStartAgain StartAgain = {});
