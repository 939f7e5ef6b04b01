/*
 * Maps RTF character sets to Windows code pages and decodes bytes that may be damaged. The decoder
 * reports failure by exception; TryDecode turns that into a result, on which both the support
 * check and the lenient decoding rest. TCodePageText gathers bytes of one code page and decodes
 * them together when a character, another code page or Take ends the sequence.
 */
#include "platform/RtfCodePages.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"

#include <array>
#include <utility>

namespace {

// Searched in both directions, so each character set and each code page should stand here once;
// the first match wins.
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

bool IsDoubleByteCodePage(int CodePage)
{
  return CodePage == 932 || CodePage == 936 || CodePage == 949 || CodePage == 950 || CodePage == 1361;
}

bool TryDecode(const QByteArray& Bytes, int CodePage, QString& Text)
{
  try {
    // When decoding throws, nothing has been appended, so the caller can retry piece by piece
    // without doubling text.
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
  // The same 0 that code page 1252 gives: an unlisted page such as 437 cannot be told from it.
  return 0;
}

bool IsSupportedCodePage(int CodePage)
{
  QString ignored;
  // Decodes no bytes at all; only whether the decoder throws EConvertError counts.
  return TryDecode(QByteArray(), CodePage, ignored);
}

bool IsLeadByte(unsigned char Byte, int CodePage)
{
  return IsDoubleByteCodePage(CodePage) && Byte >= 0x81 && Byte != 0xFF;
}

QString DecodeCodePageLeniently(const QByteArray& Bytes, int CodePage)
{
  QString text;
  if (TryDecode(Bytes, CodePage, text))
    return text;
  // Only a damaged text gets here: piece by piece, one character at a time.
  qsizetype position = 0;
  while (position < Bytes.size()) {
    // A lead byte takes its follower along, and a pair that fails becomes a single U+FFFD. A lead
    // byte at the very end stands alone.
    const qsizetype length =
        IsLeadByte(static_cast<unsigned char>(Bytes[position]), CodePage) && position + 1 < Bytes.size() ? 2 : 1;
    if (!TryDecode(Bytes.mid(position, length), CodePage, text))
      text += QChar::ReplacementCharacter;
    position += length;
  }
  return text;
}

void TCodePageText::AddChar(QChar Char)
{
  // Bytes that came earlier must be decoded first to keep the text in order.
  FlushBytes();
  FText += Char;
}

void TCodePageText::AddByte(unsigned char Byte, int CodePage)
{
  if (!FBytes.isEmpty() && CodePage != FCodePage)
    FlushBytes();
  FCodePage = CodePage;
  FBytes += static_cast<char>(Byte);
}

bool TCodePageText::WantsTrailByte() const
{
  // Walks from the start because a trail byte can have the value of a lead byte: 83 83 in page 932
  // is a whole pair, while 83 83 83 steps to 4, past the size of 3, and wants one more.
  qsizetype position = 0;
  while (position < FBytes.size())
    position += IsLeadByte(static_cast<unsigned char>(FBytes[position]), FCodePage) ? 2 : 1;
  return position > FBytes.size();
}

void TCodePageText::FlushBytes()
{
  if (FBytes.isEmpty())
    return;
  FText += DecodeCodePageLeniently(FBytes, FCodePage);
  FBytes.clear();
}

QString TCodePageText::Take()
{
  FlushBytes();
  // Leaves the object empty and ready for the next run.
  return std::exchange(FText, QString());
}
