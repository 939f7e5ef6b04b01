#include "datamerge/KXAddressParsing.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

std::string Text(const QString& Value)
{
  return Value.toStdString();
}

// A service that knows a few keywords and how many addresses each finds.
TMatchCounter KnownKeywords(QHash<QString, int> Counts)
{
  return [Counts](const QString& Keyword) { return Counts.value(Keyword); };
}

} // namespace

TEST(ParcelQuery, ConditionsFollowKindProvinceAndDistrictWithEveryTypedValueBound)
{
  using K = TParcelSearchKind;
  struct TCase {
    TParcelSearch Search;
    QString Condition, Order;
    QVariantMap Params;
  };
  const QString ByDong = "ORDER BY SI, GU, DONG, BUNJI, HO";
  const QString ByCode = "ORDER BY NEW_ZIPCODE";
  const TCase Cases[] = {
      {{K::Dong, "중계", "전국", "전체"},
       "WHERE DONG LIKE :keyword and NEW_ZIPCODE <> ''",
       ByDong,
       {{"keyword", "중계%"}}},
      {{K::Dong, "중계", "서울", "전체"},
       "WHERE (DONG LIKE :keyword) AND (SI = :si) and NEW_ZIPCODE <> ''",
       ByDong,
       {{"keyword", "중계%"}, {"si", "서울"}}},
      {{K::Dong, " 중계 ", " 서울 ", " 노원구 "},
       "WHERE (DONG LIKE :keyword) AND (SI = :si) AND (GU = :gu) and NEW_ZIPCODE <> ''",
       ByDong,
       {{"keyword", "중계%"}, {"si", "서울"}, {"gu", "노원구"}}},
      {{K::PostalCode, "123-45", "전국", "전체"},
       "WHERE NEW_ZIPCODE LIKE :keyword and NEW_ZIPCODE <> ''",
       ByCode,
       {{"keyword", "12345%"}}},
      {{K::PostalCode, "12345", "부산", "전체", true},
       "WHERE (NEW_ZIPCODE LIKE :keyword) AND (SI = :si) and NEW_ZIPCODE <> ''",
       ByCode,
       {{"keyword", "%12345%"}, {"si", "부산"}}},
      {{K::Dong, "", "전국", "전체"}, "", ByDong, {}},
      {{K::PostalCode, "", "서울", "전체"}, "WHERE SI = :si and NEW_ZIPCODE <> ''", ByCode, {{"si", "서울"}}},
      {{K::Dong, "", "서울", "종로구"},
       "WHERE (SI = :si) AND (GU = :gu) and NEW_ZIPCODE <> ''",
       ByDong,
       {{"si", "서울"}, {"gu", "종로구"}}},
      // Quotes and wildcards typed by the user stay in the bound value.
      {{K::Dong, "x' OR '1'='1", "전국", "전체"},
       "WHERE DONG LIKE :keyword and NEW_ZIPCODE <> ''",
       ByDong,
       {{"keyword", "x' OR '1'='1%"}}},
      {{K::Dong, "10%", "전국", "전체"},
       "WHERE DONG LIKE :keyword and NEW_ZIPCODE <> ''",
       ByDong,
       {{"keyword", "10%%"}}},
  };
  for (const TCase& Case : Cases) {
    const TParcelQuery Query = BuildParcelQuery(Case.Search);
    EXPECT_EQ(Query.Condition, Case.Condition) << Text(Case.Search.Keyword);
    EXPECT_EQ(Query.Order, Case.Order) << Text(Case.Search.Keyword);
    EXPECT_EQ(Query.Params, Case.Params) << Text(Case.Search.Keyword);
  }
  EXPECT_EQ(BuildParcelQuery({K::Dong, "중계", "서울", "전체"}).SQL(),
            "SELECT * FROM TAZIP WHERE (DONG LIKE :keyword) AND (SI = :si) and NEW_ZIPCODE <> '' ORDER BY SI, GU, "
            "DONG, BUNJI, HO");
}

