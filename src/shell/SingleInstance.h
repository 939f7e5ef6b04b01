#pragma once

#include "platform/ModalFreeQueue.h"

#include <QObject>
#include <QString>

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

signals:
  // Both come from the event loop once no modal window is open, never from
  // the socket's handler: what they ask may be answered at leisure while the
  // socket of the start that asked goes.

  // A later start asked the running window to come forward with its argument.
  void Raised(const QString& Argument);
  // The launcher asked the designer to close so that it can update it.
  void CloseRequested();

private:
  void ReadHandOver();

  QString FName;
  QLocalServer* FServer;
  TModalFreeQueue FRequests;
};

// Later starts' files and the launcher's close request reach Window; closing
// asks the save question of a modified design, as the user's own close does.
void FollowSecondStarts(TSingleInstance& Instance, TfrmMain& Window);
