#include "shell/SingleInstance.h"

#include "platform/InstanceChannel.h"
#include "shell/uMain.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace {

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
  return DesignerChannelName();
}

bool TSingleInstance::HandOver(const QString& Argument) const
{
  return SendToInstance(FName, Argument);
}

bool TSingleInstance::Listen()
{
  if (InstanceListening(FName))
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
      FRequests.Post([this, Argument] {
        if (Argument == DesignerCloseRequest)
          emit CloseRequested();
        else
          emit Raised(Argument);
      });
    });
  }
}

void FollowSecondStarts(TSingleInstance& Instance, TfrmMain& Window)
{
  QObject::connect(&Instance, &TSingleInstance::Raised, &Window, &TfrmMain::RaiseWithFile);
  QObject::connect(&Instance, &TSingleInstance::CloseRequested, &Window, [&Window] {
    Window.RaiseWithFile(QString());
    Window.close();
  });
}
