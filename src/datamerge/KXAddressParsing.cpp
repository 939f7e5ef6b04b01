/*
 * Turns typed Korean addresses and search choices into query texts and keywords, and reads the
 * replies and candidates that come back. Address parsing walks a TAddressWords from the front: a
 * step takes the words it recognises and leaves the rest, so province, city, town, dong or road,
 * and number must be parsed in that order. std::nullopt from a step ends the parse as failed,
 * while an empty string means that the level is absent. Parcel queries carry their values as named
 * parameters; road queries are a single text whose values pass through ScriptLiteral.
 */
#include "datamerge/KXAddressParsing.h"

#include "common/uCommonText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// These two choices stand for "no filter": BuildParcelQuery adds a province or district condition
// only for other values.
const QString AllProvinces = QStringLiteral("전국");
const QString AllDistricts = QStringLiteral("전체");

QStringList WordsOf(const QString& Text)
{
  return Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Characters is a set of single characters, not one suffix: u"로길" accepts a word ending in either
// 로 or 길.
bool EndsWithAnyOf(const QString& Word, QStringView Characters)
{
  return !Word.isEmpty() && Characters.contains(Word.back());
}

bool HoldsAnyOf(const QString& Word, std::initializer_list<const char16_t*> Parts)
{
  for (const char16_t* Part : Parts)
    if (Word.contains(QStringView(Part)))
      return true;
  return false;
}

// Accepts ASCII digits only, unlike QChar::isDigit, and an empty text does not count as a number.
bool IsDigitsOnly(const QString& Text)
{
  if (Text.isEmpty())
    return false;
  for (QChar Character : Text)
    if (Character < QLatin1Char('0') || Character > QLatin1Char('9'))
      return false;
  return true;
}

// Cities whose districts are often typed glued to the city name.
constexpr std::initializer_list<const char16_t*> CitiesWithDistricts = {u"고양시", u"부천시", u"성남시", u"수원시",
                                                                        u"안산시", u"용인시", u"전주시", u"창원시",
                                                                        u"천안시", u"청주시", u"포항시"};

// Word must hold 시, which the caller's city checks ensure: "수원시팔달구" becomes "수원시 팔달구".
QString BlankAfterFirstCity(const QString& Word)
{
  QString Spaced = Word;
  Spaced.insert(Word.indexOf(QStringLiteral("시")) + 1, QLatin1Char(' '));
  return Spaced;
}

// The city step of both the full-address parser and the keyword rebuilding;
// the rebuilding knows two more cities and the town of 화성시 renamed.
std::optional<QString> ParseCityOrDistrict(TAddressWords& Words, const QString& Province, bool ForKeyword)
{
  // 세종 has no district level, so the step succeeds with an empty text and takes no word; a missing
  // word for another province is a failure instead.
  if (Province.contains(QStringLiteral("세종")))
    return QString();
  if (Words.IsEmpty())
    return std::nullopt;
  const QString Word = Words.Peek();
  const bool Hwaseong = ForKeyword && Word.contains(QStringLiteral("화성시"));
  if (!HoldsAnyOf(Word, CitiesWithDistricts) && !Hwaseong && !(ForKeyword && Word.contains(QStringLiteral("안양시")))) {
    Words.Take();
    return Word;
  }
  // A city word that also holds 구 has its district glued on, so one word gives both levels.
  if (Word.contains(QStringLiteral("구"))) {
    Words.Take();
    return BlankAfterFirstCity(Word);
  }
  // 부천시 is complete without a district, so the next word is left for the following step.
  if (Word.contains(QStringLiteral("부천시"))) {
    Words.Take();
    return Word;
  }
  if (Hwaseong) {
    Words.Take();
    // The city word is already taken, so index 0 is the word after it. The new name stays in
    // Words, where ParseTown accepts it for its ending 읍.
    if (Words.Peek().contains(QStringLiteral("남양")))
      Words.Replace(0, QStringLiteral("남양읍"));
    return Word;
  }
  // Without a district the city word is not taken. In keyword rebuilding, ParseDongOrRoad can then
  // join it with the next word, as in "수원시 정자동".
  if (!Words.Peek(1).contains(QStringLiteral("구")))
    return QString();
  const QString Joined = Word + QLatin1Char(' ') + Words.Peek(1);
  Words.Take(2);
  return Joined;
}

// Only the first hyphen splits: "12-3" gives "12" and "3", and a number without a hyphen gives an
// empty second part.
std::pair<QString, QString> SplitAtFirstHyphen(const QString& Number)
{
  const qsizetype Hyphen = Number.indexOf(QLatin1Char('-'));
  if (Hyphen < 0)
    return {Number, QString()};
  return {Number.left(Hyphen), Number.mid(Hyphen + 1)};
}

// Parts must not be empty, or the text would begin "WHERE  and"; BuildParcelQuery checks this
// before calling. The fixed last condition leaves out rows whose NEW_ZIPCODE is empty.
QString ConditionsForParts(const QStringList& Parts)
{
  if (Parts.size() == 1)
    return QStringLiteral("WHERE %1 and NEW_ZIPCODE <> ''").arg(Parts.first());
  QStringList Bracketed;
  for (const QString& Part : Parts)
    Bracketed << QLatin1Char('(') + Part + QLatin1Char(')');
  return QStringLiteral("WHERE %1 and NEW_ZIPCODE <> ''").arg(Bracketed.join(QStringLiteral(" AND ")));
}

// Merged dongs: a keyword holding the prefix and one of the old names is
// searched under the merged name.
struct TMergedDong {
  const char16_t* Prefix;
  std::initializer_list<const char16_t*> OldNames;
  const char16_t* MergedName;
};

// The old names are written without 동 because RenameMergedDong cuts the keyword there before
// comparing.
const std::array<TMergedDong, 4> MergedDongs{{
    {u"면목", {u"면목3", u"면목8"}, u"면목3.8동"},
    {u"상계", {u"상계3", u"상계4"}, u"상계3.4동"},
    {u"상계", {u"상계6", u"상계7"}, u"상계6.7동"},
    {u"공릉", {u"공릉1", u"공릉3"}, u"공릉1.3동"},
}};

QString WithoutBlanks(const QString& Text)
{
  QString Result = Text;
  Result.remove(QLatin1Char(' '));
  return Result;
}

} // namespace

