#include "editors/KXClipArtCodes.h"

namespace {

constexpr TClipArtSubcategory Family[] = {
    {u"목욕 용품 및 청소도구", u"bath"}, {u"생활용품", u"househ"},          {u"음료", u"drink"}, {u"음식", u"food"},
    {u"의류 잡화", u"clothing"},         {u"주방 및 거실용품", u"kitchen"}, {u"집", u"house"},
};
constexpr TClipArtSubcategory Office[] = {
    {u"사무용품", u"officeup"}, {u"상점 및 유통", u"store"}, {u"공장과 물류", u"factory"}, {u"농수축산업", u"farming"},
    {u"병원과 약국", u"hosp"},  {u"DIY 관련", u"diy"},       {u"IT 관련", u"it"},
};
constexpr TClipArtSubcategory School[] = {
    {u"유치원", u"preschool"},
    {u"입학 및 졸업", u"entrance"},
    {u"장난감", u"toy"},
    {u"학용품", u"stationer"},
};
constexpr TClipArtSubcategory Congratulation[] = {
    {u"감사와 축하", u"congratu"},   {u"결혼", u"wedding"},      {u"발란타인데이&화이트데이", u"valentine"},
    {u"생일과 돌잔치", u"birthday"}, {u"선물과 꽃", u"present"}, {u"어린이날과 기념일", u"anniversary"},
    {u"크리스마스", u"xmas"},        {u"파티", u"party"},
};
constexpr TClipArtSubcategory Life[] = {
    {u"건물", u"building"},    {u"사랑", u"love"},          {u"스포츠", u"sport"},
    {u"여가생활", u"leisure"}, {u"운송수단", u"transport"}, {u"종교", u"religion"},
};
constexpr TClipArtSubcategory Tradition[] = {
    {u"설날과 추석", u"newyear"},
    {u"전통놀이와 문양", u"traditionw"},
    {u"절기 및 세시풍속", u"solarterm"},
    {u"제사", u"ancestral"},
    {u"탈", u"mask"},
};
constexpr TClipArtSubcategory Nature[] = {
    {u"12지 동물", u"animal12"}, {u"곤충과 조류", u"bug"}, {u"과일과 채소", u"fruit"},   {u"날씨와 계절", u"weather"},
    {u"바다동물", u"animalsea"}, {u"식물", u"flora"},      {u"육지동물", u"animalland"}, {u"풍경", u"landscape"},
};
constexpr TClipArtSubcategory Person[] = {
    {u"어린이와 가족", u"child"}, {u"인물", u"peoplechar"}, {u"인물캐릭터", u"peoplechar"}, {u"직업", u"job"},
    {u"Foreign", u"foreign"},
};
constexpr TClipArtSubcategory Symbol[] = {
    {u"국기", u"nationalf"}, {u"문양", u"pattern"}, {u"캐릭터", u"character"}, {u"표지판", u"sign"},
    {u"픽토그램", u"picto"}, {u"화살표", u"arrow"}, {u"안내문구", u"signw"},
};
constexpr TClipArtSubcategory Border[] = {
    {u"메모및카드배경", u"memo"},    {u"테두리 사각", u"sq"},      {u"테두리 선", u"line"},
    {u"테두리 원형", u"infinitive"}, {u"포토스티커 사각", u"psq"}, {u"포토스티커 원형", u"pinfinitive"},
    {u"그라데이션", u"gradation"},   {u"실사배경", u"pbg"},
};

constexpr TClipArtCategory Categories[] = {
    {u"가정", u"family_", u"family", Family},
    {u"사무용품", u"office_", u"office", Office},
    {u"학교 및 어린이", u"school_", u"school", School},
    {u"특별한날 및 축하", u"congratu_", u"congratu", Congratulation},
    {u"생활", u"life_", u"life", Life},
    {u"한국전통", u"ktradition_", u"ktradition", Tradition},
    {u"자연", u"nature_", u"nature", Nature},
    {u"인물", u"person_", u"person", Person},
    {u"기호 및 캐릭터", u" character_", u"character", Symbol},
    {u"테두리 및 배경", u"border_", u"border", Border},
};

QString WithoutSpaces(QStringView Text)
{
  return Text.toString().remove(QLatin1Char(' '));
}

} // namespace

std::span<const TClipArtCategory> ClipArtCategories()
{
  return Categories;
}

TClipArtCodes ClipArtCodesOf(const QString& Category, const QString& Subcategory, bool CategoryNode)
{
  const QString CategoryKey = WithoutSpaces(Category);
  const QString SubcategoryKey = WithoutSpaces(Subcategory);
  for (const TClipArtCategory& Entry : Categories) {
    if (WithoutSpaces(Entry.Text) != CategoryKey)
      continue;
    if (CategoryNode)
      return {QStringLiteral("&s_dep1=") + Entry.SearchWord.toString() + QStringLiteral("&mode=search"), {}};
    for (const TClipArtSubcategory& Sub : Entry.Subcategories) {
      if (WithoutSpaces(Sub.Text) == SubcategoryKey)
        return {Entry.Code.toString(), Sub.Code.toString()};
    }
    return {Entry.Code.toString(), {}};
  }
  return {};
}
