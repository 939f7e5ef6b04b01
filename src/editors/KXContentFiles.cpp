/*
 * Turns addresses and category titles of the content service into names for local files and
 * folders, and category titles into English. File names are refused when they do not fit, while
 * folder names are repaired, so a title always yields some folder. The functions share no changing
 * state; the translation table is built once and then only read.
 */
#include "editors/KXContentFiles.h"

#include "common/uCommonText.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

namespace {

// The colon counts too, since Windows reads it as the end of a drive letter or the start of a
// stream name.
bool IsUnsafe(QChar Character)
{
  return Character == QLatin1Char('/') || Character == QLatin1Char('\\') || Character == QLatin1Char(':') ||
         Character.category() == QChar::Other_Control;
}

} // namespace

QString SafeNameFromAddress(const QString& Address)
{
  // Decoding comes before the cut at the last slash, so an encoded "%2F" separates like a plain
  // one and an encoded "%5C" shows up as a backslash and is refused. The query is not part of the
  // path.
  const QString Path = QUrl(Address).path(QUrl::FullyDecoded);
  // With no slash lastIndexOf gives -1 and the whole path is kept; a path ending in a slash leaves
  // an empty name.
  const QString Name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
  if (Name.isEmpty() || Name.startsWith(QLatin1Char('.')) || std::any_of(Name.begin(), Name.end(), IsUnsafe))
    return QString();
  return Name;
}

// "A/B C" becomes "A_BC". Different titles can share a folder name, as "A/B" and "A:B" both become
// "A_B".
QString SafeFolderName(const QString& Title)
{
  QString Name = RemoveSpaces(Title);
  for (QChar& Character : Name)
    if (IsUnsafe(Character))
      Character = QLatin1Char('_');
  // The prefix gives an empty title the name "_" and keeps "." and ".." from naming an existing
  // folder.
  if (Name.isEmpty() || Name.startsWith(QLatin1Char('.')))
    Name.prepend(QLatin1Char('_'));
  return Name;
}

QString TranslateCategoryName(const QString& Title)
{
  // Filled on the first call and kept for the life of the program. Keys must be written without
  // spaces, because the lookup strips them from the title first; a key with a space would never
  // match. Matching is case-sensitive, which matters for Latin keys such as "foreign".
  static const QHash<QString, QString> Names = [] {
    const char* const Pairs[][2] = {
        {"가정", "Family"},
        {"목욕용품및청소도구", "Bath supplies & Cleaning tools"},
        {"생활용품", "Daily supplies"},
        {"음료", "Drink"},
        {"음식", "Food"},
        {"의류잡화", "Clothes"},
        {"주방및거실용품", "Kitchen & Living room supplies"},
        {"집", "Home"},
        {"사무용품", "Office supplies"},
        {"상점및유통", "Stores & Distribution"},
        {"공장과물류", "Factory & Logistics"},
        {"농수축산업", "Agrofishery"},
        {"병원과약국", "Hospital & Pharmacy"},
        {"DIY관련", "DIY"},
        {"IT관련", "IT"},
        {"학교및어린이", "School & Children"},
        {"유치원", "Kindergarten"},
        {"입학및졸업", "Admission & Graduation"},
        {"장난감", "Toy"},
        {"학용품", "Stationery"},
        {"특별한날및축하", "Special days & Celebrations"},
        {"감사와축하", "Thanks & Congratulations"},
        {"결혼", "Marriage"},
        {"발렌타인데이&화이트데이", "Valentine's Day & White Day"},
        {"생일과돌잔치", "Birthday"},
        {"선물과꽃", "Gifts & Flowers"},
        {"어린이날과기념일", "Children's Day & Anniversary"},
        {"크리스마스", "Christmas"},
        {"파티", "Party"},
        {"생활", "Life"},
        {"건물", "Building"},
        {"사랑", "Love"},
        {"스포츠", "Sports"},
        {"여가생활", "Leisure"},
        {"운송수단", "Transportation"},
        {"종교", "Religion"},
        {"한국전통", "Korean tradition"},
        {"설날과추석", "New Year's Day & Chuseok"},
        {"전통놀이와문양", "Traditional games & Patterns"},
        {"절기및세시풍속", "Season & Customs"},
        {"제사", "Memorial service"},
        {"탈", "Mask"},
        {"자연", "Nature"},
        {"12지동물", "12 Zodiac Animal"},
        {"곤충과조류", "Insects & Birds"},
        {"과일과채소", "Fruits & Vegetables"},
        {"날씨와계절", "Weather & Season"},
        {"바다동물", "Sea animals"},
        {"식물", "Plant"},
        {"육지동물", "Land animals"},
        {"풍경", "Scenery"},
        {"인물", "Person"},
        {"어린이와가족", "Children & Family"},
        {"인물캐릭터", "Person & Character"},
        {"직업", "Job"},
        {"foreign", "Foreign"},
        {"기호및캐릭터", "Symbols & Characters"},
        {"국기", "Flag"},
        {"문양", "Pattern"},
        {"캐릭터", "Character"},
        {"표지판", "Sign"},
        {"픽토그램", "Pictogram"},
        {"화살표", "Arrow"},
        {"안내문구", "Information"},
        {"테두리및배경", "Border & Background"},
        {"메모및카드배경", "Memo & Card background"},
        {"테두리사각", "Border square"},
        {"테두리선", "Border line"},
        {"테두리원형", "Border round"},
        {"포토스티커사각", "Photo sticker square"},
        {"포토스티커원형", "Photo sticker round"},
        {"그라데이션", "Gradation"},
        {"실사배경", "Real picture background"},
    };
    QHash<QString, QString> Table;
    for (const auto& Pair : Pairs)
      Table.insert(QString::fromUtf8(Pair[0]), QString::fromUtf8(Pair[1]));
    return Table;
  }();
  return Names.value(RemoveSpaces(Title));
}
