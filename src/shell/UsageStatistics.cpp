#include "shell/UsageStatistics.h"

#include "common/uCommon.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>

const QString TUsageStatistics::EndpointValueName = QStringLiteral("UsageStatisticsEndpoint");

namespace {

constexpr int RequestTimeoutMs = 5000;
const QString TrackingId = QStringLiteral("UA-587302936-4");

QUrl StatisticsEndpoint()
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKeyReadOnly(DesignerSettingsKey))
    return {};
  const QString Endpoint = Registry.ReadString(TUsageStatistics::EndpointValueName).trimmed();
  return Endpoint.isEmpty() ? QUrl() : QUrl(Endpoint);
}

QNetworkRequest FreshRequest(const QUrl& Url)
{
  QNetworkRequest Request(Url);
  Request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  Request.setTransferTimeout(RequestTimeoutMs);
  return Request;
}

} // namespace

TUsageStatistics::TUsageStatistics(QObject* Parent) : QObject(Parent) {}

QUrlQuery TUsageStatistics::RecordFields(const QString& CodeName)
{
  const QScreen* Screen = QGuiApplication::primaryScreen();
  const QSize ScreenSize = Screen ? Screen->size() : QSize();
  QUrlQuery Fields;
  Fields.addQueryItem("v", "1");
  Fields.addQueryItem("t", "screenview");
  Fields.addQueryItem("tid", TrackingId);
  Fields.addQueryItem("cid", QHostInfo::localHostName().left(256));
  Fields.addQueryItem("an", "VantaMark9");
  Fields.addQueryItem("cd", "Home");
  Fields.addQueryItem("av", GetFileVersionText(QCoreApplication::applicationFilePath()));
  Fields.addQueryItem("sr", QStringLiteral("%1*%2").arg(ScreenSize.width()).arg(ScreenSize.height()));
  Fields.addQueryItem("aiid", CodeName);
  Fields.addQueryItem("dt", CodeName);
  return Fields;
}

void TUsageStatistics::Activate(const QString& CodeName)
{
  if (CheckRunning())
    return;
  FCheck = FManager.get(FreshRequest(QUrl(DownloadServerRoot())));
  connect(FCheck, &QNetworkReply::finished, this, [this, CodeName] { CheckFinished(CodeName); });
}

void TUsageStatistics::CheckFinished(const QString& CodeName)
{
  QNetworkReply* Reply = FCheck;
  const bool Passed = Reply && Reply->error() == QNetworkReply::NoError;
  if (Reply)
    Reply->deleteLater();
  FCheck.clear();
  emit InternetChecked(Passed);
  if (Passed && FFirstOpen) {
    // A failed post is not tried again in the same run.
    FFirstOpen = false;
    Post(CodeName);
  }
}

void TUsageStatistics::Post(const QString& CodeName)
{
  const QUrl Endpoint = StatisticsEndpoint();
  if (!Endpoint.isValid() || Endpoint.isEmpty())
    return;
  QNetworkRequest Request = FreshRequest(Endpoint);
  Request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
  QNetworkReply* Reply = FManager.post(Request, RecordFields(CodeName).toString(QUrl::FullyEncoded).toUtf8());
  connect(Reply, &QNetworkReply::finished, this, [this, Reply] {
    Reply->deleteLater();
    emit RecordPosted();
  });
}
