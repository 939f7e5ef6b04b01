#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QTcpSocket;
class TTestCertificate;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it answers GET and POST
// requests for the paths it was given, 404 for any other path, and never
// answers the paths marked silent; it keeps the bodies posted to each path.
// It can also behave as a hostile server would: send endless bodies, trickle
// them, and redirect; such a behaviour set for a path without query holds
// for every query. It serves from the test's own event loop.
class TLocalHttpServer {
public:
  TLocalHttpServer();
  // Serves HTTPS, showing Certificate.
  explicit TLocalHttpServer(const TTestCertificate& Certificate);

  void Serve(const QString& Path, const QByteArray& Body) { FBodies.insert(Path, Body); }
  // Answers Path with another status than 200 OK, such as "500 Internal Server Error".
  void ServeStatus(const QString& Path, const QByteArray& Status, const QByteArray& Body)
  {
    FBodies.insert(Path, Body);
    FStatuses.insert(Path, Status);
  }
  // Answers every request for Path, whatever its query, with what Respond
  // makes of the query's decoded items.
  void ServeQueries(const QString& Path, std::function<QByteArray(const QUrlQuery& Query)> Respond)
  {
    FResponders.insert(Path, std::move(Respond));
  }
  // Answers Path with Bytes of filler made as the connection takes them, so
  // that no body is ever held whole. The head announces AnnouncedLength, or
  // no length at all when it is negative: the body then ends when the server
  // hangs up.
  void ServeGenerated(const QString& Path, qint64 Bytes, qint64 AnnouncedLength = -1)
  {
    FGenerated.insert(Path, {Bytes, AnnouncedLength});
  }
  // Sends the head of Path at once and its body one byte every IntervalMs.
  void TrickleOn(const QString& Path, int IntervalMs) { FTrickles.insert(Path, IntervalMs); }
  // Answers Path with "302 Found" and Target as the new location.
  void RedirectOn(const QString& Path, const QUrl& Target) { FRedirects.insert(Path, Target); }
  void StaySilentOn(const QString& Path) { FSilentPaths.append(Path); }
  // Announces the whole body of Path but hangs up after half of it.
  void CutShortOn(const QString& Path) { FCutPaths.append(Path); }

  QUrl Url(const QString& Path) const;
  int RequestCount() const { return FRequestCount; }
  // Requests for one path; a client may send a request again on a fresh
  // connection, so the total alone says little about which paths were asked.
  int RequestCount(const QString& Path) const { return FRequestsByPath.value(Path); }
  QList<QByteArray> Posted(const QString& Path) const { return FPosted.value(Path); }

private:
  struct TGenerated {
    qint64 Bytes;
    qint64 AnnouncedLength;
  };

  explicit TLocalHttpServer(std::unique_ptr<QTcpServer> Server, QString Scheme);
  // The head is in and as much body as it announced.
  static bool RequestComplete(const QByteArray& Request);
  // A response head; a negative length is left out.
  static QByteArray Head(const QByteArray& Status, qint64 Length, const QByteArray& MoreHeaders = {});
  static void SendGenerated(QTcpSocket* Socket, const TGenerated& Body);
  static void Trickle(QTcpSocket* Socket, const QByteArray& Body, int IntervalMs);
  void Answer(QTcpSocket* Socket, const QByteArray& Request);

  std::unique_ptr<QTcpServer> FServer;
  QString FScheme;
  QHash<QString, QByteArray> FBodies;
  QHash<QString, QByteArray> FStatuses;
  QHash<QString, std::function<QByteArray(const QUrlQuery&)>> FResponders;
  QHash<QString, TGenerated> FGenerated;
  QHash<QString, int> FTrickles;
  QHash<QString, QUrl> FRedirects;
  QStringList FSilentPaths;
  QStringList FCutPaths;
  QHash<QString, QList<QByteArray>> FPosted;
  int FRequestCount = 0;
  QHash<QString, int> FRequestsByPath;
};
