#include "platform/HttpExchange.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <limits>

namespace {

// An address as messages may show it: a query or a user name can carry a
// service key or a password, and a message may end up in a report.
QString Shown(const QUrl& Url)
{
  return Url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toDisplayString();
}

// The network layer's own text names the whole address it asked.
QString WithoutAddress(QString Text, const QUrl& Url)
{
  for (const QString& Form : {Url.toString(), Url.toDisplayString(), QString::fromUtf8(Url.toEncoded())})
    Text.replace(Form, Shown(Url));
  return Text;
}

} // namespace

QString THttpExchange::Origin() const
{
  return Shown(FOrigin);
}

THttpExchange::THttpExchange(const THttpLimits& Limits, TSink Sink, QObject* Parent)
    : QObject(Parent), FLimits(Limits), FSink(std::move(Sink))
{
  FDeadline.setSingleShot(true);
  FSilence.setSingleShot(true);
  connect(&FDeadline, &QTimer::timeout, this, [this] {
    Fail(QStringLiteral("%1 did not finish within %2 s.").arg(Origin(), QString::number(FLimits.DeadlineMs / 1000.0)));
  });
  connect(&FSilence, &QTimer::timeout, this,
          [this] { Fail(QStringLiteral("%1 did not answer within %2 ms.").arg(Origin()).arg(FLimits.SilenceMs)); });
}

void THttpExchange::Start(const QUrl& Url, TSend Send)
{
  FOrigin = Url;
  FSend = std::move(Send);
  // The network layer would read a file, a resource or an FTP server as
  // readily as a web page; an address a server handed on may name any.
  const QString Scheme = Url.scheme();
  if (Scheme != QLatin1String("https") && Scheme != QLatin1String("http")) {
    FFailure = QStringLiteral("%1 is not an HTTP or HTTPS address.").arg(Origin());
    // Finished arrives as it would from a reply, after the caller connected.
    QMetaObject::invokeMethod(this, &THttpExchange::Finish, Qt::QueuedConnection);
    return;
  }
  FDeadline.start(FLimits.DeadlineMs);
  SendTo(Url);
}

void THttpExchange::Abort()
{
  if (FReply && !FFinished) {
    FCancelled = true;
    FReply->abort();
  }
}

void THttpExchange::SendTo(const QUrl& Url)
{
  QNetworkRequest Request(Url);
  Request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Redirects are judged here, each before anything is sent on.
  Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  FReply = FSend(Request);
  FReply->setParent(this);
  if (FSink)
    FReply->setReadBufferSize(StreamBufferBytes);
  connect(FReply, &QNetworkReply::metaDataChanged, this, &THttpExchange::HeadArrived);
  connect(FReply, &QNetworkReply::readyRead, this, [this] {
    FSilence.start();
    Take();
  });
  connect(FReply, &QNetworkReply::downloadProgress, this, [this](qint64 Received, qint64 Total) {
    FSilence.start();
    FReceived = Received;
    FAnnounced = Total;
    emit Progress(Received, Total);
  });
  connect(FReply, &QNetworkReply::finished, this, &THttpExchange::ReplyFinished);
  FSilence.start(FLimits.SilenceMs);
}

void THttpExchange::HeadArrived()
{
  const QUrl Target = FReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  if (!Target.isEmpty()) {
    Redirect(FReply->url().resolved(Target));
    return;
  }
  const QVariant Announced = FReply->header(QNetworkRequest::ContentLengthHeader);
  if (Announced.isValid() && Announced.toLongLong() > FLimits.SizeLimit)
    Fail(QStringLiteral("%1 sent more than %2 bytes.").arg(Origin()).arg(FLimits.SizeLimit));
}

int THttpExchange::DefaultPort(const QUrl& Url)
{
  return Url.scheme() == QLatin1String("https") ? 443 : 80;
}

void THttpExchange::Redirect(const QUrl& Target)
{
  if (++FRedirects > MaxRedirects) {
    Fail(QStringLiteral("%1 was redirected more than %2 times.").arg(Origin()).arg(MaxRedirects));
    return;
  }
  if (Target.scheme() != FOrigin.scheme() || Target.host().compare(FOrigin.host(), Qt::CaseInsensitive) != 0 ||
      Target.port(DefaultPort(Target)) != FOrigin.port(DefaultPort(FOrigin))) {
    Fail(QStringLiteral("%1 redirected to %2, which is not the same scheme, host and port.")
             .arg(Origin(), Shown(Target)));
    return;
  }
  // The redirect's own body is never read.
  QNetworkReply* Left = FReply;
  Left->disconnect(this);
  Left->abort();
  Left->deleteLater();
  SendTo(Target);
}

void THttpExchange::Take()
{
  if (!FFailure.isEmpty())
    return;
  // One byte more than there is room for tells the body is too large; the
  // rest is never copied.
  const qint64 Room = FLimits.SizeLimit - FTaken;
  const qint64 Wanted = Room < std::numeric_limits<qint64>::max() ? Room + 1 : Room;
  const QByteArray Chunk = FReply->read(std::min(Wanted, FReply->bytesAvailable()));
  if (Chunk.size() > Room) {
    Fail(QStringLiteral("%1 sent more than %2 bytes.").arg(Origin()).arg(FLimits.SizeLimit));
    return;
  }
  FTaken += Chunk.size();
  if (Chunk.isEmpty())
    return;
  if (!FSink)
    FResult.Body += Chunk;
  else if (!FSink(Chunk)) {
    FResult.NotStored = true;
    Fail(QStringLiteral("The data from %1 could not be stored.").arg(Origin()));
  }
}

void THttpExchange::ReplyFinished()
{
  if (!FCancelled)
    Take();
  FDeadline.stop();
  FSilence.stop();
  FResult.HttpStatus = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  Finish();
}

void THttpExchange::Finish()
{
  FResult.Cancelled = FCancelled;
  FResult.Reason = FailureReason();
  FResult.Success = FResult.Reason.isEmpty();
  FFinished = true;
  emit Finished();
}

QString THttpExchange::FailureReason() const
{
  if (FCancelled)
    return QStringLiteral("The download from %1 was cancelled.").arg(Origin());
  if (!FFailure.isEmpty())
    return FFailure;
  if (FReply->error() == QNetworkReply::RemoteHostClosedError && FAnnounced > FReceived)
    return QStringLiteral("%1 ended the transfer after %2 of %3 bytes.").arg(Origin()).arg(FReceived).arg(FAnnounced);
  if (FReply->error() != QNetworkReply::NoError)
    return WithoutAddress(FReply->errorString(), FReply->url());
  if (FResult.HttpStatus < 200 || FResult.HttpStatus > 299)
    return QStringLiteral("%1 answered with status %2.").arg(Origin()).arg(FResult.HttpStatus);
  return {};
}

void THttpExchange::Fail(const QString& Reason)
{
  if (FFailure.isEmpty())
    FFailure = Reason;
  FReply->abort();
}
