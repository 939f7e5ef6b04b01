#include "shell/SingleInstance.h"

#include "platform/InstanceChannel.h"
#include "shell/HandOverFollower.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace {

// A file path is a few hundred bytes; anything far beyond is not ours.
constexpr qint64 MaxHandOverBytes = 64 * 1024;
// Starts that handed a file over as the designer stops listening are read up
// to this many: more than any user double-clicks in that moment.
constexpr int MostStartsTakenAtClose = 256;

bool IsFile(const QString& Argument)
{
  return !Argument.isEmpty() && Argument != QLatin1String("vez") && Argument != DesignerCloseRequest;
}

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

void TSingleInstance::StopListening()
{
  // A second start that handed its file over before now has ended, sure the
  // file was taken: what it sent is read before the socket goes with it.
  // Each look takes one start that waits, handed to ReadHandOver as it comes.
  bool NoneLeft = false;
  for (int Taken = 0; !NoneLeft && FServer->isListening() && Taken < MostStartsTakenAtClose; ++Taken)
    FServer->waitForNewConnection(0, &NoneLeft);
  for (QLocalSocket* Socket : FServer->findChildren<QLocalSocket*>())
    Socket->waitForReadyRead(0);
  FServer->close();
}

bool TSingleInstance::Listening() const
{
  return FServer->isListening();
}

QStringList TSingleInstance::Waiting() const
{
  QStringList Files;
  for (const QString& Request : FRequests)
    if (IsFile(Request))
      Files << Request;
  return Files;
}

QStringList TSingleInstance::TakeWaiting()
{
  const QStringList Files = Waiting();
  FRequests.clear();
  emit WaitingChanged({});
  return Files;
}

QStringList TSingleInstance::TakeFilesInFront()
{
  QStringList Files;
  while (!FRequests.empty() && IsFile(FRequests.front())) {
    if (!Files.contains(FRequests.front()))
      Files << FRequests.front();
    FRequests.pop_front();
  }
  if (!Files.isEmpty())
    emit WaitingChanged(Waiting());
  return Files;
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
      Arrived(Argument);
    });
  }
}

void TSingleInstance::Arrived(const QString& Argument)
{
  FRequests.push_back(Argument);
  if (IsFile(Argument))
    emit WaitingChanged(Waiting());
  emit Called();
  FQueue.Post([this] { RunFront(); });
}

// Acts on the request in front: the files that came one after the other
// together, else the one request. Each arrival posts one run, so a run that
// took several leaves the runs after it nothing to do.
void TSingleInstance::RunFront()
{
  if (FRequests.empty())
    return;
  const QString Front = FRequests.front();
  if (!IsFile(Front)) {
    FRequests.pop_front();
    if (Front == DesignerCloseRequest)
      emit CloseRequested();
    else
      emit Raised(Front);
    return;
  }
  const QStringList Files = TakeFilesInFront();
  if (Files.size() == 1)
    emit Raised(Files.front());
  else
    emit SeveralRaised(Files);
}

void FollowSecondStarts(TSingleInstance& Instance, TfrmMain& Window, TStartAgain StartAgain)
{
  new THandOverFollower(Instance, Window, std::move(StartAgain));
}
