#pragma once

#include "common/uCommon.h"
#include "platform/Registry.h"
#include "support/LocalHttpServer.h"
#include "support/TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <utility>

// The content service of clip art and sample designs on 127.0.0.1, as the
// browser speaks to it: the category document, each category's best and all
// items, thumbnails and ZIP packages. It becomes the designer's content
// server and download server (whose root answers the internet check) in the
// settings for as long as it lives.
class TLocalContentService {
public:
  explicit TLocalContentService(QString Mode) : FMode(std::move(Mode))
  {
    Server.Serve("/", "up");
    TRegistry Registry;
    Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true);
    Registry.WriteString("DownloadServer", Server.Url("/").toString());
    Registry.WriteString("ContentServer", Root());
  }
  ~TLocalContentService()
  {
    TRegistry Registry;
    if (Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", false)) {
      Registry.DeleteValue("DownloadServer");
      Registry.DeleteValue("ContentServer");
    }
  }

  QString Root() const
  {
    QString Address = Server.Url("").toString();
    return Address.endsWith('/') ? Address.chopped(1) : Address;
  }

  QString RequestPath(const QList<std::pair<QString, QString>>& Content = {}) const
  {
    QUrlQuery Query;
    Query.addQueryItem("product_code", FMode);
    Query.addQueryItem("pw", "palovisterom");
    for (const auto& [Name, Value] : Content)
      Query.addQueryItem(Name, Value);
    QUrl Url("/api/vmrk");
    Url.setQuery(Query);
    return Url.toString(QUrl::FullyEncoded);
  }
  QString ItemsPath(const QString& Code1, const QString& Code2) const
  {
    return RequestPath({{"depth1_code", Code1}, {"depth2_code", Code2}});
  }

  // Categories: each (code, title, subcategories as (code, title)).
  struct TCategory {
    QString Code;
    QString Title;
    QList<std::pair<QString, QString>> Children;
  };
  void ServeCategories(const QList<TCategory>& Categories)
  {
    QJsonArray List;
    for (const TCategory& Category : Categories) {
      QJsonArray Children;
      for (const auto& [Code, Title] : Category.Children)
        Children.append(QJsonObject{{"depth2_code", Code}, {"depth2_title", Title}});
      List.append(QJsonObject{{"depth1_code", Category.Code}, {"depth1_title", Category.Title}, {"data", Children}});
    }
    Server.Serve(RequestPath(), QJsonDocument(QJsonObject{{"category_list", List}}).toJson());
  }

  // An item as the lists name it: its thumbnail and package addresses.
  static QJsonObject Item(const QString& ImageUrl, const QString& FileUrl)
  {
    return QJsonObject{{"image_url", ImageUrl}, {"file_url", FileUrl}};
  }
  void ServeItems(const QString& Code1, const QString& Code2, const QList<QJsonObject>& Best,
                  const QList<QJsonObject>& All)
  {
    QJsonArray BestRows;
    QJsonArray AllRows;
    for (const QJsonObject& Row : Best)
      BestRows.append(Row);
    for (const QJsonObject& Row : All)
      AllRows.append(Row);
    Server.Serve(ItemsPath(Code1, Code2), QJsonDocument(QJsonObject{{"best", BestRows}, {"data", AllRows}}).toJson());
  }

  // A package at /pkg/Name.zip (or at PackagePath) holding the named files,
  // and its thumbnail at /thumb/Name.png; the item that names both.
  QJsonObject AddContent(const QString& Name, const QList<std::pair<QString, QByteArray>>& Files,
                         const QByteArray& Thumbnail, QString PackagePath = {})
  {
    if (PackagePath.isEmpty())
      PackagePath = "/pkg/" + Name + ".zip";
    const QString Folder = FScratch.filePath(Name);
    QDir().mkpath(Folder);
    for (const auto& [File, Bytes] : Files) {
      QFile Out(QDir(Folder).filePath(File));
      Out.open(QIODevice::WriteOnly);
      Out.write(Bytes);
    }
    const QString Zip = FScratch.filePath(Name + ".zip");
    ZipAddFolder(Folder, Zip);
    QFile Packed(Zip);
    Packed.open(QIODevice::ReadOnly);
    Server.Serve(PackagePath, Packed.readAll());
    Server.Serve("/thumb/" + Name + ".png", Thumbnail);
    return Item(Server.Url("/thumb/" + Name + ".png").toString(), Server.Url(PackagePath).toString());
  }

  TLocalHttpServer Server{TrustedTestCertificate()};

private:
  QString FMode;
  QTemporaryDir FScratch;
};
