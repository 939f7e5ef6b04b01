/*
 * Answers HTTP or HTTPS requests on the loopback address with prepared bodies, redirects,
 * generated data, or replies that stall, trickle or break off. The connection handler set up in
 * the constructor gathers each socket's bytes until RequestComplete accepts them, and Answer then
 * counts the request and picks the behaviour set for its path. Everything runs on signals, so the
 * thread that owns the server must keep its event loop turning while a client waits.
 */
#include "support/LocalHttpServer.h"

#include "support/TestCertificate.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Returned as a plain QTcpServer, so both schemes share the same connection handling; the
// certificate is set before the server listens.
std::unique_ptr<QTcpServer> EncryptingServer(const TTestCertificate& Certificate)
{
  auto Server = std::make_unique<QSslServer>();
  Server->setSslConfiguration(Certificate.ServerConfiguration());
  return Server;
}

} // namespace

TLocalHttpServer::TLocalHttpServer() : TLocalHttpServer(std::make_unique<QTcpServer>(), QStringLiteral("http")) {}

TLocalHttpServer::TLocalHttpServer(const TTestCertificate& Certificate)
    : TLocalHttpServer(EncryptingServer(Certificate), QStringLiteral("https"))
{
}

TLocalHttpServer::TLocalHttpServer(std::unique_ptr<QTcpServer> Server, QString Scheme)
    : FServer(std::move(Server)), FScheme(std::move(Scheme))
{
  // No port is given, so the system picks a free one, which Url reads back.
  FServer->listen(QHostAddress::LocalHost);
  // An encrypted connection is handed over once its handshake is done.
  QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, [this] {
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left.
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      const auto receive = [this, socket] {
        // A request may arrive in pieces; they gather in a property of the socket, so each
        // connection has its own buffer, which goes when the socket does.
        socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
        const QByteArray request = socket->property("request").toByteArray();
        if (RequestComplete(request))
          Answer(socket, request);
      };
      QObject::connect(socket, &QTcpSocket::readyRead, socket, receive);
      // An encrypted connection may bring its request along with the handshake.
      if (socket->bytesAvailable() > 0)
        receive();
    }
  });
}

// A request is complete once its blank line and as many body bytes as Content-Length names have
// come; without that header the body counts as empty. With Content-Length 5 and "ab" after the
// blank line, 2 >= 5 fails and the handler waits for more.
bool TLocalHttpServer::RequestComplete(const QByteArray& Request)
{
  const qsizetype HeadEnd = Request.indexOf("\r\n\r\n");
  if (HeadEnd < 0)
    return false;
  qsizetype BodyLength = 0;
  for (const QByteArray& Line : Request.left(HeadEnd).split('\n')) {
    const QByteArray Header = Line.trimmed();
    if (Header.toLower().startsWith("content-length:"))
      BodyLength = Header.mid(Header.indexOf(':') + 1).trimmed().toLongLong();
  }
  return Request.size() - (HeadEnd + 4) >= BodyLength;
}

QUrl TLocalHttpServer::Url(const QString& Path) const
{
  return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(FScheme).arg(FServer->serverPort()).arg(Path));
}

// A negative Length leaves Content-Length out, so the client learns the body's end only from the
// connection closing. Each line in MoreHeaders must bring its own line end.
QByteArray TLocalHttpServer::Head(const QByteArray& Status, qint64 Length, const QByteArray& MoreHeaders)
{
  return "HTTP/1.1 " + Status + "\r\nContent-Type: application/octet-stream\r\n" +
         (Length < 0 ? QByteArray() : "Content-Length: " + QByteArray::number(Length) + "\r\n") + MoreHeaders +
         "Connection: close\r\n\r\n";
}

