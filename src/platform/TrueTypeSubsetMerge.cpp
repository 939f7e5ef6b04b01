/*
 * Reads the tables of TrueType font subsets and builds one font program from glyphs taken out of
 * them. The constructor of TTrueTypeSubset checks the offsets, so that later lookups of a glyph in
 * range stay inside the tables. For a merge, Include comes before Add for each subset, and Program
 * last: it assembles FTables and FGlyphs without changing either. Damage found on the way raises
 * std::runtime_error.
 */
#include "platform/TrueTypeSubsetMerge.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace {

quint16 Word(const QByteArray& Bytes, qsizetype At)
{
  if (At < 0 || At + 2 > Bytes.size())
    throw std::runtime_error("a font table is cut short");
  return qFromBigEndian<quint16>(Bytes.constData() + At);
}

quint32 LongWord(const QByteArray& Bytes, qsizetype At)
{
  if (At < 0 || At + 4 > Bytes.size())
    throw std::runtime_error("a font table is cut short");
  return qFromBigEndian<quint32>(Bytes.constData() + At);
}

// Does not check the range: callers read the same place first, or rely on the subset constructor
// having read further into head, hhea and maxp. data() detaches, so copies sharing the bytes keep
// theirs.
void PutWord(QByteArray& Bytes, qsizetype At, quint16 Value)
{
  qToBigEndian(Value, Bytes.data() + At);
}

void AppendWord(QByteArray& Bytes, quint16 Value)
{
  char Data[2];
  qToBigEndian(Value, Data);
  Bytes.append(Data, 2);
}

void AppendLongWord(QByteArray& Bytes, quint32 Value)
{
  char Data[4];
  qToBigEndian(Value, Data);
  Bytes.append(Data, 4);
}

// The sum wraps at 32 bits, and zeros fill the last word: 5 bytes get (4 - 1) % 4 = 3 more.
quint32 CheckSum(const QByteArray& Table)
{
  QByteArray Padded = Table;
  Padded.append((4 - Padded.size() % 4) % 4, '\0');
  quint32 Sum = 0;
  for (qsizetype At = 0; At < Padded.size(); At += 4)
    Sum += LongWord(Padded, At);
  return Sum;
}

// Where the glyph numbers of a composite glyph's parts stand in its outline.
std::vector<qsizetype> PartNumberPlaces(const QByteArray& Outline)
{
  constexpr quint16 ArgumentsAreWords = 0x1;
  constexpr quint16 HasScale = 0x8;
  constexpr quint16 MoreParts = 0x20;
  constexpr quint16 HasXYScale = 0x40;
  constexpr quint16 HasTwoByTwo = 0x80;
  std::vector<qsizetype> Places;
  qsizetype At = 10;
  for (;;) {
    const quint16 Flags = Word(Outline, At);
    Places.push_back(At + 2);
    // Flags and glyph number take 4 bytes, the arguments 4 as words or 2 as bytes. Flags 0x21 at
    // 10 put the number at 12 and the next part at 18.
    At += 4 + ((Flags & ArgumentsAreWords) ? 4 : 2);
    if (Flags & HasScale)
      At += 2;
    else if (Flags & HasXYScale)
      At += 4;
    else if (Flags & HasTwoByTwo)
      At += 8;
    if (!(Flags & MoreParts))
      return Places;
  }
}

bool IsComposite(const QByteArray& Outline)
{
  return Outline.size() >= 10 && static_cast<qint16>(Word(Outline, 0)) < 0;
}

} // namespace