TEST(ParcelQuery, PostalCodesMustHaveFiveCharactersWithoutTheirHyphen)
{
  EXPECT_TRUE(IsValidPostalCodeKeyword("123-45"));
  EXPECT_TRUE(IsValidPostalCodeKeyword("12345"));
  EXPECT_FALSE(IsValidPostalCodeKeyword("1234"));
  EXPECT_FALSE(IsValidPostalCodeKeyword("123-456"));
  EXPECT_FALSE(IsValidPostalCodeKeyword("12-3-45"));
}

TEST(ParcelQuery, MergedDongsAreSearchedUnderTheirNewNames)
{
  const std::pair<QString, QString> Cases[] = {
      {"면목3동", "면목3.8동"}, {"면목8", "면목3.8동"}, {"면목4동", "면목4"}, {"상계3", "상계3.4동"},
      {"상계4동", "상계3.4동"}, {"상계7", "상계6.7동"}, {"상계5", "상계5"},   {"공릉3", "공릉1.3동"},
      {"공릉1동", "공릉1.3동"}, {"중계2동", "중계2"},   {"역삼", "역삼"},
  };
  for (const auto& [Typed, Searched] : Cases)
    EXPECT_EQ(RenameMergedDong(Typed), Searched) << Text(Typed);
  EXPECT_FALSE(RetriesAnywhere("공릉3"));
  EXPECT_FALSE(RetriesAnywhere("면목8"));
  EXPECT_TRUE(RetriesAnywhere("면목3동"));
  EXPECT_TRUE(RetriesAnywhere("중계"));
}

TEST(FullAddress, PartsAreReadWordByWord)
{
  struct TCase {
    QString Typed;
    TFullAddress Expected;
  };
  const TCase Cases[] = {
      {"서울 강남구 테헤란로 123-4", {"서울특별시", "강남구", "", "테헤란로", "123", "4"}},
      {"경기 수원시 팔달구 정조로 10", {"경기도", "수원시 팔달구", "", "정조로", "10", ""}},
      {"경기도 수원시팔달구 정조로 10", {"경기도", "수원시 팔달구", "", "정조로", "10", ""}},
      {"경기 부천시 원미로 5", {"경기도", "부천시", "", "원미로", "5", ""}},
      {"세종 한누리대로 411", {"세종특별자치시", "", "", "한누리대로", "411", ""}},
      {"충북 청주시 상당구 낭성면 호정 길 7(호정리), 2층", {"충청북도", "청주시 상당구", "낭성면", "호정길", "7", ""}},
      {"전남 순천시 해룡면 중흥로 12 나동", {"전라남도", "순천시", "해룡면", "중흥로", "12", ""}},
      {"부산 해운대구 센텀중앙로 55번길 9", {"부산광역시", "해운대구", "", "센텀중앙로55번길", "9", ""}},
      {"부산 해운대구 센텀로 좌동길 9", {"부산광역시", "해운대구", "", "센텀로좌동길", "9", ""}},
  };
  for (const TCase& Case : Cases) {
    const std::optional<TFullAddress> Parsed = ParseFullAddress(Case.Typed);
    ASSERT_TRUE(Parsed) << Text(Case.Typed);
    EXPECT_EQ(Parsed->Province, Case.Expected.Province) << Text(Case.Typed);
    EXPECT_EQ(Parsed->District, Case.Expected.District) << Text(Case.Typed);
    EXPECT_EQ(Parsed->Town, Case.Expected.Town) << Text(Case.Typed);
    EXPECT_EQ(Parsed->Road, Case.Expected.Road) << Text(Case.Typed);
    EXPECT_EQ(Parsed->MainNumber, Case.Expected.MainNumber) << Text(Case.Typed);
    EXPECT_EQ(Parsed->SubNumber, Case.Expected.SubNumber) << Text(Case.Typed);
  }
  for (const QString Unreadable : {"", "뉴욕 5번가 1", "서울", "서울 강남구 역삼동 123"})
    EXPECT_FALSE(ParseFullAddress(Unreadable)) << Text(Unreadable);
}

