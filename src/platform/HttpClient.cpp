#include "platform/HttpClient.h"

#include "platform/FileReplacement.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

THttpClient::THttpClient(int TimeoutMs) : FTimeoutMs(TimeoutMs) {}

THttpResult THttpClient::Get(const QUrl& Url)
{
  return Run(Url, nullptr);
}

THttpResult THttpClient::PostFormField(const QUrl& Url, const QString& Field, const QString& Value,
                                       const QByteArray& UserAgent)
{
  auto* Form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  QHttpPart Part;
  Part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
  Part.setHeader(QNetworkRequest::ContentDispositionHeader,
                 QByteArrayLiteral("form-data; name=\"") + Field.toUtf8() + QByteArrayLiteral("\""));
  Part.setBody(Value.toUtf8());
  Form->append(Part);
  return Run(
      Url,
      [&](QNetworkRequest& Request) {
        Request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
        QNetworkReply* Reply = FManager.post(Request, Form);
        Form->setParent(Reply);
        return Reply;
      },
      nullptr);
}

THttpResult THttpClient::Download(const QUrl& Url, const QString& FileName)
{
  TFileReplacement file(FileName);
  if (!file.open(QIODevice::WriteOnly))
    return {false, 0, file.errorString(), {}};
  THttpResult result = Run(Url, [&file](const QByteArray& Chunk) { return file.write(Chunk) == Chunk.size(); });
  if (!result.Success)
    return result;
  if (!file.Commit())
    return {false, result.HttpStatus, file.errorString(), {}};
  return result;
}

void THttpClient::Abort()
{
  if (FRunning) {
    FAborted = true;
    FRunning->abort();
  }
}

THttpResult THttpClient::Run(const QUrl& Url, const std::function<bool(const QByteArray&)>& Sink)
{
  return Run(
      Url, [this](QNetworkRequest& Request) { return FManager.get(Request); }, Sink);
}

THttpResult THttpClient::Run(const QUrl& Url, const std::function<QNetworkReply*(QNetworkRequest&)>& Start,
                             const std::function<bool(const QByteArray&)>& Sink)
{
  QNetworkRequest request(Url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  const std::unique_ptr<QNetworkReply> reply(Start(request));
  FRunning = reply.get();
  FAborted = false;

  THttpResult result;
  bool timedOut = false;
  bool sinkFailed = false;
  QTimer silence;
  silence.setSingleShot(true);
  silence.setInterval(FTimeoutMs);
  QObject::connect(&silence, &QTimer::timeout, [&] {
    timedOut = true;
    reply->abort();
  });
  const auto takeBody = [&] {
    const QByteArray chunk = reply->readAll();
    if (!Sink)
      result.Body += chunk;
    else if (!sinkFailed && !Sink(chunk)) {
      sinkFailed = true;
      reply->abort();
    }
  };
  QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
    silence.start();
    takeBody();
  });
  qint64 received = 0;
  qint64 announced = -1;
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, [&](qint64 Received, qint64 Total) {
    silence.start();
    received = Received;
    announced = Total;
    if (FOnProgress)
      FOnProgress(Received, Total);
  });

  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  silence.start();
  if (!reply->isFinished())
    loop.exec();
  silence.stop();
  FRunning = nullptr;
  result.Cancelled = FAborted;
  if (!timedOut && !sinkFailed && !FAborted)
    takeBody();

  result.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (FAborted)
    result.Reason = QStringLiteral("The download from %1 was cancelled.").arg(Url.toDisplayString());
  else if (timedOut)
    result.Reason = QStringLiteral("%1 did not answer within %2 ms.").arg(Url.toDisplayString()).arg(FTimeoutMs);
  else if (sinkFailed)
    result.Reason = QStringLiteral("The data from %1 could not be stored.").arg(Url.toDisplayString());
  else if (reply->error() == QNetworkReply::RemoteHostClosedError && announced > received)
    result.Reason = QStringLiteral("%1 ended the transfer after %2 of %3 bytes.")
                        .arg(Url.toDisplayString())
                        .arg(received)
                        .arg(announced);
  else if (reply->error() != QNetworkReply::NoError)
    result.Reason = reply->errorString();
  else if (result.HttpStatus < 200 || result.HttpStatus > 299)
    result.Reason = QStringLiteral("%1 answered with status %2.").arg(Url.toDisplayString()).arg(result.HttpStatus);
  result.Success = result.Reason.isEmpty();
  return result;
}
