#include "platform/InstanceChannel.h"

#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int SendTimeoutMs = 2000;

} // namespace

const QString DesignerCloseRequest = QStringLiteral("\x01close");

QString DesignerChannelName()
{
  // The user's runtime folder is private to the user, so nobody else can
  // reach the socket.
  const QString Runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QString Name = QStringLiteral("Quorvel Vanta Mark 9");
  return Runtime.isEmpty() ? QStringLiteral("%1-%2").arg(Name).arg(getuid()) : Runtime + QLatin1Char('/') + Name;
}

bool SendToInstance(const QString& Name, const QString& Line)
{
  QLocalSocket Socket;
  Socket.connectToServer(Name);
  if (!Socket.waitForConnected(ConnectTimeoutMs))
    return false;
  Socket.write(Line.toUtf8() + '\n');
  const bool Sent = Socket.waitForBytesWritten(SendTimeoutMs);
  Socket.disconnectFromServer();
  if (Socket.state() != QLocalSocket::UnconnectedState)
    Socket.waitForDisconnected(SendTimeoutMs);
  return Sent;
}

bool InstanceListening(const QString& Name)
{
  QLocalSocket Probe;
  Probe.connectToServer(Name);
  return Probe.waitForConnected(ConnectTimeoutMs);
}
