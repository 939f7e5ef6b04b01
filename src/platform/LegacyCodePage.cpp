#include "platform/LegacyCodePage.h"

#include "platform/Exceptions.h"

#include <QChar>
#include <QMutex>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <utility>

namespace {

// Windows code-page numbers and the names glibc's iconv knows them by.
const std::pair<int, const char*> CodePageNames[] = {
    {437, "CP437"},         {850, "CP850"},        {852, "CP852"},        {866, "CP866"},        {874, "CP874"},
    {932, "CP932"},         {936, "CP936"},        {949, "CP949"},        {950, "CP950"},        {1250, "CP1250"},
    {1251, "CP1251"},       {1252, "CP1252"},      {1253, "CP1253"},      {1254, "CP1254"},      {1255, "CP1255"},
    {1256, "CP1256"},       {1257, "CP1257"},      {1258, "CP1258"},      {1361, "JOHAB"},       {20127, "US-ASCII"},
    {20932, "EUC-JP"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28595, "ISO-8859-5"}, {28597, "ISO-8859-7"},
    {28605, "ISO-8859-15"}, {51949, "EUC-KR"},     {54936, "GB18030"},    {65001, "UTF-8"},
};

// QString's own units, so its buffer goes to iconv as it is.
constexpr const char* Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

int CurrentLegacyCodePage = DefaultLegacyCodePage;

// Mac code pages that iconv knows under names of their own; Mac Japanese is
// Shift-JIS with Windows' extensions as far as texts of documents go.
const std::pair<int, const char*> MacCodePageNames[] = {
    {10000, "MACINTOSH"},
    {10001, "CP932"},
    {10002, "BIG5"},
    {10003, "EUC-KR"},
    {10007, "MAC-CYRILLIC"},
    {10008, "GB2312"},
    {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},
    {10017, "MACUKRAINIAN"},
};

// Any other code page iconv knows by its number ("CP737", "CP1125" …). The
// names found are kept for the program's life, so the pointers stay valid.
const char* NumberedIconvName(int CodePage)
{
  static QMutex Guard;
  static std::map<int, QByteArray> Known;
  const QMutexLocker Lock(&Guard);
  auto Found = Known.find(CodePage);
  if (Found == Known.end()) {
    QByteArray Name = "CP" + QByteArray::number(CodePage);
    const iconv_t Probe = CodePage > 0 ? iconv_open("UTF-16LE", Name.constData()) : reinterpret_cast<iconv_t>(-1);
    if (Probe == reinterpret_cast<iconv_t>(-1))
      Name.clear();
    else
      iconv_close(Probe);
    Found = Known.emplace(CodePage, Name).first;
  }
  return Found->second.isEmpty() ? nullptr : Found->second.constData();
}

const char* IconvName(int CodePage)
{
  for (const auto& [Number, Name] : CodePageNames)
    if (Number == CodePage)
      return Name;
  for (const auto& [Number, Name] : MacCodePageNames)
    if (Number == CodePage)
      return Name;
  if (const char* Name = NumberedIconvName(CodePage))
    return Name;
  throw EConvertError(QStringLiteral("Code page %1 is not supported").arg(CodePage));
}

// One iconv conversion descriptor, closed when it goes out of scope.
class TIconv {
public:
  TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {}
  ~TIconv()
  {
    if (IsOpen())
      iconv_close(FHandle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  bool IsOpen() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return FHandle; }

private:
  iconv_t FHandle;
};

enum class TDirection { Decode, Encode };

// The UTF-16 units of the character at In: two for a surrogate pair, else one.
size_t CharacterBytes(const char* In, size_t InLeft)
{
  if (InLeft < 4)
    return std::min<size_t>(InLeft, 2);
  char16_t First = 0;
  char16_t Second = 0;
  std::memcpy(&First, In, 2);
  std::memcpy(&Second, In + 2, 2);
  return QChar::isHighSurrogate(First) && QChar::isLowSurrogate(Second) ? 4 : 2;
}

QString Failure(TDirection Direction, int CodePage, int Errno, qsizetype Position)
{
  if (Direction == TDirection::Encode)
    return QStringLiteral("The text has a character that code page %1 cannot hold (character %2)")
        .arg(CodePage)
        .arg(Position / 2 + 1);
  if (Errno == EINVAL)
    return QStringLiteral("The text in code page %1 ends inside a character").arg(CodePage);
  return QStringLiteral("The text has a byte that is not valid in code page %1 (byte %2)")
      .arg(CodePage)
      .arg(Position + 1);
}

bool IsDoubleByteCodePage(int CodePage)
{
  return CodePage == 932 || CodePage == 10001 || CodePage == 936 || CodePage == 949 || CodePage == 950 ||
         CodePage == 1361;
}

// What a conversion does with what the code page cannot carry: stop with
// EConvertError, or put the replacement in its place and go on with the
// same descriptor (an encoding writes the code page's default character
// for one character; a decoding writes U+FFFD for a byte, or a lead byte
// with the byte after it).
enum class TDamage { Refuse, Replace };

// The code pages' own default character, which Windows puts in place of what it cannot map.
constexpr char DefaultCharacter = '?';

QByteArray Convert(const QByteArray& Input, const char* To, const char* From, TDirection Direction, int CodePage,
                   TDamage Damage = TDamage::Refuse)
{
  TIconv Converter(To, From);
  if (!Converter.IsOpen())
    throw EConvertError(QStringLiteral("Code page %1 is not available on this system").arg(CodePage));

  QByteArray Output(Input.size() * 2 + 16, Qt::Uninitialized);
  char* In = const_cast<char*>(Input.constData());
  size_t InLeft = static_cast<size_t>(Input.size());
  qsizetype Written = 0;
  bool Flushing = false;
  for (;;) {
    char* Out = Output.data() + Written;
    size_t OutLeft = static_cast<size_t>(Output.size() - Written);
    // A null input writes the closing shift sequence of stateful encodings.
    const size_t Result = Flushing ? iconv(Converter.Handle(), nullptr, nullptr, &Out, &OutLeft)
                                   : iconv(Converter.Handle(), &In, &InLeft, &Out, &OutLeft);
    const int Error = errno;
    Written = Out - Output.data();
    if (Result != static_cast<size_t>(-1)) {
      if (Flushing)
        break;
      Flushing = true;
      continue;
    }
    if (Error == E2BIG || OutLeft < sizeof(char16_t)) {
      Output.resize(Output.size() * 2);
      continue;
    }
    if (Damage == TDamage::Refuse || Flushing)
      throw EConvertError(Failure(Direction, CodePage, Error, In - Input.constData()));
    size_t Skipped = 0;
    if (Direction == TDirection::Encode) {
      Skipped = CharacterBytes(In, InLeft);
      Output[Written++] = DefaultCharacter;
    } else {
      Skipped = IsLeadByte(static_cast<unsigned char>(*In), CodePage) && InLeft > 1 ? 2 : 1;
      const char16_t Replacement = QChar::ReplacementCharacter;
      std::memcpy(Output.data() + Written, &Replacement, sizeof Replacement);
      Written += sizeof Replacement;
    }
    In += Skipped;
    InLeft -= Skipped;
    iconv(Converter.Handle(), nullptr, nullptr, nullptr, nullptr);
  }
  Output.truncate(Written);
  return Output;
}

} // namespace

int LegacyCodePage()
{
  return CurrentLegacyCodePage;
}

void SetLegacyCodePage(int CodePage)
{
  IconvName(CodePage);
  CurrentLegacyCodePage = CodePage;
}

QString DecodeCodePage(const QByteArray& Bytes, int CodePage)
{
  const char* Name = IconvName(CodePage);
  if (Bytes.isEmpty())
    return {};
  const QByteArray Units = Convert(Bytes, Utf16, Name, TDirection::Decode, CodePage);
  return QString(reinterpret_cast<const QChar*>(Units.constData()), Units.size() / 2);
}

QByteArray EncodeCodePage(const QString& Text, int CodePage)
{
  const char* Name = IconvName(CodePage);
  if (Text.isEmpty())
    return {};
  const QByteArray Units(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
  return Convert(Units, Name, Utf16, TDirection::Encode, CodePage);
}

QByteArray EncodeCodePageReplacing(const QString& Text, int CodePage)
{
  const char* Name = IconvName(CodePage);
  if (Text.isEmpty())
    return {};
  const QByteArray Units(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
  return Convert(Units, Name, Utf16, TDirection::Encode, CodePage, TDamage::Replace);
}

QString DecodeCodePageLeniently(const QByteArray& Bytes, int CodePage)
{
  if (Bytes.isEmpty())
    return {};
  try {
    const QByteArray Units = Convert(Bytes, Utf16, IconvName(CodePage), TDirection::Decode, CodePage, TDamage::Replace);
    return QString(reinterpret_cast<const QChar*>(Units.constData()), Units.size() / 2);
  } catch (const EConvertError&) {
    return QString(Bytes.size(), QChar::ReplacementCharacter);
  }
}

bool IsLeadByte(unsigned char Byte, int CodePage)
{
  return IsDoubleByteCodePage(CodePage) && Byte >= 0x81 && Byte != 0xFF;
}

QString DecodeAnsi(const QByteArray& Bytes)
{
  return DecodeCodePage(Bytes, CurrentLegacyCodePage);
}

QString DecodeUtf8OrAnsi(const QByteArray& Bytes)
{
  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString Text = Utf8.decode(Bytes);
  if (Utf8.hasError())
    return DecodeCodePageLeniently(Bytes, CurrentLegacyCodePage);
  if (Text.startsWith(QChar(0xFEFF)))
    Text.remove(0, 1);
  return Text;
}

QByteArray EncodeAnsi(const QString& Text)
{
  return EncodeCodePage(Text, CurrentLegacyCodePage);
}

QByteArray EncodeAnsiReplacing(const QString& Text)
{
  return EncodeCodePageReplacing(Text, CurrentLegacyCodePage);
}
