/*
 * Turns the signal-driven THttpExchange into calls that return a finished result. The public
 * requests differ only in the sender and the sink they hand to Run, which builds an exchange from
 * the current limits, starts it and waits in a local event loop for Finished. Meanwhile FRunning
 * points at that exchange on Run's stack, which is how Abort reaches it from a handler inside the
 * loop.
 */
#include "platform/HttpClient.h"

#include "platform/FileReplacement.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

THttpResult NotStored(int HttpStatus, const QString& Reason)
{
  THttpResult Result;
  Result.HttpStatus = HttpStatus;
  Result.Reason = Reason;
  Result.NotStored = true;
  return Result;
}

} // namespace

THttpClient::THttpClient(int TimeoutMs) : FTimeoutMs(TimeoutMs) {}

THttpResult THttpClient::Get(const QUrl& Url)
{
  return Run(Url, SendGet(), nullptr);
}

THttpResult THttpClient::PostFormField(const QUrl& Url, const QString& Field, const QString& Value,
                                       const QByteArray& UserAgent)
{
  // A redirect is followed with the same form, made anew for each request.
  const auto Send = [&](QNetworkRequest& Request) {
    auto* Form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart Part;
    Part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
    Part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"") + Field.toUtf8() + QByteArrayLiteral("\""));
    Part.setBody(Value.toUtf8());
    Form->append(Part);
    Request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    QNetworkReply* Reply = FManager.post(Request, Form);
    // Sending reads from the form, so it must live as long as the reply; as its child it is
    // deleted with it, once for each redirect.
    Form->setParent(Reply);
    return Reply;
  };
  return Run(Url, Send, nullptr);
}

THttpResult THttpClient::Download(const QUrl& Url, const QString& FileName)
{
  TFileReplacement file(FileName);
  if (!file.open(QIODevice::WriteOnly))
    return NotStored(0, file.errorString());
  // A short write makes the sink return false, which ends the exchange with NotStored set.
  THttpResult result =
      Run(Url, SendGet(), [&file](const QByteArray& Chunk) { return file.write(Chunk) == Chunk.size(); });
  if (!result.Success)
    return result;
  if (!file.Commit())
    return NotStored(result.HttpStatus, file.errorString());
  return result;
}

void THttpClient::Abort()
{
  if (FRunning)
    FRunning->Abort();
}

THttpExchange::TSend THttpClient::SendGet()
{
  return [this](QNetworkRequest& Request) { return FManager.get(Request); };
}

THttpResult THttpClient::Run(const QUrl& Url, const THttpExchange::TSend& Send, const THttpExchange::TSink& Sink)
{
  THttpExchange exchange({FSizeLimit, FDeadlineMs, FTimeoutMs}, Sink);
  if (FOnProgress)
    QObject::connect(&exchange, &THttpExchange::Progress, FOnProgress);
  QEventLoop loop;
  QObject::connect(&exchange, &THttpExchange::Finished, &loop, &QEventLoop::quit);
  FRunning = &exchange;
  exchange.Start(Url, Send);
  // An exchange that ended inside Start has already emitted Finished, and quit does nothing to a
  // loop not yet running, so exec would never return.
  if (!exchange.IsFinished())
    loop.exec();
  FRunning = nullptr;
  return exchange.Result();
}