// Gives the full province name for a typed word, or an empty text when none is recognised. The
// first table matches a part anywhere in the word, so "서울시" gives "서울특별시", and its first hit wins.
QString ProvinceOfWord(const QString& Word)
{
  static const std::array<std::pair<const char16_t*, const char16_t*>, 11> Contained{{
      {u"서울", u"서울특별시"},
      {u"부산", u"부산광역시"},
      {u"대전", u"대전광역시"},
      {u"대구", u"대구광역시"},
      {u"인천", u"인천광역시"},
      {u"광주", u"광주광역시"},
      {u"울산", u"울산광역시"},
      {u"세종", u"세종특별자치시"},
      {u"경기", u"경기도"},
      {u"강원", u"강원도"},
      {u"제주", u"제주특별자치도"},
  }};
  // These names must equal the whole word, in either form: "충북" and "충청북도" both give "충청북도".
  static const std::array<std::pair<const char16_t*, const char16_t*>, 6> ShortNames{{
      {u"충북", u"충청북도"},
      {u"충남", u"충청남도"},
      {u"전북", u"전라북도"},
      {u"전남", u"전라남도"},
      {u"경남", u"경상남도"},
      {u"경북", u"경상북도"},
  }};
  for (const auto& [Part, Name] : Contained)
    if (Word.contains(QStringView(Part)))
      return QString::fromUtf16(Name);
  for (const auto& [Short, Name] : ShortNames)
    if (Word == QStringView(Short) || Word == QStringView(Name))
      return QString::fromUtf16(Name);
  return QString();
}

QString TParcelQuery::SQL() const
{
  // An empty Condition or Order leaves surplus blanks after joining, which simplified() removes.
  // Parameter values are not in this text, so their blanks are untouched.
  return QStringList({QStringLiteral("SELECT * FROM TAZIP"), Condition, Order}).join(QLatin1Char(' ')).simplified();
}

QString PostalCodeKeyword(const QString& Keyword)
{
  QString Code = Keyword.trimmed();
  // Lets an old code be typed with its hyphen: "123-456" is searched as "123456".
  const qsizetype Hyphen = Code.indexOf(QLatin1Char('-'));
  if (Hyphen >= 0)
    Code.remove(Hyphen, 1);
  return Code;
}

bool IsValidPostalCodeKeyword(const QString& Keyword)
{
  return PostalCodeKeyword(Keyword).size() == 5;
}

