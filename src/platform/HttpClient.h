#pragma once

#include "platform/HttpExchange.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

// Bytes received so far and the total the server announced (-1 when unknown).
using THttpProgress = std::function<void(qint64 Received, qint64 Total)>;

// Blocking HTTP on the GUI thread: each call runs a local event loop until the
// request ends, so windows keep painting meanwhile. Every request keeps within
// the bounds of a THttpExchange: one that receives nothing for the timeout is
// abandoned, one still running at the deadline too, and a body past the size
// limit fails.
class THttpClient {
public:
  static constexpr int DefaultTimeoutMs = 30000;
  // Far more than any page, list, picture or version file the program asks
  // for; a caller that expects more says so.
  static constexpr qint64 DefaultSizeLimit = 16 * 1024 * 1024;
  static constexpr int DefaultDeadlineMs = 120000;

  explicit THttpClient(int TimeoutMs = DefaultTimeoutMs);

  int TimeoutMs() const { return FTimeoutMs; }
  void SetTimeoutMs(int TimeoutMs) { FTimeoutMs = TimeoutMs; }
  qint64 SizeLimit() const { return FSizeLimit; }
  void SetSizeLimit(qint64 Bytes) { FSizeLimit = Bytes; }
  int DeadlineMs() const { return FDeadlineMs; }
  void SetDeadlineMs(int Ms) { FDeadlineMs = Ms; }
  // All three bounds at once, the silence as the timeout.
  void SetLimits(const THttpLimits& Limits)
  {
    FSizeLimit = Limits.SizeLimit;
    FDeadlineMs = Limits.DeadlineMs;
    FTimeoutMs = Limits.SilenceMs;
  }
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
  THttpResult Run(const QUrl& Url, const THttpExchange::TSend& Send, const THttpExchange::TSink& Sink);
  THttpExchange::TSend SendGet();

  QNetworkAccessManager FManager;
  THttpExchange* FRunning = nullptr;
  int FTimeoutMs;
  qint64 FSizeLimit = DefaultSizeLimit;
  int FDeadlineMs = DefaultDeadlineMs;
  THttpProgress FOnProgress;
};
