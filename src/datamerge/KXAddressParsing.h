#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Korean address texts taken apart and rebuilt for the postal-code windows:
// the catalogue's parcel-number conditions, the road-name script's query
// text and replies, and the keywords sent to the road-name address service.

// The full province name for the first word of an address ("서울" gives
// "서울특별시"); empty when the word names no province.
QString ProvinceOfWord(const QString& Word);

// ---- Parcel-number search over the catalogue table TAZIP ----

enum class TParcelSearchKind { PostalCode = 0, Dong = 1 };

// One statement on TAZIP: a condition and an order line whose typed values
// travel only as the bound parameters in Params.
struct TParcelQuery {
  QString Condition;
  QString Order;
  QVariantMap Params;
  QString SQL() const;
};

// Province "전국" and district "전체" stand for all of them.
struct TParcelSearch {
  TParcelSearchKind Kind = TParcelSearchKind::Dong;
  QString Keyword;
  QString Province;
  QString District;
  // The keyword may stand anywhere in the dong or code, not only at its start.
  bool Anywhere = false;
};

// The keyword of a postal-code search without its first "-"; it must then
// be five characters long.
QString PostalCodeKeyword(const QString& Keyword);
bool IsValidPostalCodeKeyword(const QString& Keyword);

TParcelQuery BuildParcelQuery(const TParcelSearch& Search);

// Whether a search that found nothing is tried again with the keyword
// anywhere: not for the merged dongs, whose renamed search comes next.
bool RetriesAnywhere(const QString& Keyword);

// The name a dong keyword has since its dong was merged with a neighbour
// ("면목3동" is searched as "면목3.8동"); other keywords cut before "동".
QString RenameMergedDong(const QString& Keyword);

// The statement of the old-to-new code conversion.
TParcelQuery BuildCodeConversionQuery(const QString& OldCode);

// ---- Road-name search through the postal search script ----

enum class TRoadSearchKind { RoadName = 0, Detailed = 1, FullAddress = 2, SimpleRoad = 3 };

// What the road-name page holds; placeholders are already blanked.
struct TRoadSearch {
  TRoadSearchKind Kind = TRoadSearchKind::RoadName;
  QString RoadName;
  QString Province;
  QString District;
  QString Road;
  QString BuildingNumber;
  bool ExactNumbers = true;
  QString FullAddress;
};

// The parts of a full road-name address.
struct TFullAddress {
  QString Province;
  QString District;
  QString Town;
  QString Road;
  QString MainNumber;
  QString SubNumber;
};

std::optional<TFullAddress> ParseFullAddress(const QString& Text);

// A typed text as a string literal of the script's query: reduced to
// letters, digits, blanks and hyphens, in single quotes. Modifier letters go
// too: U+02BC and its kin look like quotes, and a conversion on the way to
// the script's database may turn them into one.
QString ScriptLiteral(const QString& Text);
QString ScriptLikeLiteral(const QString& Text);

// Whether a typed term keeps a letter or digit in its literal: a term of
// signs alone ("'", "%") becomes '%%' and would ask for the whole table.
bool IsSearchTerm(const QString& Text);

QString FullAddressConditions(const TFullAddress& Address);

// The query text the script runs; "err" when a full address cannot be read.
QString BuildRoadQuery(const TRoadSearch& Search);
inline const QString RoadQueryError = QStringLiteral("err");

// The script's reply without its two header lines.
QString StripReplyHead(const QString& Reply);

struct TRoadResult {
  QString PostalCode;
  QString Address;
};

// Whether a service's answer is a postal code as they are written: the five
// digits of today's codes, or the six of the old ones with or without their
// hyphen ("135-503"). Nothing else goes into a record as its code.
bool IsPostalCode(const QString& Text);

// The script's rows; a row whose code is no postal code is left out.
QList<TRoadResult> ParseRoadReply(const QString& Reply);

// The district list of a province, beginning with "구군시".
QStringList ParseDistrictReply(const QString& Reply);

// ---- Keywords for the road-name address service ----

// Upper-cased, without the characters the service reads as operators, blank
// runs made single, and the renamed districts and towns put right.
QString NormalizeAddress(const QString& Address);

inline const QString KeywordError = QStringLiteral("주소오류");

// Answers how many addresses the service finds for a keyword.
using TMatchCounter = std::function<int(const QString& Keyword)>;

// The words of an address, used up from the front by the Parse* steps.
class TAddressWords {
public:
  explicit TAddressWords(const QString& Address);
  bool IsEmpty() const { return FWords.isEmpty(); }
  int Count() const { return static_cast<int>(FWords.size()); }
  QString Peek(int Ahead = 0) const { return FWords.value(Ahead).trimmed(); }
  void Replace(int Ahead, const QString& Word) { FWords[Ahead] = Word; }
  void Take(int Count = 1) { FWords.remove(0, Count); }

private:
  QStringList FWords;
};

// Each answers nullopt when the address cannot be read (the keyword is then
// KeywordError).
std::optional<QString> ParseProvince(TAddressWords& Words);
std::optional<QString> ParseCity(TAddressWords& Words, const QString& Province);
QString ParseTown(TAddressWords& Words);
std::optional<QString> ParseDongOrRoad(TAddressWords& Words);
QString ParseBuildingNumber(TAddressWords& Words, const QString& Prefix, const TMatchCounter& CountMatches);
QString ParseApartmentName(const TAddressWords& Words);

// A keyword rebuilt from the address's parts, for an address that found
// nothing as typed; KeywordError when its parts cannot be read.
QString BuildFallbackKeyword(const QString& Address, const TMatchCounter& CountMatches);

// ---- Candidates the service answered ----

struct TAddressCandidate {
  QString zipNo;
  QString roadAddr;
  QString jibunAddr;
};

bool ShareOnePostalCode(const QList<TAddressCandidate>& Candidates);

// The candidate that is the address (blanks aside), or with WordLevel the
// only one whose words cover the address's words: the only parcel address
// they cover or, when they cover none, the only road address; -1 when none
// or several are.
int FindExactCandidate(const QString& Address, const QList<TAddressCandidate>& Candidates, bool WordLevel);
