/*
 * Asks the content service for its category tree and item lists, and fetches the pictures and
 * packages these lists point to. Categories and Items go through Request, which builds the query,
 * checks the answer and keeps the reason of a failure in FError. FetchPicture and DownloadPackage
 * resolve the item's address themselves and report failure only in the result they return. One
 * HTTP client serves every call, so each sets the limits of its own kind just before asking.
 */
#include "editors/KXContentService.h"

#include "platform/Registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <utility>

namespace {

const QString DesignerKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");
const QString DefaultBaseAddress = QStringLiteral("https://content.invalid");
const QString DefaultAccessValue = QStringLiteral("palovisterom");

// The registry is read on each call, so a changed setting counts from the next request. A value
// that exists but is empty is returned as it is, not replaced by Default.
QString Setting(const QString& Name, const QString& Default)
{
  TRegistry Registry;
  if (Registry.OpenKeyReadOnly(DesignerKey) && Registry.ValueExists(Name))
    return Registry.ReadString(Name);
  return Default;
}

QString Field(const QJsonObject& Row, const char* Name)
{
  // Going through a variant turns a number into text too, so a code may arrive as 12 or "12"; a
  // missing field gives the empty text.
  return Row.value(QLatin1String(Name)).toVariant().toString();
}

QList<TKXContentItem> ItemsOf(const QJsonValue& Rows)
{
  QList<TKXContentItem> Items;
  // A missing list or a value of another type reads as an empty array and gives no items.
  for (const QJsonValue& Row : Rows.toArray())
    Items.append({Field(Row.toObject(), "image_url"), Field(Row.toObject(), "file_url")});
  return Items;
}

} // namespace

TKXContentService::TKXContentService(QString FormType) : FFormType(std::move(FormType)) {}

QString TKXContentService::BaseAddress()
{
  return Setting(QStringLiteral("ContentServer"), DefaultBaseAddress);
}

QString TKXContentService::AccessValue()
{
  return Setting(QStringLiteral("ContentServicePassword"), DefaultAccessValue);
}

std::optional<QJsonObject> TKXContentService::Request(const QList<std::pair<QString, QString>>& Content)
{
  QUrl Url(BaseAddress() + QStringLiteral("/api/vmrk"));
  QUrlQuery Query;
  Query.addQueryItem(QStringLiteral("product_code"), FFormType);
  Query.addQueryItem(QStringLiteral("pw"), AccessValue());
  // A parameter without value is still sent, as "name=".
  for (const auto& [Name, Value] : Content)
    Query.addQueryItem(Name, Value.isNull() ? QStringLiteral("") : Value);
  Url.setQuery(Query);
  FClient.SetLimits(FLimits.Listing);
  // Checked before anything is sent, since the query carries the access value.
  const QString Plain = PlainHttpProblem(Url);
  const THttpResult Answer = Plain.isEmpty() ? FClient.Get(Url) : Refused(Plain);
  QJsonParseError Parse;
  const QJsonDocument Document = QJsonDocument::fromJson(Answer.Body, &Parse);
  if (!Answer.Success || Answer.HttpStatus != 200 || Parse.error != QJsonParseError::NoError || !Document.isObject()) {
    // The transport's reason goes first: a failed request may have no body, and the parse error
    // that follows from that would hide the real cause.
    FError = !Answer.Success
                 ? Answer.Reason
                 : QStringLiteral("The content service answered no JSON document (%1).").arg(Parse.errorString());
    return std::nullopt;
  }
  FError.clear();
  return Document.object();
}

// No value means the request failed; an empty list means the service answered without categories.
// Only two levels are read, so a subcategory's Children stay empty.
std::optional<QList<TKXContentCategory>> TKXContentService::Categories()
{
  const std::optional<QJsonObject> Document = Request({});
  if (!Document)
    return std::nullopt;
  QList<TKXContentCategory> Categories;
  for (const QJsonValue& Value : Document->value(QStringLiteral("category_list")).toArray()) {
    const QJsonObject Row = Value.toObject();
    TKXContentCategory Category{Field(Row, "depth1_code"), Field(Row, "depth1_title"), {}};
    for (const QJsonValue& Sub : Row.value(QStringLiteral("data")).toArray())
      Category.Children.append({Field(Sub.toObject(), "depth2_code"), Field(Sub.toObject(), "depth2_title"), {}});
    Categories.append(Category);
  }
  return Categories;
}

std::optional<TKXContentItems> TKXContentService::Items(const QString& Code1, const QString& Code2)
{
  const std::optional<QJsonObject> Document =
      Request({{QStringLiteral("depth1_code"), Code1}, {QStringLiteral("depth2_code"), Code2}});
  if (!Document)
    return std::nullopt;
  return TKXContentItems{ItemsOf(Document->value(QStringLiteral("best"))),
                         ItemsOf(Document->value(QStringLiteral("data")))};
}

QUrl TKXContentService::Resolved(const QString& Address)
{
  // The added slash makes a relative address continue below the base path: with base path /x,
  // "a.png" becomes /x/a.png, where without it the last segment would be replaced. A complete
  // address keeps its own host.
  return QUrl(BaseAddress() + QLatin1Char('/')).resolved(QUrl(Address));
}

QString TKXContentService::PlainHttpProblem(const QUrl& Url)
{
  // QUrl stores the scheme in lower case, so "HTTP" is caught as well.
  if (Url.scheme() != QLatin1String("http"))
    return {};
  return QStringLiteral("http://%1 is not an HTTPS address (the setting 'ContentServer' or an address the content "
                        "service sent); content is downloaded over HTTPS only.")
      .arg(Url.host());
}

THttpResult TKXContentService::Refused(const QString& Problem)
{
  THttpResult Result;
  Result.Reason = Problem;
  return Result;
}

THttpResult TKXContentService::FetchPicture(const QString& Address)
{
  const QUrl Url = Resolved(Address);
  // Tested on the resolved address, as the plain scheme may come from the base address or from the
  // item itself.
  if (const QString Problem = PlainHttpProblem(Url); !Problem.isEmpty())
    return Refused(Problem);
  FClient.SetLimits(FLimits.Picture);
  return FClient.Get(Url);
}

THttpResult TKXContentService::DownloadPackage(const QString& Address, const QString& FileName)
{
  const QUrl Url = Resolved(Address);
  if (const QString Problem = PlainHttpProblem(Url); !Problem.isEmpty())
    return Refused(Problem);
  FClient.SetLimits(FLimits.Package);
  return FClient.Download(Url, FileName);
}