TParcelQuery BuildParcelQuery(const TParcelSearch& Search)
{
  TParcelQuery Query;
  const bool ByDong = Search.Kind == TParcelSearchKind::Dong;
  Query.Order = ByDong ? QStringLiteral("ORDER BY SI, GU, DONG, BUNJI, HO") : QStringLiteral("ORDER BY NEW_ZIPCODE");
  const QString Province = Search.Province.trimmed();
  const QString District = Search.District.trimmed();
  const bool OneProvince = Province != AllProvinces;
  // A district counts only within a chosen province; with the whole country selected, it is
  // ignored.
  const bool OneDistrict = OneProvince && District != AllDistricts;
  QStringList Parts;
  const QString Keyword = ByDong ? Search.Keyword.trimmed() : PostalCodeKeyword(Search.Keyword);
  if (!Keyword.isEmpty()) {
    // Each placeholder needs a parameter of the same name in Params. The keyword "역삼" becomes
    // "역삼%", which matches the start of the field, or "%역삼%" when Anywhere is set.
    Parts << (ByDong ? QStringLiteral("DONG LIKE :keyword") : QStringLiteral("NEW_ZIPCODE LIKE :keyword"));
    Query.Params.insert(QStringLiteral("keyword"),
                        (Search.Anywhere ? QStringLiteral("%") : QString()) + Keyword + QLatin1Char('%'));
  }
  if (OneProvince) {
    Parts << QStringLiteral("SI = :si");
    Query.Params.insert(QStringLiteral("si"), Province);
  }
  if (OneDistrict) {
    Parts << QStringLiteral("GU = :gu");
    Query.Params.insert(QStringLiteral("gu"), District);
  }
  // With no keyword and no region, Condition stays empty, and the query then selects the whole
  // table, including rows without a new code.
  if (!Parts.isEmpty())
    Query.Condition = ConditionsForParts(Parts);
  return Query;
}

// Returns false only for a keyword that equals one of the old names, such as "상계6"; "상계6동" is not
// equal and returns true.
bool RetriesAnywhere(const QString& Keyword)
{
  const QString Typed = Keyword.trimmed();
  for (const TMergedDong& Merged : MergedDongs)
    for (const char16_t* OldName : Merged.OldNames)
      if (Typed == QStringView(OldName))
        return false;
  return true;
}

QString RenameMergedDong(const QString& Keyword)
{
  QString Dong = Keyword.trimmed();
  // Cutting at 동 makes "상계6동" and "상계6" the same keyword. A name that is not merged is returned in
  // this cut form too.
  const qsizetype DongSuffix = Dong.indexOf(QStringLiteral("동"));
  if (DongSuffix >= 0)
    Dong = Dong.left(DongSuffix);
  // The first prefix the keyword holds decides, as "상계" has two merged pairs.
  const TMergedDong* Deciding = nullptr;
  for (const TMergedDong& Merged : MergedDongs)
    if (!Deciding && Dong.contains(QStringView(Merged.Prefix)))
      Deciding = &Merged;
  if (!Deciding)
    return Dong;
  // Prefixes are compared by their text, so both 상계 entries are tried: "상계6" fails the first pair
  // and gives "상계6.7동" from the second.
  for (const TMergedDong& Merged : MergedDongs)
    if (QStringView(Merged.Prefix) == QStringView(Deciding->Prefix) && HoldsAnyOf(Dong, Merged.OldNames))
      return QString::fromUtf16(Merged.MergedName);
  return Dong;
}

TParcelQuery BuildCodeConversionQuery(const QString& OldCode)
{
  TParcelQuery Query;
  // The old code must match in full, and Order stays empty, so SQL() ends with the condition.
  Query.Condition = QStringLiteral("WHERE ZIPCODE = :code");
  Query.Params.insert(QStringLiteral("code"), OldCode);
  return Query;
}

TAddressWords::TAddressWords(const QString& Address) : FWords(WordsOf(Address)) {}