TTrueTypeSubset::TTrueTypeSubset(const QByteArray& Program)
{
  const quint16 Count = Word(Program, 4);
  for (quint16 n = 0; n < Count; ++n) {
    const qsizetype Entry = 12 + 16 * n;
    const std::string Tag = Program.mid(Entry, 4).toStdString();
    const quint32 Offset = LongWord(Program, Entry + 8);
    const quint32 Length = LongWord(Program, Entry + 12);
    // With a 64-bit qsizetype the sum cannot wrap round and pass the check.
    if (static_cast<qsizetype>(Offset) + Length > Program.size())
      throw std::runtime_error("a font table lies outside the font");
    FTables[Tag] = Program.mid(Offset, Length);
  }
  for (const char* Needed : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"})
    if (!HasTable(Needed))
      throw std::runtime_error(std::string("the font has no ") + Needed + " table");
  const bool LongOffsets = Word(Table("head"), 50) != 0;
  const int Glyphs = Word(Table("maxp"), 4);
  const QByteArray& Loca = Table("loca");
  // One entry more than there are glyphs gives the last its end. Short entries hold half the
  // offset: 30 means byte 60.
  for (int Glyph = 0; Glyph <= Glyphs; ++Glyph)
    FGlyphStarts.push_back(LongOffsets ? LongWord(Loca, 4 * Glyph) : 2u * Word(Loca, 2 * Glyph));
  // At least 1, as Advance reads entry FLongMetrics - 1.
  FLongMetrics = std::max(1, static_cast<int>(Word(Table("hhea"), 34)));
  for (int Glyph = 0; Glyph < Glyphs; ++Glyph)
    if (FGlyphStarts[Glyph] > FGlyphStarts[Glyph + 1] || FGlyphStarts[Glyph + 1] > Table("glyf").size())
      throw std::runtime_error("a glyph lies outside the outline table");
  // Called for its range check alone: no glyph reads further into hmtx than the last one's
  // bearing. A font of no glyphs asks for place -2 and is refused too.
  LeftSideBearing(Glyphs - 1);
}

const QByteArray& TTrueTypeSubset::Table(const std::string& Tag) const
{
  return FTables.at(Tag);
}

QByteArray TTrueTypeSubset::Outline(int Glyph) const
{
  const quint32 Start = FGlyphStarts.at(Glyph);
  return Table("glyf").mid(Start, FGlyphStarts.at(Glyph + 1) - Start);
}

// Glyphs past the long metrics share the last advance: with 3 of them, glyph 5 reads at 8.
quint16 TTrueTypeSubset::Advance(int Glyph) const
{
  return Word(Table("hmtx"), 4 * std::min(Glyph, FLongMetrics - 1));
}

qint16 TTrueTypeSubset::LeftSideBearing(int Glyph) const
{
  // Bare bearings follow the pairs of advance and bearing. With 3 pairs, glyph 1 reads at 6 and
  // glyph 5 at 12 + 4 = 16.
  const qsizetype At = Glyph < FLongMetrics ? 4 * Glyph + 2 : 4 * FLongMetrics + 2 * (Glyph - FLongMetrics);
  return static_cast<qint16>(Word(Table("hmtx"), At));
}

void TTrueTypeSubsetMerge::Include(const TTrueTypeSubset& Font)
{
  if (FTables.empty()) {
    // glyf, loca and hmtx are left out, as Program makes them from the merged glyphs.
    for (const char* Tag : {"OS/2", "name", "cvt ", "fpgm", "prep", "post", "gasp", "head", "hhea", "maxp"})
      if (Font.HasTable(Tag))
        FTables[Tag] = Font.Table(Tag);
    return;
  }
  // The bounds and limits of the merged font take in those of every subset.
  QByteArray& Head = FTables.at("head");
  QByteArray& Hhea = FTables.at("hhea");
  QByteArray& Maxp = FTables.at("maxp");
  // These bounds are signed: 0xFFF6 is -10 and lies below 5.
  for (const qsizetype At : {36, 38})
    PutWord(Head, At, static_cast<quint16>(std::min<qint16>(Word(Head, At), Word(Font.Table("head"), At))));
  for (const qsizetype At : {40, 42})
    PutWord(Head, At, static_cast<quint16>(std::max<qint16>(Word(Head, At), Word(Font.Table("head"), At))));
  for (const qsizetype At : {12, 14})
    PutWord(Hhea, At, static_cast<quint16>(std::min<qint16>(Word(Hhea, At), Word(Font.Table("hhea"), At))));
  PutWord(Hhea, 16, static_cast<quint16>(std::max<qint16>(Word(Hhea, 16), Word(Font.Table("hhea"), 16))));
  // Starts past the glyph count, which Program sets, and stops at the shorter table, as maxp has a
  // short and a long form.
  for (qsizetype At = 6; At + 2 <= std::min(Maxp.size(), Font.Table("maxp").size()); At += 2)
    PutWord(Maxp, At, std::max(Word(Maxp, At), Word(Font.Table("maxp"), At)));
}

// Parts are added before their composite, so their numbers are lower. They carry no meaning, so a
// glyph also added with one is held twice.
int TTrueTypeSubsetMerge::Add(const TTrueTypeSubset& Font, int Glyph, const QByteArray& Meaning)
{
  if (Glyph < 0 || Glyph >= Font.GlyphCount())
    throw std::runtime_error("a text shows a glyph its font does not hold");
  TGlyph Merged{Font.Outline(Glyph), Font.Advance(Glyph), Font.LeftSideBearing(Glyph)};
  if (IsComposite(Merged.Outline))
    for (const qsizetype Place : PartNumberPlaces(Merged.Outline))
      PutWord(Merged.Outline, Place, static_cast<quint16>(Add(Font, Word(Merged.Outline, Place), QByteArray())));
  // Formed after the parts are renumbered: subsets may number the same part 3 and 7, yet their
  // composites then match.
  QByteArray Key = Merged.Outline;
  AppendWord(Key, Merged.Advance);
  AppendWord(Key, static_cast<quint16>(Merged.LeftSideBearing));
  Key += '\0' + Meaning;
  if (const auto Found = FNumbers.constFind(Key); Found != FNumbers.constEnd())
    return *Found;
  FGlyphs.push_back(std::move(Merged));
  return *FNumbers.insert(Key, GlyphCount() - 1);
}

QByteArray TTrueTypeSubsetMerge::Program() const
{
  if (FTables.empty())
    throw std::runtime_error("no glyphs to merge");
  std::map<std::string, QByteArray> Tables = FTables;
  QByteArray Glyf;
  QByteArray Loca;
  QByteArray Hmtx;
  quint16 WidestAdvance = 0;
  for (const TGlyph& Glyph : FGlyphs) {
    AppendLongWord(Loca, static_cast<quint32>(Glyf.size()));
    Glyf += Glyph.Outline;
    // An odd outline gets a zero byte, so that the next starts at an even offset.
    Glyf.append(Glyf.size() % 2, '\0');
    AppendWord(Hmtx, Glyph.Advance);
    AppendWord(Hmtx, static_cast<quint16>(Glyph.LeftSideBearing));
    WidestAdvance = std::max(WidestAdvance, Glyph.Advance);
  }
  AppendLongWord(Loca, static_cast<quint32>(Glyf.size()));
  QByteArray& Head = Tables.at("head");
  QByteArray& Hhea = Tables.at("hhea");
  QByteArray& Maxp = Tables.at("maxp");
  // The whole-font checksum field stays zero while the sums are taken; it is filled in last.
  PutWord(Head, 8, 0);
  PutWord(Head, 10, 0);
  PutWord(Head, 50, 1);
  PutWord(Hhea, 10, WidestAdvance);
  PutWord(Hhea, 34, static_cast<quint16>(FGlyphs.size()));
  PutWord(Maxp, 4, static_cast<quint16>(FGlyphs.size()));
  Tables["glyf"] = Glyf;
  Tables["loca"] = Loca;
  Tables["hmtx"] = Hmtx;

  const quint16 Count = static_cast<quint16>(Tables.size());
  // The directory's search fields need the largest power of two within Count: 9 tables give Power
  // 8 and Log 3, so 128, 3 and 16 are written.
  quint16 Power = 1;
  quint16 Log = 0;
  while (Power * 2 <= Count) {
    Power *= 2;
    ++Log;
  }
  QByteArray Font;
  AppendLongWord(Font, 0x00010000);
  AppendWord(Font, Count);
  AppendWord(Font, static_cast<quint16>(Power * 16));
  AppendWord(Font, Log);
  AppendWord(Font, static_cast<quint16>(Count * 16 - Power * 16));
  quint32 Offset = 12 + 16 * Count;
  QByteArray Data;
  qsizetype HeadAt = 0;
  for (const auto& [Tag, Table] : Tables) {
    if (Tag == "head")
      HeadAt = Offset + Data.size();
    Font += QByteArray::fromStdString(Tag);
    AppendLongWord(Font, CheckSum(Table));
    AppendLongWord(Font, Offset + static_cast<quint32>(Data.size()));
    AppendLongWord(Font, static_cast<quint32>(Table.size()));
    Data += Table;
    Data.append((4 - Data.size() % 4) % 4, '\0');
  }
  Font += Data;
  // The field was zero and head starts at a multiple of four, so this value brings the sum of the
  // finished font to the constant.
  qToBigEndian<quint32>(0xB1B0AFBA - CheckSum(Font), Font.data() + HeadAt + 8);
  return Font;
}
