/*
 * Checks the internet when activated, unless a check is already running, and posts one
 * form-encoded record after the first check that passes. Activate keeps the running check in
 * FCheck; its Finished signal leads to CheckFinished, which lets it go, reports the outcome and
 * calls Post while FFirstOpen still holds. Both exchanges send through FManager, so this object
 * has to outlive them, which their parent link to it ensures.
 */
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

const QString TrackingId = QStringLiteral("UA-587302936-4");

QUrl StatisticsEndpoint()
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKeyReadOnly(DesignerSettingsKey))
    return {};
  const QString Endpoint = Registry.ReadString(TUsageStatistics::EndpointValueName).trimmed();
  return Endpoint.isEmpty() ? QUrl() : QUrl(Endpoint);
}

// QUrlQuery writes a null value as a bare key; the endpoint takes every field
// as key=value, so an unknown stock code or version goes as an empty value.
void AddField(QUrlQuery& Fields, const QString& Key, const QString& Value)
{
  Fields.addQueryItem(Key, Value.isNull() ? QString(QLatin1String("")) : Value);
}

} // namespace

TUsageStatistics::TUsageStatistics(QObject* Parent) : QObject(Parent) {}

QUrlQuery TUsageStatistics::RecordFields(const QString& CodeName)
{
  const QScreen* Screen = QGuiApplication::primaryScreen();
  // Without a screen the size is invalid and sr reads "-1*-1"; a screen of 1920 by 1080 gives
  // "1920*1080".
  const QSize ScreenSize = Screen ? Screen->size() : QSize();
  QUrlQuery Fields;
  AddField(Fields, "v", "1");
  AddField(Fields, "t", "screenview");
  AddField(Fields, "tid", TrackingId);
  AddField(Fields, "cid", QHostInfo::localHostName().left(256));
  AddField(Fields, "an", "VantaMark9");
  AddField(Fields, "cd", "Home");
  AddField(Fields, "av", GetFileVersionText(QCoreApplication::applicationFilePath()));
  AddField(Fields, "sr", QStringLiteral("%1*%2").arg(ScreenSize.width()).arg(ScreenSize.height()));
  AddField(Fields, "aiid", CodeName);
  AddField(Fields, "dt", CodeName);
  return Fields;
}

void TUsageStatistics::Activate(const QString& CodeName)
{
  // An activation during a check is dropped together with its CodeName; the record then names the
  // page of the activation that started the check.
  if (CheckRunning())
    return;
  FCheck = new THttpExchange(InternetCheckLimits, nullptr, this);
  connect(FCheck, &THttpExchange::Finished, this, [this, CodeName] { CheckFinished(CodeName); });
  FCheck->Start(QUrl(DownloadServerRoot()), [this](QNetworkRequest& Request) { return FManager.get(Request); });
}

void TUsageStatistics::CheckFinished(const QString& CodeName)
{
  const bool Passed = InternetCheckPassed(FCheck->Result().HttpStatus);
  // Deleted later because this runs inside the exchange's own Finished signal. FCheck is cleared
  // before InternetChecked goes out, so a slot may already call Activate again.
  FCheck->deleteLater();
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
  // FFirstOpen is already false here, so a run without an endpoint has used its one attempt, and
  // RecordPosted is not emitted.
  if (!Endpoint.isValid() || Endpoint.isEmpty())
    return;
  // The answer says nothing; it is read only within the check's small limits.
  auto* Exchange = new THttpExchange(InternetCheckLimits, nullptr, this);
  // RecordPosted follows the end of the exchange whatever its result, so it does not prove that
  // the endpoint took the record.
  connect(Exchange, &THttpExchange::Finished, this, [this, Exchange] {
    Exchange->deleteLater();
    emit RecordPosted();
  });
  const QByteArray Record = RecordFields(CodeName).toString(QUrl::FullyEncoded).toUtf8();
  Exchange->Start(Endpoint, [this, Record](QNetworkRequest& Request) {
    Request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    return FManager.post(Request, Record);
  });
}
