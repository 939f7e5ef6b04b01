#include "platform/PdfCffCharset.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> Values)
{
  QByteArray Out;
  for (const int Value : Values)
    Out += char(Value);
  return Out;
}

// An offset in a dictionary, five bytes whatever its value.
QByteArray Offset(int Value)
{
  return Bytes({29, Value >> 24 & 0xff, Value >> 16 & 0xff, Value >> 8 & 0xff, Value & 0xff});
}

// A CFF program of Glyphs empty glyphs, CID-keyed when it has a Charset
// (the bytes of one, format byte first).
QByteArray Program(int Glyphs, const QByteArray& Charset = {})
{
  const bool CidKeyed = !Charset.isEmpty();
  // The top dictionary has a fixed size: its offsets are five bytes each.
  const int DictionarySize = (CidKeyed ? 5 + 6 : 0) + 6;
  const int TopEnd = 4 + 6 + 5 + DictionarySize;
  const int CharStrings = TopEnd + int(Charset.size());
  QByteArray Dictionary;
  if (CidKeyed)
    Dictionary += Bytes({139, 139, 139, 12, 30}) + Offset(TopEnd) + Bytes({15});
  Dictionary += Offset(CharStrings) + Bytes({17});
  QByteArray Cff = Bytes({1, 0, 4, 1});
  Cff += Bytes({0, 1, 1, 1, 2}) + "A";
  Cff += Bytes({0, 1, 1, 1, 1 + DictionarySize}) + Dictionary + Charset;
  // Each glyph one "endchar".
  Cff += Bytes({Glyphs >> 8, Glyphs & 0xff, 1});
  for (int Glyph = 0; Glyph <= Glyphs; ++Glyph)
    Cff += char(1 + Glyph);
  for (int Glyph = 0; Glyph < Glyphs; ++Glyph)
    Cff += char(14);
  return Cff;
}

// A reader draws a CID font's codes as glyph numbers only where the program
// is no CID font or its charset numbers each glyph by its own number.
TEST(PdfCffCharset, FindsGlyphsByNumberOnlyWhereCidsAreGlyphNumbers)
{
  const struct {
    const char* What;
    QByteArray Cff;
    bool ByNumber;
  } Cases[] = {
      {"not CID-keyed", Program(5), true},
      {"CIDs listed one by one", Program(4, Bytes({0, 0, 1, 0, 2, 0, 3})), true},
      {"CIDs in one range", Program(6, Bytes({1, 0, 1, 4})), true},
      {"CIDs in a long range", Program(6, Bytes({2, 0, 1, 0, 4})), true},
      {"CIDs in two ranges", Program(6, Bytes({1, 0, 1, 1, 0, 3, 2})), true},
      {"a CID listed out of turn", Program(4, Bytes({0, 0, 1, 0, 3, 0, 2})), false},
      {"a range starting past its glyph", Program(6, Bytes({1, 0, 1, 1, 0, 4, 2})), false},
      {"CIDs counted from another start", Program(6, Bytes({2, 0, 100, 0, 4})), false},
      {"a charset of an unknown format", Program(6, Bytes({3, 0, 1, 0, 4})), false},
      {"a charset cut short", Program(6, Bytes({1, 0, 1, 1})), false},
      {"a program cut short", Program(6).left(20), false},
      {"no program", QByteArray(), false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(CffFindsGlyphsByNumber(Case.Cff), Case.ByNumber);
  }
}

} // namespace
