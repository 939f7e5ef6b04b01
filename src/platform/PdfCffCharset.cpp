#include "platform/PdfCffCharset.h"

#include "platform/TrueTypeTables.h"

#include <optional>

namespace {

// The top dictionary's operators read here; two-byte ones are 12 x, kept as 1200 + x.
constexpr int CharsetOperator = 15;
constexpr int CharStringsOperator = 17;
constexpr int CidKeysOperator = 1230;

// An INDEX of the program: its item count, where its first item stands and where it ends.
struct TCffIndex {
  int Count = 0;
  qsizetype FirstStart = 0;
  qsizetype FirstEnd = 0;
  qsizetype End = 0;
};

std::optional<TCffIndex> IndexAt(const QByteArray& Cff, qsizetype At)
{
  if (At < 0 || At + 2 > Cff.size())
    return std::nullopt;
  TCffIndex Index;
  Index.Count = TrueTypeU16(Cff, At);
  if (Index.Count == 0) {
    Index.FirstStart = Index.FirstEnd = Index.End = At + 2;
    return Index;
  }
  if (At + 3 > Cff.size())
    return std::nullopt;
  const int OffsetSize = uchar(Cff[At + 2]);
  const qsizetype Offsets = At + 3;
  const qsizetype Base = Offsets + qsizetype(Index.Count + 1) * OffsetSize - 1;
  if (OffsetSize < 1 || OffsetSize > 4 || Base >= Cff.size())
    return std::nullopt;
  const auto OffsetOf = [&](int Item) {
    qsizetype Offset = 0;
    for (int Byte = 0; Byte < OffsetSize; ++Byte)
      Offset = Offset << 8 | uchar(Cff[Offsets + qsizetype(Item) * OffsetSize + Byte]);
    return Base + Offset;
  };
  Index.FirstStart = OffsetOf(0);
  Index.FirstEnd = OffsetOf(1);
  Index.End = OffsetOf(Index.Count);
  if (Index.FirstStart > Index.FirstEnd || Index.FirstEnd > Index.End || Index.End > Cff.size())
    return std::nullopt;
  return Index;
}

// What the top dictionary says of the glyphs: where the charset and the
// charstrings stand, and whether the program is CID-keyed.
struct TTopDictionary {
  qsizetype Charset = 0;
  qsizetype CharStrings = -1;
  bool CidKeyed = false;
};

std::optional<TTopDictionary> TopDictionaryOf(const QByteArray& Cff, qsizetype Start, qsizetype End)
{
  TTopDictionary Top;
  qint64 Last = 0;
  for (qsizetype At = Start; At < End;) {
    const int Byte = uchar(Cff[At]);
    if (Byte <= 21) {
      int Operator = Byte;
      if (Byte == 12) {
        if (At + 1 >= End)
          return std::nullopt;
        Operator = 1200 + uchar(Cff[At + 1]);
        ++At;
      }
      ++At;
      if (Operator == CharsetOperator)
        Top.Charset = qsizetype(Last);
      else if (Operator == CharStringsOperator)
        Top.CharStrings = qsizetype(Last);
      else if (Operator == CidKeysOperator)
        Top.CidKeyed = true;
      continue;
    }
    if (Byte == 28 || Byte == 29) {
      const int Size = Byte == 28 ? 2 : 4;
      if (At + 1 + Size > End)
        return std::nullopt;
      Last = Byte == 28 ? qint16(TrueTypeU16(Cff, At + 1)) : qint32(TrueTypeU32(Cff, At + 1));
      At += 1 + Size;
    } else if (Byte == 30) {
      // A real number runs to the nibble 0xf; no offset is one.
      for (++At; At < End && (uchar(Cff[At]) & 0x0f) != 0x0f && (uchar(Cff[At]) >> 4) != 0x0f; ++At) {
      }
      ++At;
      Last = 0;
    } else if (Byte >= 32 && Byte <= 246) {
      Last = Byte - 139;
      ++At;
    } else if (Byte >= 247 && Byte <= 254) {
      if (At + 1 >= End)
        return std::nullopt;
      const int Low = uchar(Cff[At + 1]);
      Last = Byte <= 250 ? (Byte - 247) * 256 + Low + 108 : -(Byte - 251) * 256 - Low - 108;
      At += 2;
    } else {
      return std::nullopt;
    }
  }
  return Top;
}

// Whether the charset at At gives glyphs 1 .. Glyphs - 1 their own numbers as CIDs.
bool CharsetIsIdentity(const QByteArray& Cff, qsizetype At, int Glyphs)
{
  // Offsets 0 to 2 name the predefined charsets, which are no CID's.
  if (At <= 2 || At >= Cff.size())
    return false;
  const int Format = uchar(Cff[At]);
  qsizetype Read = At + 1;
  for (int Glyph = 1; Glyph < Glyphs;) {
    if (Format == 0) {
      if (Read + 2 > Cff.size() || TrueTypeU16(Cff, Read) != Glyph)
        return false;
      Read += 2;
      ++Glyph;
      continue;
    }
    const qsizetype RangeSize = Format == 1 ? 3 : 4;
    if ((Format != 1 && Format != 2) || Read + RangeSize > Cff.size() || TrueTypeU16(Cff, Read) != Glyph)
      return false;
    const int More = Format == 1 ? uchar(Cff[Read + 2]) : TrueTypeU16(Cff, Read + 2);
    Glyph += More + 1;
    Read += RangeSize;
  }
  return true;
}

} // namespace

bool CffFindsGlyphsByNumber(const QByteArray& Cff)
{
  // The header, then the name INDEX, then the top dictionaries' INDEX.
  if (Cff.size() < 4 || uchar(Cff[0]) != 1)
    return false;
  const std::optional<TCffIndex> Names = IndexAt(Cff, uchar(Cff[2]));
  const std::optional<TCffIndex> Tops = Names ? IndexAt(Cff, Names->End) : std::nullopt;
  if (!Tops || Tops->Count != 1)
    return false;
  const std::optional<TTopDictionary> Top = TopDictionaryOf(Cff, Tops->FirstStart, Tops->FirstEnd);
  const std::optional<TCffIndex> CharStrings = Top ? IndexAt(Cff, Top->CharStrings) : std::nullopt;
  if (!CharStrings || CharStrings->Count == 0)
    return false;
  return !Top->CidKeyed || CharsetIsIdentity(Cff, Top->Charset, CharStrings->Count);
}