// Splits an address for the road search. "서울 강남구 테헤란로 123-4 (역삼동), 5층" loses the text from the
// comma on, then gives 서울특별시, 강남구, no town, 테헤란로, main number 123 and sub number 4. An unknown
// province, a missing district or no road name gives std::nullopt.
std::optional<TFullAddress> ParseFullAddress(const QString& Text)
{
  TAddressWords Words(Text.section(QLatin1Char(','), 0, 0).trimmed());
  TFullAddress Address;
  Address.Province = ProvinceOfWord(Words.Peek());
  if (Address.Province.isEmpty())
    return std::nullopt;
  Words.Take();
  const std::optional<QString> District = ParseCityOrDistrict(Words, Address.Province, false);
  if (!District)
    return std::nullopt;
  Address.District = *District;
  Address.Town = ParseTown(Words);
  const QString Road = Words.Peek();
  // A road name may be typed in two words: "세종 대로" fails this test on its first word, passes the
  // next on its second and is joined to "세종대로".
  if (EndsWithAnyOf(Road, u"로길")) {
    Address.Road = Road;
    Words.Take();
  } else if (Words.Count() >= 2 && EndsWithAnyOf(Words.Peek(1), u"로길")) {
    Address.Road = Road + Words.Peek(1);
    Words.Take(2);
  } else {
    return std::nullopt;
  }
  // A side road typed apart belongs to the road name: "테헤란로 12길" becomes "테헤란로12길".
  if (Words.Peek().endsWith(QStringLiteral("길"))) {
    Address.Road += Words.Peek();
    Words.Take();
  }
  // A bracketed note glued to the number is cut, so "12(역삼동)" gives "12". Text that is neither
  // digits nor hyphenated leaves both numbers empty, and the search then covers the whole road.
  const QString Number = Words.Peek().section(QLatin1Char('('), 0, 0).trimmed();
  if (Number.contains(QLatin1Char('-')) || IsDigitsOnly(Number))
    std::tie(Address.MainNumber, Address.SubNumber) = SplitAtFirstHyphen(Number);
  return Address;
}

namespace {

bool IsKeptLetterOrDigit(QChar Character)
{
  // Modifier letters such as U+02BC, which looks like an apostrophe, count as letters for
  // isLetterOrNumber, so they are excluded by category.
  return Character.isLetterOrNumber() && Character.category() != QChar::Letter_Modifier;
}

} // namespace

// Tells whether a text keeps a letter or digit after ScriptLiteral's reduction. "?!" does not: it
// would become the pattern '%%', which matches any road name.
bool IsSearchTerm(const QString& Text)
{
  return std::any_of(Text.begin(), Text.end(), IsKeptLetterOrDigit);
}

// Quotes a value for the query text, keeping only letters, digits, blanks and hyphens. A quote
// inside the value cannot end the literal, and typed % or _ cannot act as wildcards: "a'b%"
// becomes 'ab'.
QString ScriptLiteral(const QString& Text)
{
  QString Reduced;
  for (QChar Character : Text)
    if (IsKeptLetterOrDigit(Character) || Character == QLatin1Char(' ') || Character == QLatin1Char('-'))
      Reduced.append(Character);
  return QLatin1Char('\'') + Reduced + QLatin1Char('\'');
}

QString ScriptLikeLiteral(const QString& Text)
{
  QString Literal = ScriptLiteral(Text);
  // Position 1 is just inside the opening quote. The second position is worked out after this
  // insertion, so it falls just before the closing quote: 'abc' becomes '%abc%'.
  Literal.insert(1, QLatin1Char('%'));
  Literal.insert(Literal.size() - 1, QLatin1Char('%'));
  return Literal;
}

QString FullAddressConditions(const TFullAddress& Address)
{
  // The text begins with " and", so it must follow an existing condition; BuildRoadQuery supplies
  // "where 1=1". Town and numbers narrow the search only when they were parsed.
  QString Conditions = QStringLiteral(" and sedo = ") + ScriptLiteral(Address.Province) +
                       QStringLiteral(" and segungu = ") + ScriptLiteral(Address.District);
  if (!Address.Town.isEmpty())
    Conditions += QStringLiteral(" and eupmun = ") + ScriptLiteral(Address.Town);
  Conditions += QStringLiteral(" and road_name = ") + ScriptLiteral(Address.Road);
  if (!Address.MainNumber.isEmpty())
    Conditions += QStringLiteral(" and building_num = ") + ScriptLiteral(Address.MainNumber);
  if (!Address.SubNumber.isEmpty())
    Conditions += QStringLiteral(" and building_num2 = ") + ScriptLiteral(Address.SubNumber);
  return Conditions;
}

