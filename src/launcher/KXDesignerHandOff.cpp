/*
 * Asks a running designer to close over its channel, then polls that channel every 250 ms until
 * nobody listens and calls Closed. If the request cannot be sent, Closed runs before
 * CloseRunningDesigner returns. StopWaiting ends the polling without calling it.
 */
#include "launcher/KXDesignerHandOff.h"

#include "platform/DesktopServices.h"
#include "platform/InstanceChannel.h"

#include <QDir>

const QString DesignerProgramName = QStringLiteral("VantaMark9");

namespace {

constexpr int PollIntervalMs = 250;

} // namespace

TDesignerHandOff::TDesignerHandOff(QString ChannelName, QString ProgramFolder, QObject* Parent)
    : QObject(Parent), FChannelName(std::move(ChannelName)), FProgramFolder(std::move(ProgramFolder))
{
  FPoll.setInterval(PollIntervalMs);
  connect(&FPoll, &QTimer::timeout, this, &TDesignerHandOff::CheckClosed);
}

void TDesignerHandOff::CloseRunningDesigner(std::function<void()> Closed, std::function<void()> Waiting)
{
  FClosed = std::move(Closed);
  FWaiting = std::move(Waiting);
  FToldWaiting = false;
  if (!SendToInstance(FChannelName, DesignerCloseRequest)) {
    FClosed();
    return;
  }
  FPoll.start();
}

void TDesignerHandOff::CheckClosed()
{
  if (InstanceListening(FChannelName)) {
    // Waiting may be empty and is called on the first poll that still finds the designer; Closed
    // is called unchecked and must be set.
    if (!FToldWaiting && FWaiting)
      FWaiting();
    FToldWaiting = true;
    return;
  }
  // Stopped first, so that no later tick calls Closed again.
  FPoll.stop();
  FClosed();
}

void TDesignerHandOff::StopWaiting()
{
  FPoll.stop();
}

void TDesignerHandOff::StartDesignerUnlessRunning() const
{
  if (!InstanceListening(FChannelName))
    StartDesigner();
}

QString TDesignerHandOff::DesignerProgram() const
{
  return QDir(QDir(FProgramFolder).absolutePath()).filePath(DesignerProgramName);
}

bool TDesignerHandOff::StartDesigner() const
{
  return DesktopServices().StartProgram(DesignerProgram(), {});
}
