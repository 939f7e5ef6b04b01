#pragma once

#include "platform/HttpClient.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// A category of the content service, with its subcategories.
struct TKXContentCategory {
  QString Code;
  QString Title;
  QList<TKXContentCategory> Children;
};

// One clip art or sample design: its thumbnail and its package.
struct TKXContentItem {
  QString ImageUrl;
  QString FileUrl;
};

struct TKXContentItems {
  QList<TKXContentItem> Best;
  QList<TKXContentItem> All;
};

// What one answer of the content service may take, by its kind.
struct TKXContentLimits {
  // The category tree and a category's item lists.
  THttpLimits Listing;
  // A thumbnail or the preview of an item.
  THttpLimits Picture;
  // An item's ZIP package.
  THttpLimits Package;
};

// The maker's content service of clip art ("clipart") and sample designs
// ("sdesign"): JSON over HTTP below "/api/vmrk" of a base address. The base
// address and the service's access value are settings of the designer's key
// ("ContentServer", "ContentServicePassword"). Every answer keeps within the
// limits of its kind; a failed request leaves its reason in Error().
class TKXContentService {
public:
  static constexpr int DefaultTimeoutMs = 15000;
  // Thousands of items fit a listing, the largest picture a preview shows
  // fits its bound, and the packages, a few metafiles or a design each, stay
  // far below theirs.
  static constexpr TKXContentLimits DefaultLimits{{2 * 1024 * 1024, 60000, DefaultTimeoutMs},
                                                  {4 * 1024 * 1024, 60000, DefaultTimeoutMs},
                                                  {64 * 1024 * 1024, 10 * 60000, DefaultTimeoutMs}};

  explicit TKXContentService(QString FormType = QString());

  void SetFormType(const QString& FormType) { FFormType = FormType; }

  static QString BaseAddress();
  static QString AccessValue();

  void SetLimits(const TKXContentLimits& Limits) { FLimits = Limits; }
  const QString& Error() const { return FError; }

  std::optional<QList<TKXContentCategory>> Categories();
  std::optional<TKXContentItems> Items(const QString& Code1, const QString& Code2);
  // Addresses without host are taken relative to the base address.
  THttpResult FetchPicture(const QString& Address);
  // The package is written to FileName, which only changes when all of it
  // arrived and reached the disk.
  THttpResult DownloadPackage(const QString& Address, const QString& FileName);
  // Ends the running request (the window closes meanwhile).
  void Abort() { FClient.Abort(); }

private:
  std::optional<QJsonObject> Request(const QList<std::pair<QString, QString>>& Content);
  static QUrl Resolved(const QString& Address);
  // Why Url may not be asked: plain HTTP would let anyone on the way swap
  // the content; empty for any other address, which the client judges.
  static QString PlainHttpProblem(const QUrl& Url);
  static THttpResult Refused(const QString& Problem);

  QString FFormType;
  THttpClient FClient;
  TKXContentLimits FLimits = DefaultLimits;
  QString FError;
};