// The order decides where a path has several behaviours: silence wins over a redirect, a redirect
// over generated data, and that over a responder or stored body. Counting comes first, so
// unanswered requests count too.
void TLocalHttpServer::Answer(QTcpSocket* Socket, const QByteArray& Request)
{
  ++FRequestCount;
  const QString path = QString::fromLatin1(Request.split(' ').value(1));
  ++FRequestsByPath[path];
  if (Request.startsWith("POST "))
    FPosted[path].append(Request.mid(Request.indexOf("\r\n\r\n") + 4));
  const QString basePath = path.section(QLatin1Char('?'), 0, 0);
  // A hostile behaviour set for a path holds whatever its query.
  const auto Marked = [&](const auto& Marks) {
    // A mark for the full path with its query wins over one for the bare path.
    return Marks.contains(path) ? Marks.constFind(path) : Marks.constFind(basePath);
  };
  // Nothing is written and the connection stays open, so the client waits until it gives up.
  if (FSilentPaths.contains(path) || FSilentPaths.contains(basePath))
    return;
  if (const auto target = Marked(FRedirects); target != FRedirects.cend()) {
    Socket->write(Head("302 Found", 0, "Location: " + target->toEncoded() + "\r\n"));
    // Closing this way still sends what was written before.
    Socket->disconnectFromHost();
    return;
  }
  if (const auto generated = Marked(FGenerated); generated != FGenerated.cend()) {
    SendGenerated(Socket, *generated);
    return;
  }
  // Responders are found without the query, which they receive as their argument; a stored body
  // must match the path and query exactly.
  const auto responder = FResponders.constFind(basePath);
  const bool answered = responder != FResponders.cend();
  const bool found = answered || FBodies.contains(path);
  const QByteArray body = answered ? (*responder)(QUrlQuery(QUrl(path)))
                          : found  ? FBodies.value(path)
                                   : QByteArray("not here");
  const QByteArray head = Head(found ? FStatuses.value(path, "200 OK") : QByteArray("404 Not Found"), body.size());
  if (const auto interval = Marked(FTrickles); interval != FTrickles.cend()) {
    Socket->write(head);
    Trickle(Socket, body, *interval);
    return;
  }
  // A cut reply still announces the whole length: of a 10-byte body, 5 bytes follow a
  // Content-Length of 10.
  Socket->write(head + (FCutPaths.contains(path) ? body.left(body.size() / 2) : body));
  Socket->disconnectFromHost();
}

void TLocalHttpServer::SendGenerated(QTcpSocket* Socket, const TGenerated& Body)
{
  static const QByteArray Filler(64 * 1024, 'x');
  // Each write of the connection asks for more, the head's first; only a
  // few pieces wait in the socket at a time.
  auto Left = std::make_shared<qint64>(Body.Bytes);
  // An encrypted connection holds what waits as encrypted bytes, and tells
  // of its writes as such.
  auto* Secure = qobject_cast<QSslSocket*>(Socket);
  const auto More = [Socket, Secure, Left] {
    const auto Waiting = [&] { return Socket->bytesToWrite() + (Secure ? Secure->encryptedBytesToWrite() : 0); };
    // At most about 256 KB waits at a time, so a huge body never has to fit in memory.
    while (*Left > 0 && Waiting() < 4 * Filler.size()) {
      const qint64 Size = std::min<qint64>(*Left, Filler.size());
      Socket->write(Filler.constData(), Size);
      *Left -= Size;
      if (*Left == 0)
        Socket->disconnectFromHost();
    }
  };
  QObject::connect(Socket, &QTcpSocket::bytesWritten, Socket, More);
  if (Secure)
    QObject::connect(Secure, &QSslSocket::encryptedBytesWritten, Socket, More);
  // Written after the connections are made, since its own write signal starts the body. The
  // announced length is separate from the bytes sent, so the two may differ.
  Socket->write(Head("200 OK", Body.AnnouncedLength));
}

void TLocalHttpServer::Trickle(QTcpSocket* Socket, const QByteArray& Body, int IntervalMs)
{
  // As the socket's child, the timer ends with it if the client leaves early.
  auto* Timer = new QTimer(Socket);
  QObject::connect(Timer, &QTimer::timeout, Socket, [Socket, Timer, Body, Sent = qsizetype(0)]() mutable {
    // The close takes a tick of its own: a 3-byte body sends on three ticks and closes on the
    // fourth.
    if (Sent == Body.size()) {
      Timer->stop();
      Socket->disconnectFromHost();
      return;
    }
    Socket->write(Body.mid(Sent++, 1));
  });
  Timer->start(IntervalMs);
}