TEST(RoadQuery, EachKindBuildsTheScriptsQueryWithTypedTextsReducedToSafeLiterals)
{
  using K = TRoadSearchKind;
  const QString Columns = " select         g_num,         sedo,         segungu,         eupmun,         road_name,  "
                          "       building_num,         building_num2    from new_zipcode";
  TRoadSearch ByRoad;
  ByRoad.RoadName = "테헤란로";
  EXPECT_EQ(BuildRoadQuery(ByRoad), Columns + "   where 1=1     and road_name like '%테헤란로%'");

  TRoadSearch Detailed;
  Detailed.Kind = K::Detailed;
  Detailed.Province = "서울특별시";
  Detailed.District = "강남구";
  Detailed.Road = "테헤란로";
  Detailed.BuildingNumber = "123-4";
  EXPECT_EQ(BuildRoadQuery(Detailed), Columns +
                                          "  where 1=1     and sedo = '서울특별시'    and segungu ='강남구'    and "
                                          "road_name like '%테헤란로%' and building_num = '123' and "
                                          "building_num2 = '4'");
  Detailed.ExactNumbers = false;
  Detailed.Province = "세종특별자치시";
  Detailed.BuildingNumber = "411";
  EXPECT_EQ(BuildRoadQuery(Detailed), Columns + "  where 1=1     and sedo = '세종특별자치시'    and road_name like "
                                                "'%테헤란로%' and building_num like '%411%'");

  TRoadSearch Full;
  Full.Kind = K::FullAddress;
  Full.FullAddress = "서울 강남구 테헤란로 123-4";
  EXPECT_EQ(BuildRoadQuery(Full), Columns +
                                      "   where 1=1  and sedo = '서울특별시' and segungu = '강남구' and road_name "
                                      "= '테헤란로' and building_num = '123' and building_num2 = '4'");
  Full.FullAddress = "서울";
  EXPECT_EQ(BuildRoadQuery(Full), RoadQueryError);

  TRoadSearch Simple;
  Simple.Kind = K::SimpleRoad;
  Simple.Road = "정조로";
  Simple.BuildingNumber = " 10 ";
  EXPECT_EQ(BuildRoadQuery(Simple), Columns + "   where 1=1     and road_name like '%정조로%' and building_num = '10'");

  // A quote, a comment or a statement end never leaves the literal.
  ByRoad.RoadName = "a'; drop table new_zipcode; --";
  EXPECT_EQ(BuildRoadQuery(ByRoad), Columns + "   where 1=1     and road_name like '%a drop table newzipcode --%'");
  EXPECT_EQ(ScriptLiteral("O'Brien \\ 1-2"), "'OBrien  1-2'");
  // Quote look-alikes that a conversion on the way may make a quote: the
  // modifier letters go with the punctuation, Hangul and Latin letters stay.
  EXPECT_EQ(ScriptLiteral(QString::fromUtf8("테헤란로\u02BC; drop \u02B9\u02BB\u2019\uFF07x Ée")),
            QString::fromUtf8("'테헤란로 drop x Ée'"));
}

