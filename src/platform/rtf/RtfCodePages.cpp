/*
 * Maps between RTF character set numbers and Windows code pages, and gathers a run's text from
 * characters and raw bytes. Bytes wait in a buffer under one code page and are decoded when a
 * character arrives, the code page changes or the text is taken. That keeps the output in arrival
 * order.
 */
#include "platform/rtf/RtfCodePages.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"

#include <array>
#include <utility>

namespace {

// Each charset and each code page occurs once, so the two lookups below are exact inverses for
// listed values, such as 128 and 932.
constexpr std::array<std::pair<int, int>, 15> CharsetCodePages = {{{0, 1252},
                                                                   {128, 932},
                                                                   {129, 949},
                                                                   {130, 1361},
                                                                   {134, 936},
                                                                   {136, 950},
                                                                   {161, 1253},
                                                                   {162, 1254},
                                                                   {163, 1258},
                                                                   {177, 1255},
                                                                   {178, 1256},
                                                                   {186, 1257},
                                                                   {204, 1251},
                                                                   {222, 874},
                                                                   {238, 1250}}};

// Text grows only when the decode succeeds; a refused conversion leaves it as it was.
bool TryDecode(const QByteArray& Bytes, int CodePage, QString& Text)
{
  try {
    Text += DecodeCodePage(Bytes, CodePage);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

} // namespace

int CodePageOfCharset(int Charset)
{
  for (const auto& [charset, codePage] : CharsetCodePages)
    if (charset == Charset)
      return codePage;
  return 0;
}

int CharsetOfCodePage(int CodePage)
{
  for (const auto& [charset, codePage] : CharsetCodePages)
    if (codePage == CodePage)
      return charset;
  return 0;
}

bool IsSupportedCodePage(int CodePage)
{
  QString ignored;
  return TryDecode(QByteArray(), CodePage, ignored);
}

void TCodePageText::AddChar(QChar Char)
{
  // Waiting bytes came before this character, so they must reach FText first.
  FlushBytes();
  FText += Char;
}

void TCodePageText::AddByte(unsigned char Byte, int CodePage)
{
  // The flush also clears FWantsTrailByte, so a lead byte left over from the old code page cannot
  // claim this byte as its trail.
  if (!FBytes.isEmpty() && CodePage != FCodePage)
    FlushBytes();
  FCodePage = CodePage;
  FBytes += static_cast<char>(Byte);
  // A byte after a lead byte is a trail byte even if its value could also lead. In code page 932,
  // 0x83 0x83 sets the flag and then clears it.
  FWantsTrailByte = !FWantsTrailByte && IsLeadByte(Byte, CodePage);
}

void TCodePageText::FlushBytes()
{
  if (FBytes.isEmpty())
    return;
  FText += DecodeCodePageLeniently(FBytes, FCodePage);
  FBytes.clear();
  FWantsTrailByte = false;
}

QString TCodePageText::Take()
{
  FlushBytes();
  return std::exchange(FText, QString());
}
