#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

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
  // The body could not be written where it was to go: the fault is the
  // disk's, not the server's.
  bool NotStored = false;
};

// What one exchange with a server may take.
struct THttpLimits {
  // The most bytes of body taken.
  qint64 SizeLimit;
  // The whole exchange, redirects included, ends by then.
  int DeadlineMs;
  // The longest the server may stay silent.
  int SilenceMs;
};

// One request carried to its end, whatever the server does. The body is
// handed on as it arrives, and only while it stays within the size limit; a
// length announced past it fails before a byte is read. The exchange ends at
// the deadline, and after a silence. Only HTTP and HTTPS addresses are asked;
// any other fails without a request. A redirect is followed only to the
// scheme, host and port first asked, and only a few times: anything else
// would let a server send the program elsewhere, to another service of the
// same host, or back to plain text. Messages show addresses without their
// query, which may carry a service key. Each hop is a
// request of its own, so a refused address is never asked. The local cache
// is never consulted.
class THttpExchange : public QObject {
  Q_OBJECT
public:
  static constexpr int MaxRedirects = 5;
  // What a reply streamed to its sink may hold before the network stops
  // reading: a busy receiver must not gather a whole package in memory.
  static constexpr qint64 StreamBufferBytes = qint64{1} << 20;
  // Takes a piece of the body; false when it cannot be stored.
  using TSink = std::function<bool(const QByteArray& Chunk)>;
  // Sends the request, once more for each redirect followed.
  using TSend = std::function<QNetworkReply*(QNetworkRequest& Request)>;

  // Without a sink the body is kept in the result.
  THttpExchange(const THttpLimits& Limits, TSink Sink, QObject* Parent = nullptr);

  void Start(const QUrl& Url, TSend Send);
  // Ends the exchange as cancelled.
  void Abort();

  bool IsFinished() const { return FFinished; }
  // Whole once Finished was emitted.
  const THttpResult& Result() const { return FResult; }

signals:
  // Bytes of the body received so far and the total the server announced
  // (-1 when unknown).
  void Progress(qint64 Received, qint64 Total);
  void Finished();

private:
  void SendTo(const QUrl& Url);
  void HeadArrived();
  void Redirect(const QUrl& Target);
  void Take();
  void ReplyFinished();
  void Finish();
  QString FailureReason() const;
  void Fail(const QString& Reason);
  // The address first asked, without its query.
  QString Origin() const;
  static int DefaultPort(const QUrl& Url);

  const THttpLimits FLimits;
  const TSink FSink;
  TSend FSend;
  QUrl FOrigin;
  QNetworkReply* FReply = nullptr;
  QTimer FDeadline;
  QTimer FSilence;
  qint64 FTaken = 0;
  qint64 FReceived = 0;
  qint64 FAnnounced = -1;
  int FRedirects = 0;
  QString FFailure;
  bool FCancelled = false;
  bool FFinished = false;
  THttpResult FResult;
};