TEST(RoadReply, RowsAndDistrictsAreReadFromTheScriptsReply)
{
  EXPECT_EQ(StripReplyHead("HEAD\r\nsecond\nrest\nmore"), "rest\nmore");
  const QList<TRoadResult> Rows =
      ParseRoadReply("12345|서울특별시|강남구||테헤란로|123&0<br>12345|서울특별시|강남구||테헤란로|123&4<br>");
  ASSERT_EQ(Rows.size(), 2);
  EXPECT_EQ(Rows[0].PostalCode, "12345");
  EXPECT_EQ(Rows[0].Address, "서울특별시 강남구 테헤란로 123");
  EXPECT_EQ(Rows[1].Address, "서울특별시 강남구 테헤란로 123-4");
  EXPECT_EQ(ParseRoadReply("06236|서울특별시|강남구||역삼로|7&0").size(), 1);
  EXPECT_TRUE(ParseRoadReply("  ").isEmpty());
  // Only a postal code becomes a row's code.
  const QList<TRoadResult> Hostile = ParseRoadReply(
      "=HYPERLINK(\"http://x.invalid\")|서울특별시|강남구||역삼로|7&0<br>\r\n135-503|서울특별시|강남구||역삼로|8&0<br>"
      "no rows found<br>");
  ASSERT_EQ(Hostile.size(), 1);
  EXPECT_EQ(Hostile[0].PostalCode, "135-503");
}

TEST(RoadReply, PostalCodesHaveTheirKnownShapesOnly)
{
  for (const char* Code : {"06236", "135-503", "135503"})
    EXPECT_TRUE(IsPostalCode(QString::fromUtf8(Code))) << Code;
  for (const char* Code : {"", "1234", "123456789", "12-345", "1234-56", " 06236", "06236\n", "=HYPERLINK(\"x\")",
                           "０６２３６", "٠٦٢٣٦", "06236-", "-06236"})
    EXPECT_FALSE(IsPostalCode(QString::fromUtf8(Code))) << Code;

  EXPECT_EQ(ParseDistrictReply("강남구<br>강동구<br>"), QStringList({"구군시", "강남구", "강동구"}));
  EXPECT_EQ(ParseDistrictReply("강남구<br>강동구"), QStringList({"구군시", "강남구", "강동구"}));
  EXPECT_EQ(ParseDistrictReply(""), QStringList({"구군시"}));
}

TEST(AddressKeywords, NormalisingUpperCasesDropsOperatorCharactersAndKeepsEveryWord)
{
  const std::pair<QString, QString> Cases[] = {
      {"  seoul  orchard road ", "SEOUL ORCHARD ROAD"},
      {"North Street 5", "NORTH STREET 5"},
      {"O'Brien Lane", "O'BRIEN LANE"},
      {"select * from 100% [a]=<b>, c/d", "SELECT * FROM 100 AB CD"},
      {"인천 남구 주안로 1", "인천 미추홀구 주안로 1"},
      {"경기 화성시 남양동 3", "경기 화성시 남양읍 3"},
      {"경기 화성시", "경기 화성시"},
      {"서울   강남구", "서울 강남구"},
  };
  for (const auto& [Typed, Normalised] : Cases)
    EXPECT_EQ(NormalizeAddress(Typed), Normalised) << Text(Typed);
}

TEST(AddressKeywords, TheFallbackKeywordIsRebuiltFromTheAddressParts)
{
  const TMatchCounter Nothing = KnownKeywords({});
  const std::pair<QString, QString> Cases[] = {
      {"서울 종로구 사직로 161", "서울특별시 종로구 사직로 161"},
      {"서울시 종로구 관훈동 198-1", "서울특별시 종로구 관훈동 198-1"},
      {"충남 천안시 동남구 목천읍 석천1리 10", "충청남도 천안시 동남구 목천읍 석천리 10"},
      {"인천 남구 주안동 5", "인천광역시 미추홀구 주안동 5"},
      {"경기 화성시 남양 북양로 1", "경기도 화성시 남양읍 북양로 1"},
      {"경기 안양시만안구 안양로 3", "경기도 안양시 만안구 안양로 3"},
      {"세종 한누리대로 411", "세종특별자치시  한누리대로 411"},
      {"서울 중구 을지로2가 5", "서울특별시 중구 을지로2가 5"},
      {"서울 중구 충무로 2가 5", "서울특별시 중구 충무로"},
      {"서울 중구 명동 2가 5", "서울특별시 중구 명동 2가 5"},
      {"서울 강남구 역삼로 7-3호 (역삼동)", "서울특별시 강남구 역삼로 7-3"},
      {"서울 강남구 역삼로 산 7", "서울특별시 강남구 역삼로 산7"},
      {"서울 강남구 역삼로 7. 101동", "서울특별시 강남구 역삼로 7"},
      {"서울 강남구 역삼로 칠번지", "서울특별시 강남구 역삼로"},
      {"뉴욕 5번가 1", KeywordError},
      {"서울", KeywordError},
      {"서울 강남구 테헤란 밸리", "서울특별시 강남구 테헤란 밸리"},
      {"서울 강남구 테헤란 123", KeywordError},
      {"서울 강남구 테헤란", KeywordError},
  };
  for (const auto& [Address, Keyword] : Cases)
    EXPECT_EQ(BuildFallbackKeyword(Address, Nothing), Keyword) << Text(Address);
}

