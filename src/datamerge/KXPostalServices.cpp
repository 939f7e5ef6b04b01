#include "datamerge/KXPostalServices.h"

#include "common/uCommon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString DefaultAddressServiceRoot = QStringLiteral("https://business.juso.go.kr");
const QString PostalScriptSetting = QStringLiteral("PostalSearchServer");
const QString AddressServiceSetting = QStringLiteral("AddressSearchServer");
const QString PostalServicesCarried = QStringLiteral("the postal services are asked");
const QString DefaultAddressServiceKey = QStringLiteral("Rk5XcGhMa2J2cXRwWm9hZWduc0J1eW1rUWFsZHc=");

QString Field(const QJsonObject& Row, const char* Name)
{
  return Row.value(QLatin1String(Name)).toVariant().toString();
}

} // namespace

QString PostalScriptRoot()
{
  // The script lives on the maker's web server unless set apart.
  return ServerSetting(PostalScriptSetting, WebServerRoot());
}

QString AddressServiceRoot()
{
  return ServerSetting(AddressServiceSetting, DefaultAddressServiceRoot);
}

QString AddressServiceKey()
{
  return ServerSetting(QStringLiteral("AddressSearchKey"), DefaultAddressServiceKey);
}

std::optional<QString> TKXPostalScript::Post(const QString& Path, const QString& Field, const QString& Value)
{
  FError = HttpsAddressProblem(PostalScriptRoot(), PostalScriptSetting, PostalServicesCarried);
  if (!FError.isEmpty())
    return std::nullopt;
  const THttpResult Result = FClient.PostFormField(QUrl(PostalScriptRoot() + Path), Field, Value, "a");
  FError = Result.Reason;
  if (!Result.Success)
    return std::nullopt;
  return StripReplyHead(QString::fromUtf8(Result.Body));
}

TAddressServiceAnswer TKXAddressService::Search(const QString& Keyword)
{
  TAddressServiceAnswer Answer;
  // The request carries the service's key, which is never sent in clear.
  Answer.ErrorMessage = HttpsAddressProblem(AddressServiceRoot(), AddressServiceSetting, PostalServicesCarried);
  if (!Answer.ErrorMessage.isEmpty())
    return Answer;
  QUrl Url(AddressServiceRoot() + SearchPath);
  QUrlQuery Query;
  // Every value is percent-encoded whole, so an address reaches the service
  // as typed, whatever words or signs it holds.
  const auto Add = [&Query](const char* Name, const QString& Value) {
    Query.addQueryItem(QLatin1String(Name), QString::fromLatin1(QUrl::toPercentEncoding(Value)));
  };
  Add("confmKey", AddressServiceKey());
  Add("countPerPage", QString::number(FCountPerPage));
  Add("keyword", Keyword);
  Add("resultType", QStringLiteral("json"));
  Add("currentPage", QStringLiteral("1"));
  Url.setQuery(Query);

  const THttpResult Result = FClient.Get(Url);
  if (!Result.Success && Result.HttpStatus != 500) {
    Answer.ErrorMessage = Result.Reason;
    return Answer;
  }
  const QJsonObject Results = QJsonDocument::fromJson(Result.Body).object().value(QLatin1String("results")).toObject();
  const QJsonObject Common = Results.value(QLatin1String("common")).toObject();
  Answer.ErrorCode = Field(Common, "errorCode").remove(QLatin1Char('"'));
  Answer.ErrorMessage = Field(Common, "errorMessage");
  if (Answer.ErrorCode != QLatin1String("0")) {
    if (Answer.ErrorMessage.isEmpty())
      Answer.ErrorMessage = QStringLiteral("The address service answered with status %1.").arg(Result.HttpStatus);
    return Answer;
  }
  for (const QJsonValue& Row : Results.value(QLatin1String("juso")).toArray()) {
    if (Answer.Candidates.size() == FCountPerPage)
      break;
    const QJsonObject Address = Row.toObject();
    const TAddressCandidate Candidate{Field(Address, "zipNo"), Field(Address, "roadAddr"), Field(Address, "jibunAddr")};
    if (IsPostalCode(Candidate.zipNo))
      Answer.Candidates.append(Candidate);
  }
  Answer.Success = true;
  return Answer;
}