// Returns the complete query for the chosen kind of search, or RoadQueryError when a full address
// cannot be parsed.
QString BuildRoadQuery(const TRoadSearch& Search)
{
  const QString Columns = QStringLiteral(" select         g_num,         sedo,         segungu,         eupmun,"
                                         "         road_name,         building_num,         building_num2 ");
  const QString ByRoadName = Columns + QStringLiteral("   from new_zipcode   where 1=1     and road_name like ");
  switch (Search.Kind) {
  case TRoadSearchKind::RoadName:
    return ByRoadName + ScriptLikeLiteral(Search.RoadName);
  case TRoadSearchKind::SimpleRoad: {
    QString Query = ByRoadName + ScriptLikeLiteral(Search.Road);
    const QString Number = Search.BuildingNumber.trimmed();
    if (!Number.isEmpty())
      Query += QStringLiteral(" and building_num = ") + ScriptLiteral(Number);
    return Query;
  }
  case TRoadSearchKind::Detailed: {
    QString Query =
        Columns + QStringLiteral("   from new_zipcode  where 1=1     and sedo = ") + ScriptLiteral(Search.Province);
    // 세종 has no districts, so the district condition is left out for it.
    if (Search.Province != QStringLiteral("세종특별자치시"))
      Query += QStringLiteral("    and segungu =") + ScriptLiteral(Search.District);
    Query += QStringLiteral("    and road_name like ") + ScriptLikeLiteral(Search.Road);
    if (Search.BuildingNumber.isEmpty())
      return Query;
    // With ExactNumbers, "12-3" asks for building_num '12' and building_num2 '3'. Otherwise both
    // are patterns, and '%12%' also finds 112.
    const auto [Main, Sub] = SplitAtFirstHyphen(Search.BuildingNumber);
    if (Search.ExactNumbers) {
      Query += QStringLiteral(" and building_num = ") + ScriptLiteral(Main);
      if (!Sub.isEmpty())
        Query += QStringLiteral(" and building_num2 = ") + ScriptLiteral(Sub);
    } else {
      Query += QStringLiteral(" and building_num like ") + ScriptLikeLiteral(Main);
      if (!Sub.isEmpty())
        Query += QStringLiteral(" and building_num2 like ") + ScriptLikeLiteral(Sub);
    }
    return Query;
  }
  case TRoadSearchKind::FullAddress: {
    const std::optional<TFullAddress> Address = ParseFullAddress(Search.FullAddress);
    if (!Address)
      return RoadQueryError;
    return Columns + QStringLiteral("   from new_zipcode   where 1=1 ") + FullAddressConditions(*Address);
  }
  }
  return RoadQueryError;
}

// Drops the text up to the first CRLF, then up to the next LF: "a\r\nb\nrows" leaves "rows". A cut
// whose line end is missing is skipped.
QString StripReplyHead(const QString& Reply)
{
  QString Rest = Reply;
  const qsizetype FirstLineEnd = Rest.indexOf(QStringLiteral("\r\n"));
  if (FirstLineEnd >= 0)
    Rest.remove(0, FirstLineEnd + 2);
  const qsizetype SecondLineEnd = Rest.indexOf(QLatin1Char('\n'));
  if (SecondLineEnd >= 0)
    Rest.remove(0, SecondLineEnd + 1);
  return Rest;
}

namespace {

// The pieces a separator ends; a last piece without one counts when it
// holds more than blanks.
QStringList PiecesEndedBy(const QString& Text, QChar Separator)
{
  // split() returns at least one piece even for an empty text, so last() is valid here. "a*b*"
  // gives "a", "b" and an empty piece, which is dropped.
  QStringList Pieces = Text.split(Separator);
  if (Pieces.last().trimmed().isEmpty())
    Pieces.removeLast();
  return Pieces;
}

// Reads a row such as "12345|서울특별시|강남구||테헤란로|12&3": the text before the first bar is the postal
// code, and the rest becomes "서울특별시 강남구 테헤란로 12-3". The empty field leaves two blanks, which are
// reduced to one.
TRoadResult ParseRoadRow(const QString& Row)
{
  TRoadResult Result;
  const qsizetype Bar = Row.indexOf(QLatin1Char('|'));
  Result.PostalCode = (Bar < 0 ? Row : Row.left(Bar)).trimmed();
  QString Address = Bar < 0 ? QString() : Row.mid(Bar + 1);
  Address.replace(QLatin1Char('|'), QLatin1Char(' '));
  const qsizetype Ampersand = Address.indexOf(QLatin1Char('&'));
  // A sub number of 0 means none, so "12&0" becomes "12". This test must come before & is turned
  // into a hyphen, and "12&05" is not affected.
  if (Ampersand >= 0 && Address.mid(Ampersand + 1) == QLatin1String("0"))
    Address.truncate(Ampersand);
  Address.replace(QLatin1Char('&'), QLatin1Char('-'));
  Address.replace(QStringLiteral("  "), QStringLiteral(" "));
  Result.Address = Address;
  return Result;
}

} // namespace

