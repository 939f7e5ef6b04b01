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

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it answers GET and POST
// requests for the paths it was given, 404 for any other path, and never
// answers the paths marked silent; it keeps the bodies posted to each path.
// It serves from the test's own event loop.
class TLocalHttpServer {
public:
  TLocalHttpServer();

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
  void StaySilentOn(const QString& Path) { FSilentPaths.append(Path); }
  // Announces the whole body of Path but hangs up after half of it.
  void CutShortOn(const QString& Path) { FCutPaths.append(Path); }

  QUrl Url(const QString& Path) const;
  int RequestCount() const { return FRequestCount; }
  QList<QByteArray> Posted(const QString& Path) const { return FPosted.value(Path); }

private:
  // The head is in and as much body as it announced.
  static bool RequestComplete(const QByteArray& Request);
  void Answer(QTcpSocket* Socket, const QByteArray& Request);

  QTcpServer FServer;
  QHash<QString, QByteArray> FBodies;
  QHash<QString, QByteArray> FStatuses;
  QHash<QString, std::function<QByteArray(const QUrlQuery&)>> FResponders;
  QStringList FSilentPaths;
  QStringList FCutPaths;
  QHash<QString, QList<QByteArray>> FPosted;
  int FRequestCount = 0;
};
