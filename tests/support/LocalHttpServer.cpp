#include "support/LocalHttpServer.h"

#include <QTcpSocket>

TLocalHttpServer::TLocalHttpServer()
{
  FServer.listen(QHostAddress::LocalHost);
  QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
        const QByteArray request = socket->property("request").toByteArray();
        if (RequestComplete(request))
          Answer(socket, request);
      });
    }
  });
}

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
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(Path));
}

void TLocalHttpServer::Answer(QTcpSocket* Socket, const QByteArray& Request)
{
  ++FRequestCount;
  const QString path = QString::fromLatin1(Request.split(' ').value(1));
  if (Request.startsWith("POST "))
    FPosted[path].append(Request.mid(Request.indexOf("\r\n\r\n") + 4));
  if (FSilentPaths.contains(path))
    return;
  const QString basePath = path.section(QLatin1Char('?'), 0, 0);
  const auto responder = FResponders.constFind(basePath);
  const bool answered = responder != FResponders.cend();
  const bool found = answered || FBodies.contains(path);
  const QByteArray body = answered ? (*responder)(QUrlQuery(QUrl(path)))
                          : found  ? FBodies.value(path)
                                   : QByteArray("not here");
  const QByteArray statusLine =
      "HTTP/1.1 " + (found ? FStatuses.value(path, "200 OK") : QByteArray("404 Not Found")) + "\r\n";
  Socket->write(statusLine +
                "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + (FCutPaths.contains(path) ? body.left(body.size() / 2) : body));
  Socket->disconnectFromHost();
}