TEST(AddressKeywords, ApartmentsAndComplexNamesAskTheServiceWhichSpellingFinds)
{
  // The apartment name stays only when the service finds the keyword with it.
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 123 청구아파트", KnownKeywords({})),
            "서울특별시 노원구 중계동 123");
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 123 청구아파트",
                                 KnownKeywords({{"서울특별시 노원구 중계동 123 청구", 2}})),
            "서울특별시 노원구 중계동 123 청구");
  // A complex name found as written stays whole.
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 청구3차아파트",
                                 KnownKeywords({{"서울특별시 노원구 중계동 청구3차아파트", 1}})),
            "서울특별시 노원구 중계동 청구3차아파트");
  // Otherwise "아파트" and the round number go.
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 청구3차아파트", KnownKeywords({})),
            "서울특별시 노원구 중계동 청구");
  // With a complex number, the spelling the service finds less often wins.
  const QString Prefix = "서울특별시 노원구 중계동 ";
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 주공2단지아파트",
                                 KnownKeywords({{Prefix + "주공2단지", 3}, {Prefix + "주공", 9}})),
            Prefix + "주공2단지");
  EXPECT_EQ(BuildFallbackKeyword("서울 노원구 중계동 주공2단지아파트",
                                 KnownKeywords({{Prefix + "주공2단지", 9}, {Prefix + "주공", 3}})),
            Prefix + "주공");
}

TEST(AddressCandidates, ExactAndWordLevelMatchesPickOneCandidate)
{
  const QList<TAddressCandidate> Candidates = {
      {"03154", "서울특별시 종로구 세종대로 175", "서울특별시 종로구 세종로 1-68"},
      {"03045", "서울특별시 종로구 사직로 161", "서울특별시 종로구 세종로 1-1"},
      {"03045", "서울특별시 종로구 사직로 161 경복궁", "서울특별시 종로구 세종로 1-57"},
  };
  EXPECT_EQ(FindExactCandidate("서울특별시 종로구 사직로161", Candidates, false), 1);
  EXPECT_EQ(FindExactCandidate("서울특별시종로구세종로 1-57", Candidates, false), 2);
  EXPECT_EQ(FindExactCandidate("서울특별시 종로구 세종대로 175 정부청사", Candidates, false), -1);
  EXPECT_EQ(FindExactCandidate("서울특별시 종로구 세종대로 175 정부청사", Candidates, true), 0);
  // Ending in a place word, the address is too vague for a word-level match.
  EXPECT_EQ(FindExactCandidate("서울특별시 종로구 사직로", Candidates, true), -1);
  // A candidate one word longer still counts, one two words longer does not.
  EXPECT_EQ(FindExactCandidate("종로구 사직로 161", Candidates, true), 1);
  // Two candidates cover the words: no choice is made.
  EXPECT_EQ(FindExactCandidate("종로구 사직로 161", Candidates + Candidates.mid(1, 1), true), -1);

  EXPECT_FALSE(ShareOnePostalCode(Candidates));
  EXPECT_TRUE(ShareOnePostalCode(Candidates.mid(1)));
  EXPECT_FALSE(ShareOnePostalCode({}));
}
