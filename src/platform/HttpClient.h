#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkReply;
class QNetworkRequest;

// What became of one request. A response outside 200..299 (404 among them)
// is a failure; HttpStatus is 0 when no response arrived at all.
struct THttpResult {
  bool Success = false;
  int HttpStatus = 0;
  QString Reason;
  QByteArray Body;
  // The request was ended by Abort().
  bool Cancelled = false;
};

// Bytes received so far and the total the server announced (-1 when unknown).
using THttpProgress = std::function<void(qint64 Received, qint64 Total)>;

// Blocking HTTP on the GUI thread: each call runs a local event loop until the
// request ends, so windows keep painting meanwhile. A request that receives
// nothing for the timeout is abandoned. The local cache is never consulted.
class THttpClient {
public:
  static constexpr int DefaultTimeoutMs = 30000;

  explicit THttpClient(int TimeoutMs = DefaultTimeoutMs);

  int TimeoutMs() const { return FTimeoutMs; }
  void SetTimeoutMs(int TimeoutMs) { FTimeoutMs = TimeoutMs; }
  void SetOnProgress(THttpProgress OnProgress) { FOnProgress = std::move(OnProgress); }

  // The response body comes back in the result.
  THttpResult Get(const QUrl& Url);

  // Posts a multipart form of one text field (UTF-8, "text/plain") with the
  // given user agent; the response body comes back in the result.
  THttpResult PostFormField(const QUrl& Url, const QString& Field, const QString& Value, const QByteArray& UserAgent);

  // The body is written to FileName, which only changes when the download
  // succeeds; the result's Body stays empty.
  THttpResult Download(const QUrl& Url, const QString& FileName);

  // Ends the running request (from a handler that runs inside its event
  // loop, such as a Cancel button); it then fails as cancelled.
  void Abort();

private:
  // Runs the request; Sink (when given) takes the body as it arrives and
  // answers false when it cannot store it.
  THttpResult Run(const QUrl& Url, const std::function<bool(const QByteArray&)>& Sink);
  // Runs the request that Start sends.
  THttpResult Run(const QUrl& Url, const std::function<QNetworkReply*(QNetworkRequest&)>& Start,
                  const std::function<bool(const QByteArray&)>& Sink);

  QNetworkAccessManager FManager;
  QNetworkReply* FRunning = nullptr;
  bool FAborted = false;
  int FTimeoutMs;
  THttpProgress FOnProgress;
};
