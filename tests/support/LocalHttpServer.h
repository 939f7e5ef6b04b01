#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it answers GET requests for
// the paths it was given, 404 for any other path, and never answers the
// paths marked silent. It serves from the test's own event loop.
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
  void StaySilentOn(const QString& Path) { FSilentPaths.append(Path); }
  // Announces the whole body of Path but hangs up after half of it.
  void CutShortOn(const QString& Path) { FCutPaths.append(Path); }

  QUrl Url(const QString& Path) const;
  int RequestCount() const { return FRequestCount; }

private:
  void Answer(QTcpSocket* Socket, const QByteArray& Request);

  QTcpServer FServer;
  QHash<QString, QByteArray> FBodies;
  QHash<QString, QByteArray> FStatuses;
  QStringList FSilentPaths;
  QStringList FCutPaths;
  int FRequestCount = 0;
};
