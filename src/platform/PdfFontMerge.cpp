#include "platform/PdfFontMerge.h"

#include "platform/TrueTypeSubsetMerge.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <QCryptographicHash>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>

namespace {

// The text each glyph stands for, by glyph number, as hex digits of UTF-16,
// from a ToUnicode map of bfchar and bfrange sections.
std::vector<QByteArray> GlyphMeanings(const QByteArray& Map, int GlyphCount)
{
  std::vector<QByteArray> Meanings(static_cast<size_t>(GlyphCount));
  // Glyphs beyond the program's count are dropped. Upper case makes texts that differ only in how
  // their hex digits were written equal, which matters because AddGlyphs hands the text on as part
  // of what describes a glyph.
  const auto Note = [&](uint Glyph, const QByteArray& Hex) {
    if (Glyph < Meanings.size())
      Meanings[Glyph] = Hex.toUpper();
  };
  // The back reference makes a section end with the keyword of its own kind, and the dot has to
  // match line ends because a section runs over several lines.
  static const QRegularExpression Section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression Token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
  for (auto Sections = Section.globalMatch(QString::fromLatin1(Map)); Sections.hasNext();) {
    const QRegularExpressionMatch Found = Sections.next();
    QStringList Tokens;
    for (auto Tokenized = Token.globalMatch(Found.captured(2)); Tokenized.hasNext();) {
      const QRegularExpressionMatch Next = Tokenized.next();
      // Hex strings lose their angle brackets while square brackets stay as they are, so the loop
      // below can tell a list of texts from a single text.
      Tokens << (Next.captured(0).startsWith(QLatin1Char('<')) ? Next.captured(1) : Next.captured(0));
    }
    const bool Ranges = Found.captured(1) == QLatin1String("range");
    for (qsizetype n = 0; n < Tokens.size();) {
      const uint First = Tokens.at(n).toUInt(nullptr, 16);
      // A bfchar section is pairs of glyph and text: <0003> <0041> notes 0041 for glyph 3. value()
      // yields an empty string past the end, so a section cut short does not read outside the
      // list.
      if (!Ranges) {
        Note(First, Tokens.value(n + 1).toLatin1());
        n += 2;
        continue;
      }
      const uint Last = Tokens.value(n + 1).toUInt(nullptr, 16);
      n += 2;
      // In the list form each text belongs to the next glyph: <0005> <0006> [<0041> <0042>] gives
      // glyph 5 the text 0041 and glyph 6 the text 0042. The closing bracket ends the list, not
      // Last, and is stepped over afterwards.
      if (Tokens.value(n) == QLatin1String("[")) {
        for (uint Glyph = First; ++n < Tokens.size() && Tokens.at(n) != QLatin1String("]"); ++Glyph)
          Note(Glyph, Tokens.at(n).toLatin1());
        ++n;
        continue;
      }
      QByteArray Start = QByteArray::fromHex(Tokens.value(n).toLatin1());
      ++n;
      // In the short form the last UTF-16 unit counts up with the glyph: <0010> <0012> <0041>
      // gives glyph 0x11 the text 0042 and glyph 0x12 the text 0043. The bound on Meanings keeps a
      // huge Last from making the loop long, and a start of less than one unit is passed over.
      for (uint Glyph = First; Glyph <= Last && Glyph < Meanings.size() && Start.size() >= 2; ++Glyph) {
        QByteArray Text = Start;
        const uint Low =
            (static_cast<uchar>(Text.at(Text.size() - 2)) << 8 | static_cast<uchar>(Text.back())) + (Glyph - First);
        Text[Text.size() - 2] = static_cast<char>(Low >> 8 & 0xFF);
        Text[Text.size() - 1] = static_cast<char>(Low & 0xFF);
        Note(Glyph, Text.toHex());
      }
    }
  }
  return Meanings;
}

// Pads to four digits but does not shorten, so a number has to fit in 16 bits to stay one two-byte
// code.
QByteArray Hex4(uint Number)
{
  return QByteArray::number(Number, 16).rightJustified(4, '0').toUpper();
}

// A ToUnicode map of the glyphs that stand for some text.
QByteArray UnicodeMap(const std::vector<QByteArray>& Meanings)
{
  QByteArray Ranges;
  int RangeCount = 0;
  QByteArray Sections;
  // A section states its number of ranges before the ranges themselves, so they are gathered first
  // and written out when the section closes. It is closed at 100 ranges, the most a CMap section
  // may hold.
  const auto EndSection = [&] {
    if (RangeCount > 0)
      Sections += QByteArray::number(RangeCount) + " beginbfrange\n" + Ranges + "endbfrange\n";
    Ranges.clear();
    RangeCount = 0;
  };
  for (size_t First = 0; First < Meanings.size();) {
    if (Meanings[First].isEmpty()) {
      ++First;
      continue;
    }
    // If glyphs 250 to 260 all have a text, the range stops at 255 and a second one runs from 256
    // to 260.
    size_t Last = First;
    // A range keeps its codes' first byte and stays short.
    while (Last + 1 < Meanings.size() && !Meanings[Last + 1].isEmpty() && (Last + 1) % 256 != 0 &&
           Last + 1 - First < 100)
      ++Last;
    // The texts are listed one by one, so neighbouring glyphs can share a range even when their
    // texts do not follow each other.
    QByteArray Texts;
    for (size_t Glyph = First; Glyph <= Last; ++Glyph)
      Texts += '<' + Meanings[Glyph] + "> ";
    Ranges += '<' + Hex4(static_cast<uint>(First)) + "> <" + Hex4(static_cast<uint>(Last)) + "> [" + Texts + "]\n";
    if (++RangeCount == 100)
      EndSection();
    First = Last + 1;
  }
  // Writes the last section, which is seldom full; with no ranges gathered it adds nothing.
  EndSection();
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
         Sections + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The widths of a CIDFont's W array by glyph number, as written; empty for
// a glyph of the default width.
std::vector<QByteArray> GlyphWidths(QPDFObjectHandle Widths, int GlyphCount)
{
  std::vector<QByteArray> Result(static_cast<size_t>(GlyphCount));
  // A width is kept as the text it was written in, so it can be compared and written back without
  // rounding. Glyphs outside the program and values that are not numbers are ignored.
  const auto Note = [&](long long Glyph, QPDFObjectHandle Width) {
    if (Glyph >= 0 && Glyph < GlyphCount && Width.isNumber())
      Result[static_cast<size_t>(Glyph)] = QByteArray::fromStdString(Width.unparse());
  };
  if (!Widths.isArray())
    return Result;
  std::vector<QPDFObjectHandle> Items = Widths.getArrayAsVector();
  // The array mixes two forms: [3 [500 600] 7 9 250] gives glyph 3 the width 500, glyph 4 the
  // width 600 and glyphs 7 to 9 the width 250. Anything else raises an error, except a single item
  // left at the end, which is passed over.
  for (size_t n = 0; n + 1 < Items.size();) {
    if (!Items[n].isInteger())
      throw std::runtime_error("a font's widths do not read");
    const long long First = Items[n].getIntValue();
    if (Items[n + 1].isArray()) {
      long long Glyph = First;
      for (const QPDFObjectHandle& Width : Items[n + 1].getArrayAsVector())
        Note(Glyph++, Width);
      n += 2;
    } else if (n + 2 < Items.size() && Items[n + 1].isInteger()) {
      for (long long Glyph = First; Glyph <= Items[n + 1].getIntValue() && Glyph < GlyphCount; ++Glyph)
        Note(Glyph, Items[n + 2]);
      n += 3;
    } else {
      throw std::runtime_error("a font's widths do not read");
    }
  }
  return Result;
}

// Writes each unbroken run of glyphs with a width as its first glyph and a list: widths of none,
// 500, 600, none and 250 become [1 [500 600 ] 4 [250 ] ]. Glyphs in the gaps fall back to the
// default width, which is the same for all copies in a group because Read makes it part of the
// group's key.
QByteArray WidthArray(const std::vector<QByteArray>& Widths)
{
  QByteArray Array = "[";
  for (size_t First = 0; First < Widths.size();) {
    if (Widths[First].isEmpty()) {
      ++First;
      continue;
    }
    Array += QByteArray::number(static_cast<qulonglong>(First)) + " [";
    for (; First < Widths.size() && !Widths[First].isEmpty(); ++First)
      Array += Widths[First] + ' ';
    Array += "] ";
  }
  return Array + ']';
}

// The glyph set of a CIDFont as the PDF/A rules want it: every glyph present.
QByteArray GlyphSet(int GlyphCount)
{
  // One bit for each glyph, highest bit first: 10 glyphs take two bytes, FF and C0, with the bits
  // left over at zero.
  QByteArray Bits((GlyphCount + 7) / 8, '\0');
  for (int Glyph = 0; Glyph < GlyphCount; ++Glyph)
    Bits[Glyph / 8] = static_cast<char>(Bits[Glyph / 8] | (0x80 >> (Glyph % 8)));
  return Bits;
}

// A dictionary as text for comparing, without the keys in Left. The map is sorted by key, so the
// order in the file does not matter, and a value that is a reference is written as what it refers
// to, since object numbers differ from file to file.
QByteArray Entries(QPDFObjectHandle Dictionary, const std::set<std::string>& Left)
{
  QByteArray Text;
  for (auto& [Key, Value] : Dictionary.getDictAsMap())
    if (Left.count(Key) == 0)
      Text += QByteArray::fromStdString(Key + ' ' + Value.unparseResolved() + ' ');
  return Text;
}

// The bytes are copied, so the result stays valid after qpdf's buffer is gone.
QByteArray Decoded(QPDFObjectHandle Stream)
{
  const std::shared_ptr<Buffer> Data = Stream.getStreamData(qpdf_dl_generalized);
  return QByteArray(reinterpret_cast<const char*>(Data->getBuffer()), static_cast<qsizetype>(Data->getSize()));
}

// Passes content through, the strings text-showing operators show in the
// named fonts renumbered.
class TGlyphRenumbering : public QPDFObjectHandle::TokenFilter {
public:
  // Only a reference to the map is kept, so Fonts must outlive the filter.
  explicit TGlyphRenumbering(const std::map<std::string, const std::vector<quint16>*>& Fonts) : FFonts(Fonts) {}

  void handleToken(const QPDFTokenizer::Token& Token) override
  {
    // In a content stream the operands come before their operator, so they are held back until the
    // operator shows whether their strings are text. They are then written in their old order,
    // which leaves the rest of the content as it was.
    if (Token.getType() != QPDFTokenizer::tt_word) {
      FOperands.push_back(Token);
      return;
    }
    const std::string& Operator = Token.getValue();
    if (Operator == "Tf")
      SelectFont();
    // TJ takes an array, but its strings arrive as tokens of their own between the brackets, so
    // one loop over the operands serves all four operators.
    const bool Shows = FNumbers && (Operator == "Tj" || Operator == "TJ" || Operator == "'" || Operator == "\"");
    for (const QPDFTokenizer::Token& Operand : FOperands) {
      if (Shows && Operand.getType() == QPDFTokenizer::tt_string)
        write(Renumbered(Operand.getValue()));
      else
        writeToken(Operand);
    }
    FOperands.clear();
    writeToken(Token);
  }
  // Tokens after the last operator are still held back here and would be lost if they were not
  // written now.
  void handleEOF() override
  {
    for (const QPDFTokenizer::Token& Operand : FOperands)
      writeToken(Operand);
    FOperands.clear();
  }

private:
  void SelectFont()
  {
    // A font that is not in the map leaves FNumbers null, and its text then passes through
    // unchanged. The map's keys must be written as qpdf gives name tokens, with the leading slash.
    FNumbers = nullptr;
    for (const QPDFTokenizer::Token& Operand : FOperands)
      if (Operand.getType() == QPDFTokenizer::tt_name) {
        const auto Found = FFonts.find(Operand.getValue());
        FNumbers = Found == FFonts.end() ? nullptr : Found->second;
      }
  }

  // Reads two bytes a glyph, high byte first, and writes the new numbers as a hex string: bytes 00
  // 05 become <0012> when glyph 5 has the new number 18. Raises an error for an odd number of
  // bytes or a glyph beyond the list, rather than showing a wrong glyph.
  std::string Renumbered(const std::string& Codes) const
  {
    if (Codes.size() % 2 != 0)
      throw std::runtime_error("a text shows half a glyph");
    std::string Hex = "<";
    for (size_t At = 0; At < Codes.size(); At += 2) {
      const size_t Glyph = static_cast<uchar>(Codes[At]) << 8 | static_cast<uchar>(Codes[At + 1]);
      if (Glyph >= FNumbers->size())
        throw std::runtime_error("a text shows a glyph its font does not hold");
      Hex += Hex4((*FNumbers)[Glyph]).toStdString();
    }
    return Hex + '>';
  }

  const std::map<std::string, const std::vector<quint16>*>& FFonts;
  // Null while the text needs no new numbers.
  const std::vector<quint16>* FNumbers = nullptr;
  std::vector<QPDFTokenizer::Token> FOperands;
};

} // namespace

// One file's copy of an embedded TrueType subset: the objects it is made
// of, and the numbers its glyphs have in the font merged from every copy.
struct TPdfFontMerge::TCopy {
  QString File;
  // These are object numbers within File; GlyphSet stays 0 when the copy has no /CIDSet stream of
  // its own.
  int Font = 0;
  int Descendant = 0;
  int Program = 0;
  int ToUnicode = 0;
  int GlyphSet = 0;
  // The objects that fall away when this copy gives way to the first one.
  std::vector<int> Parts;
  // The index is a glyph's number in this copy, the value its number in the merged font.
  std::vector<quint16> Numbers;
};

// The copies of one font, their glyphs merged as each copy is read, so that
// no copy's font program is kept however many files are joined.
struct TPdfFontMerge::TGroup {
  std::vector<TCopy> Copies;
  TTrueTypeSubsetMerge Merged;
  // Meanings and Widths are indexed by the glyph's number in the merged font and grow along with
  // it.
  std::vector<QByteArray> Meanings;
  std::vector<QByteArray> Widths;
  // The merged font would hold more glyphs than a font may: the copies stay as their files have them.
  bool TooLarge = false;
};

TPdfFontMerge::TPdfFontMerge(const std::vector<QString>& Files, const TOpen& Open, int MostGlyphs)
    : FMostGlyphs(MostGlyphs)
{
  // The groups, with their merged programs, live only as long as the constructor; Merge copies
  // what is needed later into the members.
  std::map<QByteArray, TGroup> Groups;
  for (const QString& File : Files) {
    // Each file is open for one turn of the loop only, so what outlasts it is kept as file names,
    // object numbers and copied bytes, not as qpdf handles.
    QPDF Pdf;
    Open(File, Pdf);
    // A font used on many pages is read once per file. A font written directly into the resources
    // is skipped, as it has no object number to be known by.
    std::set<int> Seen;
    for (QPDFObjectHandle Page : Pdf.getAllPages()) {
      QPDFObjectHandle Fonts = Page.getKey("/Resources").getKey("/Font");
      if (!Fonts.isDictionary())
        continue;
      for (auto& [Name, Font] : Fonts.getDictAsMap())
        if (Font.isIndirect() && Seen.insert(Font.getObjectID()).second)
          Read(File, Font, Groups);
    }
  }
  // Merging waits until here because a later file may still add glyphs to a group. A font with a
  // single copy has nothing to be joined with.
  for (auto& [Kind, Group] : Groups)
    if (Group.Copies.size() > 1 && !Group.TooLarge)
      Merge(Group);
}

void TPdfFontMerge::Read(const QString& File, QPDFObjectHandle Font, std::map<QByteArray, TGroup>& Groups)
{
  QPDFObjectHandle Descendants = Font.getKey("/DescendantFonts");
  // With Identity-H here and an identity CIDToGIDMap below, the codes in the text are the
  // program's own glyph numbers. Renumbering rests on that, so a font set up in another way is
  // left alone.
  if (!Font.getKey("/Subtype").isNameAndEquals("/Type0") || !Font.getKey("/Encoding").isNameAndEquals("/Identity-H") ||
      !Descendants.isArray() || Descendants.getArrayNItems() != 1)
    return;
  QPDFObjectHandle Descendant = Descendants.getArrayItem(0);
  QPDFObjectHandle Descriptor = Descendant.getKey("/FontDescriptor");
  QPDFObjectHandle Program = Descriptor.getKey("/FontFile2");
  QPDFObjectHandle ToUnicode = Font.getKey("/ToUnicode");
  QPDFObjectHandle GlyphSetStream = Descriptor.getKey("/CIDSet");
  // The parts have to be indirect objects because Merge replaces them or leaves them out by object
  // number.
  if (!Descendant.getKey("/Subtype").isNameAndEquals("/CIDFontType2") ||
      !Descendant.getKey("/CIDToGIDMap").isNameAndEquals("/Identity") || !Program.isStream() || !ToUnicode.isStream() ||
      !Descendant.isIndirect() || !Descriptor.isIndirect() || !Program.isIndirect() || !ToUnicode.isIndirect())
    return;
  TCopy Copy;
  Copy.File = File;
  Copy.Font = Font.getObjectID();
  Copy.Descendant = Descendant.getObjectID();
  Copy.Program = Program.getObjectID();
  Copy.ToUnicode = ToUnicode.getObjectID();
  Copy.Parts = {Copy.Font, Copy.Descendant, Descriptor.getObjectID(), Copy.Program, Copy.ToUnicode};
  if (GlyphSetStream.isStream() && GlyphSetStream.isIndirect()) {
    Copy.GlyphSet = GlyphSetStream.getObjectID();
    Copy.Parts.push_back(Copy.GlyphSet);
  }
  // A stream's length can be an object of its own, which nothing needs once the stream is left
  // out.
  for (QPDFObjectHandle Stream : {Program, ToUnicode, GlyphSetStream})
    if (Stream.isStream() && Stream.getDict().getKey("/Length").isIndirect())
      Copy.Parts.push_back(Stream.getDict().getKey("/Length").getObjectID());
  std::unique_ptr<TTrueTypeSubset> Glyphs;
  try {
    Glyphs = std::make_unique<TTrueTypeSubset>(Decoded(Program));
  } catch (const std::runtime_error&) {
    return; // a font program of another make stays as its file has it
  }
  // Copies of one font share their name, their description and the tables
  // that are not about the glyphs a file showed.
  QCryptographicHash Tables(QCryptographicHash::Sha256);
  // The tag goes in front of its table, so the same bytes under another tag do not count as alike.
  for (const char* Tag : {"OS/2", "name", "cvt ", "fpgm", "prep"})
    if (Glyphs->HasTable(Tag))
      Tables.addData(QByteArray(Tag) + Glyphs->Table(Tag));
  // Bytes 18 and 19 of head are the units per em: outlines can share a program only at the same
  // scale. The rest of the table, such as its checksum and bounding box, may change with the
  // glyphs embedded.
  Tables.addData(Glyphs->Table("head").mid(18, 2));
  // The entries left out are those that may differ between copies of one font: the program, the
  // glyph set, the widths, and the references to them.
  const QByteArray Kind = QByteArray::fromStdString(Font.getKey("/BaseFont").unparse()) + ' ' +
                          Entries(Descriptor, {"/FontName", "/FontFile2", "/CIDSet"}) +
                          Entries(Descendant, {"/W", "/FontDescriptor"}) + Tables.result().toHex();
  const int Count = Glyphs->GlyphCount();
  TGroup& Group = Groups[Kind];
  // Once a group is too large, further copies are only listed and their glyphs are no longer read.
  // Copy.Numbers is filled here, so the copy may be moved into the group only afterwards.
  if (!Group.TooLarge)
    Group.TooLarge = !AddGlyphs(Group, *Glyphs, GlyphMeanings(Decoded(ToUnicode), Count),
                                GlyphWidths(Descendant.getKey("/W"), Count), Copy.Numbers);
  Group.Copies.push_back(std::move(Copy));
}

bool TPdfFontMerge::AddGlyphs(TGroup& Group, const TTrueTypeSubset& Glyphs, const std::vector<QByteArray>& Meanings,
                              const std::vector<QByteArray>& Widths, std::vector<quint16>& Numbers) const
{
  Group.Merged.Include(Glyphs);
  for (int Glyph = 0; Glyph < Glyphs.GlyphCount(); ++Glyph) {
    const QByteArray& Width = Widths[static_cast<size_t>(Glyph)];
    const QByteArray& Meaning = Meanings[static_cast<size_t>(Glyph)];
    // Text and width go along with the outline because a number in the merged font has room for
    // just one of each.
    const int Number = Group.Merged.Add(Glyphs, Glyph, Meaning + '/' + Width);
    // Giving up releases the merged data and also the numbers of earlier copies, which mean
    // nothing without the merged font. The constructor then skips the group.
    if (Group.Merged.GlyphCount() > FMostGlyphs) {
      Group.Merged = TTrueTypeSubsetMerge();
      Group.Meanings = {};
      Group.Widths = {};
      for (TCopy& Copy : Group.Copies)
        Copy.Numbers = {};
      Numbers = {};
      return false;
    }
    Numbers.push_back(static_cast<quint16>(Number));
    // The lists follow the merged font's count, so Number has a place in both. A text or width
    // already noted is kept, and only an empty one is filled in.
    Group.Meanings.resize(static_cast<size_t>(Group.Merged.GlyphCount()));
    Group.Widths.resize(static_cast<size_t>(Group.Merged.GlyphCount()));
    if (Group.Meanings[Number].isEmpty())
      Group.Meanings[Number] = Meaning;
    if (Group.Widths[Number].isEmpty())
      Group.Widths[Number] = Width;
  }
  return true;
}

void TPdfFontMerge::Merge(TGroup& Group)
{
  const TCopy& First = Group.Copies.front();
  for (TCopy& Copy : Group.Copies) {
    // A copy whose glyphs keep their numbers, such as 0, 1, 2, gets no entry, and its text need
    // not be rewritten; 0, 2, 1 does get one. The first copy is checked too, before the loop
    // passes on, since its own glyphs may have been renumbered.
    bool Same = true;
    for (size_t Glyph = 0; Glyph < Copy.Numbers.size(); ++Glyph)
      Same = Same && Copy.Numbers[Glyph] == Glyph;
    if (!Same)
      FGlyphNumbers[{Copy.File, Copy.Font}] = std::move(Copy.Numbers);
    if (&Copy == &First) {
      FFirstCopies.insert({Copy.File, Copy.Font});
      continue;
    }
    // Later copies point to the first one's font object, and all their parts are left out of the
    // joined file.
    FStandIns[{Copy.File, Copy.Font}] = {First.File, First.Font};
    for (const int Part : Copy.Parts)
      FLeftOut.insert({Copy.File, Part});
  }
  const QByteArray Flate = "/FlateDecode";
  const QByteArray Program = Group.Merged.Program();
  // /Length1 is the size of the program before compression. The old /DecodeParms is dropped
  // because it described the encoding of the data being replaced.
  FReplacements[{First.File, First.Program}] = {
      {{"/Length1", QByteArray::number(Program.size())}, {"/Filter", Flate}, {"/DecodeParms", {}}},
      FlateEncoded(Program)};
  FReplacements[{First.File, First.ToUnicode}] = {{{"/Filter", Flate}, {"/DecodeParms", {}}},
                                                  FlateEncoded(UnicodeMap(Group.Meanings))};
  // Only the dictionary changes here, as a CIDFont has no stream. Its widths must match the
  // numbering of the merged program.
  FReplacements[{First.File, First.Descendant}] = {{{"/W", WidthArray(Group.Widths)}}, std::nullopt};
  if (First.GlyphSet != 0)
    FReplacements[{First.File, First.GlyphSet}] = {{{"/Filter", Flate}, {"/DecodeParms", {}}},
                                                   FlateEncoded(GlyphSet(Group.Merged.GlyphCount()))};
}

TPdfObjectPlace TPdfFontMerge::StandIn(const QString& File, int Font) const
{
  const auto Found = FStandIns.find({File, Font});
  return Found == FStandIns.end() ? TPdfObjectPlace{File, Font} : Found->second;
}

bool TPdfFontMerge::StandsIn(const QString& File, int Font) const
{
  return FFirstCopies.count({File, Font}) != 0;
}

bool TPdfFontMerge::LeftOut(const QString& File, int Object) const
{
  return FLeftOut.count({File, Object}) != 0;
}

// The pointer leads into this object's map and is valid only as long as this object is; the same
// holds for GlyphNumbers.
const TPdfObjectReplacement* TPdfFontMerge::Replacement(const QString& File, int Object) const
{
  const auto Found = FReplacements.find({File, Object});
  return Found == FReplacements.end() ? nullptr : &Found->second;
}

const std::vector<quint16>* TPdfFontMerge::GlyphNumbers(const QString& File, int Font) const
{
  const auto Found = FGlyphNumbers.find({File, Font});
  return Found == FGlyphNumbers.end() ? nullptr : &Found->second;
}

QByteArray RenumberedContent(QPDFObjectHandle Stream, const std::map<std::string, const std::vector<quint16>*>& Fonts)
{
  TGlyphRenumbering Renumbering(Fonts);
  Pl_Buffer Out("renumbered content");
  Stream.filterAsContents(&Renumbering, &Out);
  // getBuffer hands the buffer over to the caller, so it is held by a unique_ptr until its bytes
  // are copied.
  const std::unique_ptr<Buffer> Data(Out.getBuffer());
  return QByteArray(reinterpret_cast<const char*>(Data->getBuffer()), static_cast<qsizetype>(Data->getSize()));
}

QByteArray FlateEncoded(const QByteArray& Data)
{
  // qCompress puts the length in front of a zlib stream.
  return qCompress(Data, 9).mid(4);
}
