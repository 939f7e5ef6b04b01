#include "shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int HandOverTimeoutMs = 2000;
// A file path is a few hundred bytes; anything far beyond is not ours.
constexpr qint64 MaxHandOverBytes = 64 * 1024;

} // namespace

TSingleInstance::TSingleInstance(const QString& Name, QObject* Parent)
    : QObject(Parent), FName(Name), FServer(new QLocalServer(this))
{
  connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::ReadHandOver);
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName()
{
  // The user's runtime folder is private to the user, so nobody else can
  // reach the socket.
  const QString Runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QString Name = QStringLiteral("Quorvel Vanta Mark 9");
  return Runtime.isEmpty() ? QStringLiteral("%1-%2").arg(Name).arg(getuid()) : Runtime + QLatin1Char('/') + Name;
}

bool TSingleInstance::HandOver(const QString& Argument) const
{
  QLocalSocket Socket;
  Socket.connectToServer(FName);
  if (!Socket.waitForConnected(ConnectTimeoutMs))
    return false;
  Socket.write(Argument.toUtf8() + '\n');
  const bool Sent = Socket.waitForBytesWritten(HandOverTimeoutMs);
  Socket.disconnectFromServer();
  if (Socket.state() != QLocalSocket::UnconnectedState)
    Socket.waitForDisconnected(HandOverTimeoutMs);
  return Sent;
}

bool TSingleInstance::Listen()
{
  QLocalSocket Probe;
  Probe.connectToServer(FName);
  if (Probe.waitForConnected(ConnectTimeoutMs))
    return false;
  // Nobody answers on a socket a crashed run left behind.
  QLocalServer::removeServer(FName);
  return FServer->listen(FName);
}

void TSingleInstance::ReadHandOver()
{
  while (QLocalSocket* Socket = FServer->nextPendingConnection()) {
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    auto Buffer = std::make_shared<QByteArray>();
    connect(Socket, &QLocalSocket::readyRead, this, [this, Socket, Buffer] {
      *Buffer += Socket->readAll();
      if (Buffer->size() > MaxHandOverBytes) {
        Socket->abort();
        return;
      }
      const qsizetype End = Buffer->indexOf('\n');
      if (End < 0)
        return;
      const QString Argument = QString::fromUtf8(Buffer->left(End));
      Buffer->clear();
      emit Raised(Argument);
    });
  }
}
