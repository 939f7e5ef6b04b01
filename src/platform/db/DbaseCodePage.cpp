/*
 * Settles which code page a dBase table's texts are decoded with. The stated text goes through the
 * language driver table or the .cpg patterns, both of which answer 0 for nothing recognized. A
 * page that is found must also be decodable here; otherwise the texts themselves decide between
 * UTF-8 and the legacy page.
 */
#include "platform/db/DbaseCodePage.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"

#include <QRegularExpression>

#include <utility>

namespace {

constexpr int Utf8CodePage = 65001;

// The language driver byte of dBase, FoxPro and Visual FoxPro tables.
const std::pair<int, int> LanguageDrivers[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
    {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},  {0x12, 850},  {0x13, 932},  {0x14, 850},
    {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},  {0x1A, 850},  {0x1B, 437},  {0x1C, 863},
    {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},   {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},
    {0x40, 852},   {0x4D, 936},   {0x4E, 949},   {0x4F, 950},   {0x50, 874},  {0x58, 1252}, {0x59, 1252}, {0x64, 852},
    {0x65, 866},   {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},  {0x6C, 863},  {0x78, 950},  {0x79, 949},
    {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},  {0x88, 857},
    {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},  {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

int OfLanguageDriver(int Driver)
{
  for (const auto& [driver, codePage] : LanguageDrivers)
    if (driver == Driver)
      return codePage;
  return 0;
}

// The text of a .cpg file: a code page number alone or after a word
// ("CP1251", "ANSI 1252", "windows-1250"), UTF-8, or an ISO 8859 part.
int OfCodePageFile(const QString& Text)
{
  const QString name = Text.trimmed().toUpper();
  // Must come before the numbered pattern, which would read "UTF-8" as code page 8.
  if (QString(name).remove(QLatin1Char('-')) == QLatin1String("UTF8"))
    return Utf8CodePage;
  static const QRegularExpression Iso(QStringLiteral("^ISO[ _-]?8859[ _-]?(\\d+)$"));
  // Part 5 gives 28590 + 5 = 28595. This too goes ahead of the numbered pattern, which would take
  // "ISO88595" for page 88595.
  if (const auto match = Iso.match(name); match.hasMatch())
    return 28590 + match.captured(1).toInt();
  static const QRegularExpression Numbered(QStringLiteral("^(?:[A-Z]+[ _-]?)?(\\d+)$"));
  if (const auto match = Numbered.match(name); match.hasMatch())
    return match.captured(1).toInt();
  return 0;
}

// Tries the page on no bytes at all and takes an EConvertError as a no.
bool Decodable(int CodePage)
{
  try {
    DecodeCodePage(QByteArray(), CodePage);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

} // namespace

int DbaseCodePage(const QString& Stated, const std::function<bool()>& TextsAreUtf8)
{
  const int codePage =
      Stated.startsWith(QLatin1String("LDID/")) ? OfLanguageDriver(Stated.mid(5).toInt()) : OfCodePageFile(Stated);
  // A page that cannot be decoded counts as none stated.
  if (codePage > 0 && Decodable(codePage))
    return codePage;
  // The callback may read the whole table, so it is called only when nothing usable was stated.
  return TextsAreUtf8() ? Utf8CodePage : LegacyCodePage();
}
