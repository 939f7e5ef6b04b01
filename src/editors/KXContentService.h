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

// The maker's content service of clip art ("clipart") and sample designs
// ("sdesign"): JSON over HTTP below "/api/vmrk" of a base address. The base
// address and the service's access value are settings of the designer's key
// ("ContentServer", "ContentServicePassword"). A request that gets no answer
// within the timeout fails; a failed request leaves its reason in Error().
class TKXContentService {
public:
  static constexpr int DefaultTimeoutMs = 15000;

  explicit TKXContentService(QString FormType = QString());

  void SetFormType(const QString& FormType) { FFormType = FormType; }

  static QString BaseAddress();
  static QString AccessValue();

  void SetTimeoutMs(int TimeoutMs) { FClient.SetTimeoutMs(TimeoutMs); }
  const QString& Error() const { return FError; }

  std::optional<QList<TKXContentCategory>> Categories();
  std::optional<TKXContentItems> Items(const QString& Code1, const QString& Code2);
  // A thumbnail, preview or package; an address without host is taken
  // relative to the base address.
  THttpResult Fetch(const QString& Address);
  // Ends the running request (the window closes meanwhile).
  void Abort() { FClient.Abort(); }

private:
  std::optional<QJsonObject> Request(const QList<std::pair<QString, QString>>& Content);

  QString FFormType;
  THttpClient FClient;
  QString FError;
};
