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
// "AddressSearchKey"). Both are asked over HTTPS only, as the address
// service's key travels in its query; an address of another scheme is
// refused, naming its setting, before anything is sent. Every request gives
// up after a bounded wait.
QString PostalScriptRoot();
QString AddressServiceRoot();
QString AddressServiceKey();

// The rows of a search or a district list are a few kilobytes; a road
// name found all over the country stays far below the size bound.
inline constexpr THttpLimits PostalAnswerLimits{1024 * 1024, 60000, 15000};

// The maker's script answers a multipart form of one field with a text
// whose two header lines are dropped here.
class TKXPostalScript {
public:
  static inline const QString SearchPath = QStringLiteral("/batch/zipcode_result2.php");
  static inline const QString DistrictPath = QStringLiteral("/batch/zipcode_gugun.php");

  explicit TKXPostalScript(const THttpLimits& Limits = PostalAnswerLimits) { FClient.SetLimits(Limits); }

  // nullopt when the request failed, with the reason in Error().
  std::optional<QString> Post(const QString& Path, const QString& Field, const QString& Value);
  const QString& Error() const { return FError; }

private:
  THttpClient FClient;
  QString FError;
};

// What the road-name address service answered for one keyword.
struct TAddressServiceAnswer {
  // The request went through and the service's error code was "0".
  bool Success = false;
  QString ErrorCode;
  QString ErrorMessage;
  // At most as many as were asked for, each with a postal code; whatever
  // else the service sent is left out.
  QList<TAddressCandidate> Candidates;
};

class TKXAddressService {
public:
  static inline const QString SearchPath = QStringLiteral("/addrlink/addrLinkApi.do");

  explicit TKXAddressService(int CountPerPage, const THttpLimits& Limits = PostalAnswerLimits)
      : FCountPerPage(CountPerPage)
  {
    FClient.SetLimits(Limits);
  }

  TAddressServiceAnswer Search(const QString& Keyword);
  void Abort() { FClient.Abort(); }

private:
  THttpClient FClient;
  int FCountPerPage;
};
