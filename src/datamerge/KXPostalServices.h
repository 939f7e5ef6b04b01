#pragma once

#include "datamerge/KXAddressParsing.h"
#include "platform/HttpClient.h"

#include <QList>
#include <QString>

#include <optional>

// The two postal services, both at addresses kept as settings of the
// designer's key: the maker's postal search script ("PostalSearchServer",
// by default the maker's web server) and the public road-name address
// search service ("AddressSearchServer", with its approval key
// "AddressSearchKey"). Every request gives up after a bounded wait.
QString PostalScriptRoot();
QString AddressServiceRoot();
QString AddressServiceKey();

// The maker's script answers a multipart form of one field with a text
// whose two header lines are dropped here.
class TKXPostalScript {
public:
  static constexpr int TimeoutMs = 15000;
  static inline const QString SearchPath = QStringLiteral("/batch/zipcode_result2.php");
  static inline const QString DistrictPath = QStringLiteral("/batch/zipcode_gugun.php");

  TKXPostalScript() : FClient(TimeoutMs) {}

  // nullopt when the request failed.
  std::optional<QString> Post(const QString& Path, const QString& Field, const QString& Value);

private:
  THttpClient FClient;
};

// What the road-name address service answered for one keyword.
struct TAddressServiceAnswer {
  // The request went through and the service's error code was "0".
  bool Success = false;
  QString ErrorCode;
  QString ErrorMessage;
  QList<TAddressCandidate> Candidates;
};

class TKXAddressService {
public:
  static constexpr int TimeoutMs = 15000;
  static inline const QString SearchPath = QStringLiteral("/addrlink/addrLinkApi.do");

  explicit TKXAddressService(int CountPerPage) : FClient(TimeoutMs), FCountPerPage(CountPerPage) {}

  TAddressServiceAnswer Search(const QString& Keyword);
  void Abort() { FClient.Abort(); }

private:
  THttpClient FClient;
  int FCountPerPage;
};