// Accepts five digits, or six with an optional hyphen in the middle. The pattern is anchored, so a
// longer text that merely contains a code fails.
bool IsPostalCode(const QString& Text)
{
  static const QRegularExpression Shapes(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{5}|[0-9]{3}-?[0-9]{3}")));
  return Shapes.match(Text).hasMatch();
}

QList<TRoadResult> ParseRoadReply(const QString& Reply)
{
  QString Rows = Reply;
  // A single character is needed as the row separator, so an asterisk in the reply also ends a
  // row. Rows that do not start with a postal code, such as a message, are dropped below.
  Rows.replace(QStringLiteral("<br>"), QStringLiteral("*"));
  QList<TRoadResult> Results;
  if (Rows.trimmed().isEmpty())
    return Results;
  for (const QString& Row : PiecesEndedBy(Rows, QLatin1Char('*'))) {
    const TRoadResult Result = ParseRoadRow(Row);
    if (IsPostalCode(Result.PostalCode))
      Results << Result;
  }
  return Results;
}

QStringList ParseDistrictReply(const QString& Reply)
{
  QString List = Reply;
  // Four is the length of "<br>", so a closing break does not add an empty entry.
  if (List.endsWith(QLatin1Char('>')))
    List.chop(4);
  List.replace(QStringLiteral("<br>"), QStringLiteral("|"));
  // The heading becomes the first entry of the list, even for an empty reply: "강남구<br>서초구<br>"
  // gives 구군시, 강남구, 서초구.
  return PiecesEndedBy(QStringLiteral("구군시|") + List, QLatin1Char('|'));
}

// Prepares a typed address for searching: upper case, without the listed punctuation, single
// blanks between words and renamed districts replaced. "인천 남구 주안동" becomes "인천 미추홀구 주안동".
QString NormalizeAddress(const QString& Address)
{
  QString Text = Address.toUpper().trimmed();
  for (QChar Operator : QStringView(u"/[%=><],"))
    Text.remove(Operator);
  QStringList Words = WordsOf(Text.trimmed());
  if (Words.size() >= 2) {
    if (Words[0].contains(QStringLiteral("인천")) && Words[1].contains(QStringLiteral("남구")))
      Words[1] = QStringLiteral("미추홀구");
    else if (Words.size() >= 3 && Words[0].contains(QStringLiteral("경기")) &&
             Words[1].contains(QStringLiteral("화성")) && Words[2].contains(QStringLiteral("남양동")))
      Words[2] = QStringLiteral("남양읍");
  }
  return Words.join(QLatin1Char(' '));
}

std::optional<QString> ParseProvince(TAddressWords& Words)
{
  const QString Province = ProvinceOfWord(Words.Peek());
  if (Province.isEmpty())
    return std::nullopt;
  Words.Take();
  // The province is already taken, so index 0 is the district. Replacing it in place lets
  // ParseCity read the new name.
  if (Province == QStringLiteral("인천광역시") && Words.Peek().contains(QStringLiteral("남구")))
    Words.Replace(0, QStringLiteral("미추홀구"));
  return Province;
}

std::optional<QString> ParseCity(TAddressWords& Words, const QString& Province)
{
  return ParseCityOrDistrict(Words, Province, true);
}

// The town level is optional: a word that does not end in 읍 or 면 stays in Words for the next step,
// and the result is empty.
QString ParseTown(TAddressWords& Words)
{
  const QString Word = Words.Peek();
  if (!EndsWithAnyOf(Word, u"읍면"))
    return QString();
  Words.Take();
  return Word;
}

std::optional<QString> ParseDongOrRoad(TAddressWords& Words)
{
  QString Word = Words.Peek();
  if (Word.isEmpty())
    return QString();
  constexpr QStringView PlaceSuffixes = u"동리면읍";
  qsizetype SuffixAt = -1;
  // The word's own last character is preferred as the suffix; the second loop falls back to the
  // first of 동, 리, 면, 읍 found inside the word.
  for (QChar Suffix : PlaceSuffixes)
    if (SuffixAt < 0 && Word.back() == Suffix)
      SuffixAt = Word.indexOf(Suffix);
  for (QChar Suffix : PlaceSuffixes)
    if (SuffixAt < 0)
      SuffixAt = Word.indexOf(Suffix);
  // "석천1리" is searched as the legal dong "석천리".
  if (SuffixAt >= 0) {
    // Only digits before the suffix go: "역삼1동" becomes "역삼동", while "강동12로" keeps its number,
    // which stands after 동.
    QString Head = Word.left(SuffixAt);
    Head.removeIf([](QChar Character) { return Character.isDigit(); });
    Word = Head + Word.mid(SuffixAt);
  }
  if (EndsWithAnyOf(Word, u"로길")) {
    Words.Take();
    return Word;
  }
  if (!EndsWithAnyOf(Word, u"동리면가읍")) {
    if (Words.Count() < 2)
      return std::nullopt;
    // An apartment name here means the dong or road was left out. The word is not taken, so
    // ParseBuildingNumber can read it.
    if (Word.endsWith(QStringLiteral("아파트")))
      return QString();
    // A word without a known ending is accepted only as the first half of a name whose second word
    // has one; both are then taken together.
    const QString Next = Words.Peek(1);
    if (!EndsWithAnyOf(Next, u"로길동리면가읍"))
      return std::nullopt;
    Words.Take(2);
    return Word + QLatin1Char(' ') + Next;
  }
  // A numbered 가 typed apart belongs to the dong, as in "명동 2가".
  if (Word.endsWith(QStringLiteral("동")) && Words.Peek(1).endsWith(QStringLiteral("가"))) {
    const QString Joined = Word + QLatin1Char(' ') + Words.Peek(1);
    Words.Take(2);
    return Joined;
  }
  Words.Take();
  return Word;
}

namespace {

// "3차" goes, "2단지" goes too, but the text still holding the complex
// number is kept for a second try.
QString ComplexBuildingName(const QString& Word, const QString& Prefix, const TMatchCounter& CountMatches)
{
  QString Reduced = Word;
  Reduced.remove(QStringLiteral("아파트"));
  QString KeptCopy;
  // The loop walks a copy because Reduced shrinks on the way. "현대3차2단지" first loses "3차"; "현대2단지"
  // is then kept as KeptCopy, and Reduced ends as "현대".
  const QString Characters = Reduced;
  for (QChar Character : Characters) {
    if (!Character.isDigit())
      continue;
    const QString Round = QString(Character) + QStringLiteral("차");
    const QString Complex = QString(Character) + QStringLiteral("단지");
    if (Reduced.contains(Round)) {
      Reduced.remove(Round);
    } else if (Reduced.contains(Complex)) {
      KeptCopy = Reduced;
      Reduced.remove(Complex);
    }
  }
  if (KeptCopy.isEmpty())
    return Reduced;
  const int KeptCount = CountMatches(Prefix + QLatin1Char(' ') + KeptCopy);
  const int ReducedCount = CountMatches(Prefix + QLatin1Char(' ') + Reduced);
  return KeptCount < ReducedCount ? KeptCopy : Reduced;
}

} // namespace

// Takes a lot number or a building name from the front of Words. Prefix holds the province, city
// and dong or road, as names are judged by how many hits CountMatches reports for Prefix plus the
// name.
QString ParseBuildingNumber(TAddressWords& Words, const QString& Prefix, const TMatchCounter& CountMatches)
{
  QString Word = Words.Peek().section(QLatin1Char('('), 0, 0).trimmed();
  if (Word.isEmpty())
    return QString();
  if (Word.startsWith(QStringLiteral("산"))) {
    if (Word.size() > 1) {
      Words.Take();
      return Word;
    }
    // A mountain lot typed apart is joined, so "산 12-3" gives "산12-3". A lone 산 takes just one
    // word.
    const QString Joined = Word + Words.Peek(1);
    Words.Take(Words.Count() >= 2 ? 2 : 1);
    return Joined;
  }
  const bool ComplexName =
      HoldsAnyOf(Word, {u"단지", u"빌", u"아파트", u"마을"}) || Word.contains(QLatin1Char('A'), Qt::CaseInsensitive);
  if (!ComplexName) {
    if (Word.contains(QLatin1Char('-'))) {
      Words.Take();
      return Word;
    }
    for (QChar Punctuation : QStringView(u",._'\""))
      Word.remove(Punctuation);
    // A word that is no number is not taken, so ParseApartmentName can still see it. Stray
    // punctuation is removed first, which lets "12." pass as "12".
    if (!IsDigitsOnly(Word))
      return QString();
    Words.Take();
    return Word;
  }
  Words.Take();
  // The name is used as typed when it already has hits; it is shortened only when there are none.
  if (CountMatches(Prefix + QLatin1Char(' ') + Word) > 0)
    return Word;
  return ComplexBuildingName(Word, Prefix, CountMatches);
}

// Reads the word after the number without taking it: both "현대아파트" and "현대A" give "현대". Other words
// give an empty text.
QString ParseApartmentName(const TAddressWords& Words)
{
  const QString Word = Words.Peek();
  const qsizetype Apartment = Word.indexOf(QStringLiteral("아파트"));
  if (Apartment >= 0)
    return Word.left(Apartment);
  if (!Word.isEmpty() && Word.back().toUpper() == QLatin1Char('A'))
    return Word.left(Word.indexOf(Word.back()));
  return QString();
}

// Rebuilds a search keyword from an address, level by level. "서울 강남구 역삼1동 123 현대아파트" gives "서울특별시
// 강남구 역삼동 123 현대", or the same without 현대 when that has no hits. A province, city or dong that
// cannot be parsed gives KeywordError.
QString BuildFallbackKeyword(const QString& Address, const TMatchCounter& CountMatches)
{
  TAddressWords Words(Address);
  const std::optional<QString> Province = ParseProvince(Words);
  if (!Province)
    return KeywordError;
  const std::optional<QString> City = ParseCity(Words, *Province);
  if (!City)
    return KeywordError;
  const QString Town = ParseTown(Words);
  const std::optional<QString> DongOrRoad = ParseDongOrRoad(Words);
  if (!DongOrRoad)
    return KeywordError;
  const QString Prefix = QStringList({*Province, *City, *DongOrRoad}).join(QLatin1Char(' '));
  const auto [Main, RawSub] = SplitAtFirstHyphen(ParseBuildingNumber(Words, Prefix, CountMatches));
  const QString Sub = CutAddressAtSeparator(RawSub);
  const QString Number = Sub.isEmpty() ? Main : Main + QLatin1Char('-') + Sub;
  const QString Apartment = ParseApartmentName(Words);

  QString Head = *Province + QLatin1Char(' ') + *City + QLatin1Char(' ');
  if (!Town.isEmpty())
    Head += Town + QLatin1Char(' ');
  Head += *DongOrRoad + QLatin1Char(' ') + Number + QLatin1Char(' ');
  const QString Keyword = (Head + Apartment + QLatin1Char(' ')).trimmed();
  // Only a keyword with an apartment name is counted here; without one there is nothing to drop,
  // so it is returned at once.
  if (Apartment.isEmpty() || CountMatches(Keyword) > 0)
    return Keyword;
  return Head.trimmed();
}

bool ShareOnePostalCode(const QList<TAddressCandidate>& Candidates)
{
  for (const TAddressCandidate& Candidate : Candidates)
    if (Candidate.zipNo != Candidates.first().zipNo)
      return false;
  // An empty list shares no code; first() above is read only inside the loop, where an element
  // exists.
  return !Candidates.isEmpty();
}

namespace {

// Whether the address's words cover a text's words: as many equal pairs as
// the shorter of the two has words, with word counts at most one apart.
bool WordsCover(const QStringList& AddressWords, const QStringList& TextWords)
{
  // One surplus word is allowed: "서울특별시 강남구 역삼동 12" covers the same text followed by a building
  // name, with four equal words out of the shorter four.
  if (std::abs(AddressWords.size() - TextWords.size()) >= 2)
    return false;
  qsizetype Equal = 0;
  for (const QString& AddressWord : AddressWords)
    Equal += TextWords.count(AddressWord);
  return Equal >= std::min(AddressWords.size(), TextWords.size());
}

} // namespace

// Returns the row of the one candidate that fits the address, or -1. Equality without blanks is
// tried on all rows first, and its first hit wins before words are compared.
int FindExactCandidate(const QString& Address, const QList<TAddressCandidate>& Candidates, bool WordLevel)
{
  const QString Compact = WithoutBlanks(Address);
  for (int Row = 0; Row < Candidates.size(); ++Row)
    if (WithoutBlanks(Candidates[Row].jibunAddr) == Compact || WithoutBlanks(Candidates[Row].roadAddr) == Compact)
      return Row;
  const QStringList AddressWords = WordsOf(Address);
  // An address ending in a place or road name has no number. With one surplus word allowed, "서울특별시
  // 강남구 역삼동" would cover any lot in that dong, so such addresses are not compared by words.
  if (!WordLevel || AddressWords.isEmpty() || EndsWithAnyOf(AddressWords.last(), u"동리면읍가길로"))
    return -1;
  // A candidate is marked by the first of its two addresses the words cover,
  // its parcel address before its road address.
  QList<int> ParcelMarked;
  QList<int> RoadMarked;
  for (int Row = 0; Row < Candidates.size(); ++Row) {
    if (WordsCover(AddressWords, WordsOf(Candidates[Row].jibunAddr)))
      ParcelMarked << Row;
    else if (WordsCover(AddressWords, WordsOf(Candidates[Row].roadAddr)))
      RoadMarked << Row;
  }
  // An address whose words cover a parcel address is a parcel address, so
  // its parcel marks alone decide and road marks only when there is none;
  // several marks of the deciding kind leave the choice to the user.
  const QList<int>& Deciding = ParcelMarked.isEmpty() ? RoadMarked : ParcelMarked;
  return Deciding.size() == 1 ? Deciding.first() : -1;
}
