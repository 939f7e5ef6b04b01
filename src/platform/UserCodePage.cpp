/*
 * Works out the Windows code page that goes with the user's locale, and tells whether bytes of
 * unknown encoding are UTF-8. The locale comes from the environment and is looked up by language,
 * Chinese by region as well. Recognising UTF-8 is separate from this, and ReadsCodePageBeforeUtf8
 * singles out the Korean page for callers that try both.
 */
#include "platform/UserCodePage.h"

#include <QStringDecoder>

#include <utility>

namespace {

constexpr int WesternCodePage = 1252;
constexpr int KoreanCodePage = 949;

// Languages whose Windows code page is not the Western one.
const std::pair<const char*, int> LanguageCodePages[] = {
    {"ko", 949},  {"ja", 932},  {"th", 874},  {"vi", 1258}, {"cs", 1250}, {"hu", 1250}, {"pl", 1250},
    {"ro", 1250}, {"sk", 1250}, {"sl", 1250}, {"hr", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251},
    {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"kk", 1251}, {"ky", 1251},
    {"mn", 1251}, {"tt", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"he", 1255}, {"iw", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"et", 1257}, {"lv", 1257}, {"lt", 1257},
};

// Chinese takes the simplified or the traditional code page by its region.
int ChineseCodePage(const QString& Region)
{
  return Region == QLatin1String("TW") || Region == QLatin1String("HK") || Region == QLatin1String("MO") ? 950 : 936;
}

// The locale that decides the character type, as the C library looks for it.
QString CharacterTypeLocale()
{
  // The first variable with a value decides; one set to nothing is passed over.
  for (const char* Variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const QByteArray Value = qgetenv(Variable);
    if (!Value.isEmpty())
      return QString::fromLocal8Bit(Value);
  }
  return {};
}

bool HasNonAscii(const QByteArray& Bytes)
{
  for (const char Byte : Bytes)
    if (static_cast<unsigned char>(Byte) >= 0x80)
      return true;
  return false;
}

std::optional<QString> Utf8Text(const QByteArray& Bytes)
{
  // Stateless makes a sequence broken off at the end an error, instead of keeping it for a next
  // call.
  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Decoding happens on conversion to QString, so hasError must be asked after this line.
  QString Text = Utf8.decode(Bytes);
  if (Utf8.hasError())
    return std::nullopt;
  return Text;
}

} // namespace

int CodePageOfLocale(const QString& LocaleName)
{
  // "ll_RR.charset@modifier"
  const QString Name = LocaleName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  // "ko_KR.UTF-8" gives "ko" and "KR"; without an underscore the region is empty.
  const QString Language = Name.section(QLatin1Char('_'), 0, 0).toLower();
  const QString Region = Name.section(QLatin1Char('_'), 1, 1).toUpper();
  if (Language == QLatin1String("zh"))
    return ChineseCodePage(Region);
  for (const auto& [Code, CodePage] : LanguageCodePages)
    if (Language == QLatin1String(Code))
      return CodePage;
  // Also the answer for an empty name and for "C".
  return WesternCodePage;
}

int UserCodePage()
{
  return CodePageOfLocale(CharacterTypeLocale());
}

bool ReadsCodePageBeforeUtf8(int CodePage)
{
  return CodePage == KoreanCodePage;
}

std::optional<QString> RecogniseUtf8(const QByteArray& Bytes)
{
  // Plain ASCII reads the same either way and proves nothing; empty input ends here too.
  if (!HasNonAscii(Bytes))
    return std::nullopt;
  if (std::optional<QString> Text = Utf8Text(Bytes))
    return Text;
  // A lead byte and part of its sequence at the end: the field was full.
  for (qsizetype Cut = 1; Cut <= 3 && Cut < Bytes.size(); ++Cut) {
    const auto Byte = static_cast<unsigned char>(Bytes[Bytes.size() - Cut]);
    // An ASCII byte here means the fault is not a sequence cut off at the end.
    if (Byte < 0x80)
      return std::nullopt;
    if (Byte >= 0xC0) {
      const QByteArray Whole = Bytes.chopped(Cut);
      // C3 A9 E2 82 loses its last two bytes and reads as one character. With only ASCII before
      // the cut, nothing speaks for UTF-8.
      return HasNonAscii(Whole) ? Utf8Text(Whole) : std::nullopt;
    }
  }
  return std::nullopt;
}
