#include "platform/PdfMergedFonts.h"

#include "platform/Exceptions.h"
#include "platform/PdfPackedStream.h"
#include "platform/PdfRepair.h"
#include "platform/PdfSubsetName.h"
#include "platform/PdfSyntax.h"
#include "platform/PdfTextMap.h"
#include "platform/TrueTypeTables.h"

#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The objects one font of the document is written as, numbered in this order from its first.
enum TFontObject { FontDictionary, Descendant, Descriptor, Program, TextMap, GlyphSet, FontObjectCount };

// A glyph code is two bytes.
constexpr int MostCodes = 0x10000;
// A TrueType program counts its glyphs in 16 bits.
constexpr int MostGlyphs = 0xFFFF;
// An inflated stream of a part larger than this is not Qt's.
constexpr qsizetype MostStreamBytes = qsizetype(256) * 1024 * 1024;
// Composite glyphs nest this deep at most.
constexpr int MostNesting = 8;

std::optional<QByteArray> Inflated(const char* Data, qsizetype Size)
{
  z_stream Stream{};
  if (inflateInit(&Stream) != Z_OK)
    return std::nullopt;
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
  Stream.avail_in = uInt(Size);
  QByteArray Out;
  int Result = Z_OK;
  while (Result == Z_OK && Out.size() < MostStreamBytes) {
    const qsizetype Before = Out.size();
    Out.resize(Before + std::max<qsizetype>(4096, 4 * Size));
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + Before);
    Stream.avail_out = uInt(Out.size() - Before);
    Result = inflate(&Stream, Z_NO_FLUSH);
    Out.resize(Out.size() - qsizetype(Stream.avail_out));
  }
  inflateEnd(&Stream);
  if (Result != Z_STREAM_END)
    return std::nullopt;
  return Out;
}

// Where a stream object's dictionary ends and its data starts and ends.
struct TStreamPlace {
  qsizetype Keyword = -1;
  qsizetype Start = -1;
  qsizetype End = -1;
};

TStreamPlace PlaceOfStream(const QByteArray& Object)
{
  TStreamPlace Place;
  Place.Keyword = Object.indexOf(">>");
  Place.Keyword = Place.Keyword < 0 ? -1 : Object.indexOf("stream", Place.Keyword);
  Place.End = Object.lastIndexOf("endstream");
  if (Place.Keyword < 0 || Place.End <= Place.Keyword)
    return {};
  Place.Start = Place.Keyword + 6;
  if (Place.Start < Object.size() && Object[Place.Start] == '\r')
    ++Place.Start;
  if (Place.Start < Object.size() && Object[Place.Start] == '\n')
    ++Place.Start;
  return Place.Start <= Place.End ? Place : TStreamPlace{};
}

// The data of a stream object, inflated where it is compressed; nothing for a filter Qt does not use.
std::optional<QByteArray> StreamData(const QByteArray& Object)
{
  const TStreamPlace Place = PlaceOfStream(Object);
  if (Place.Start < 0)
    return std::nullopt;
  const QByteArray Dictionary = Object.left(Place.Keyword);
  const QByteArray Filter = PdfTokenOf(Dictionary, "/Filter");
  // The line end before "endstream" is no data; compressed data may end in
  // bytes that look like one, and inflating stops at its own end.
  if (Filter.isEmpty())
    return Object.mid(Place.Start, Place.End - Place.Start)
        .chopped(Place.End > Place.Start && Object[Place.End - 1] == '\n' ? 1 : 0);
  if (Filter != "/FlateDecode" || PdfValueOf(Dictionary, "/DecodeParms") >= 0)
    return std::nullopt;
  return Inflated(Object.constData() + Place.Start, Place.End - Place.Start);
}

// The reference that stands first in the array a key holds ("/DescendantFonts [12 0 R]"); -1 for none.
int FirstInArray(const QByteArray& Bytes, const char* Key)
{
  qsizetype At = PdfValueOf(Bytes, Key);
  if (At < 0 || (At = SkipPdfBlanks(Bytes.constData(), At, Bytes.size())) >= Bytes.size() || Bytes[At] != '[')
    return -1;
  int Number = -1;
  return ReadPdfReference(Bytes.constData(), At + 1, Bytes.size(), Number) >= 0 ? Number : -1;
}

// The tokens of the array a key holds, its inner brackets as tokens of their own.
std::vector<QByteArray> ArrayTokens(const QByteArray& Bytes, const char* Key)
{
  const char* Data = Bytes.constData();
  const qsizetype End = Bytes.size();
  qsizetype At = PdfValueOf(Bytes, Key);
  std::vector<QByteArray> Tokens;
  if (At < 0 || (At = SkipPdfBlanks(Data, At, End)) >= End || Data[At] != '[')
    return Tokens;
  for (int Depth = 0; At < End; At = SkipPdfBlanks(Data, At, End)) {
    if (Data[At] == '[' || Data[At] == ']') {
      Depth += Data[At] == '[' ? 1 : -1;
      if (Depth == 0)
        return Tokens;
      // The list's own brackets are no tokens of it.
      if (Depth > 1 || Data[At] == ']')
        Tokens.emplace_back(1, Data[At]);
      ++At;
      continue;
    }
    const qsizetype Start = At;
    while (!EndsPdfToken(Data, At, End))
      ++At;
    if (At == Start)
      return {};
    Tokens.push_back(Bytes.mid(Start, At - Start));
  }
  return {};
}

// The width of each code a font's widths list names, as the list writes it.
std::optional<std::map<int, QByteArray>> WidthsOf(const QByteArray& Descendant)
{
  std::map<int, QByteArray> Widths;
  if (PdfValueOf(Descendant, "/W") < 0)
    return Widths;
  const std::vector<QByteArray> Tokens = ArrayTokens(Descendant, "/W");
  bool Read = false;
  for (size_t n = 0; n < Tokens.size();) {
    const int First = Tokens[n].toInt(&Read);
    if (!Read || First < 0 || First >= MostCodes || n + 1 >= Tokens.size())
      return std::nullopt;
    if (Tokens[n + 1] == "[") {
      size_t At = n + 2;
      for (int Code = First; At < Tokens.size() && Tokens[At] != "]"; ++At, ++Code) {
        if (Code >= MostCodes)
          return std::nullopt;
        Widths[Code] = Tokens[At];
      }
      n = At + 1;
      continue;
    }
    const int Last = Tokens[n + 1].toInt(&Read);
    if (!Read || n + 2 >= Tokens.size() || Last < First || Last >= MostCodes)
      return std::nullopt;
    for (int Code = First; Code <= Last; ++Code)
      Widths[Code] = Tokens[n + 2];
    n += 3;
  }
  return Widths;
}

// One part's subset of a font, as Qt's writer embeds it.
struct TPartFont {
  QByteArray Name;
  QByteArray Program;
  std::map<int, QByteArray> Widths;
  QByteArray DefaultWidth;
  std::map<int, QString> Texts;
  // The descriptor's keys without its program and glyph set.
  QByteArray DescriptorKeys;
  // The font's objects past its dictionary, with the lengths of their streams.
  std::vector<int> Objects;
};

// A reference a kept dictionary may not hold: it would point at a dropped object.
const QRegularExpression AnyReference(QStringLiteral("\\d+\\s+\\d+\\s+R(?![A-Za-z])"));

// The descriptor's keys between its brackets, Cut (keys holding references) taken out.
std::optional<QByteArray> KeysWithout(const QByteArray& Descriptor, std::initializer_list<const char*> Cut)
{
  const qsizetype Open = Descriptor.indexOf("<<");
  const qsizetype Close = Descriptor.lastIndexOf(">>");
  if (Open < 0 || Close <= Open)
    return std::nullopt;
  QByteArray Keys = Descriptor.mid(Open + 2, Close - Open - 2);
  for (const char* Key : Cut) {
    const qsizetype At = PdfValueOf(Keys, Key);
    int Number = 0;
    const qsizetype End = At < 0 ? -1 : ReadPdfReference(Keys.constData(), At, Keys.size(), Number);
    if (At >= 0 && End < 0)
      return std::nullopt;
    if (At >= 0)
      Keys.remove(At - qsizetype(qstrlen(Key)), End - At + qsizetype(qstrlen(Key)));
  }
  if (QString::fromLatin1(Keys).contains(AnyReference))
    return std::nullopt;
  return Keys.trimmed() + '\n';
}

// A descriptor's keys with its font's name as PdfSubsetName gives it.
QByteArray KeysNamed(const QByteArray& Keys, const QByteArray& FontName, const QByteArray& Program)
{
  const qsizetype At = PdfValueOf(Keys, "/FontName");
  if (At < 0)
    return Keys;
  const qsizetype Start = SkipPdfBlanks(Keys.constData(), At, Keys.size());
  if (Start >= Keys.size() || Keys[Start] != '/')
    return Keys;
  const qsizetype End = SkipPdfDelimited(Keys.constData(), Start, Keys.size());
  return Keys.left(Start) + PdfSubsetName(FontName, Program) + Keys.mid(End);
}

// The length object of a stream, where its dictionary refers to one.
void AddLengthOf(const QByteArray& Stream, std::vector<int>& Objects)
{
  if (const int Length = PdfReferenceOf(Stream.left(std::max<qsizetype>(0, Stream.indexOf("stream"))), "/Length");
      Length > 0)
    Objects.push_back(Length);
}

std::optional<TPartFont> ReadPartFont(int Number, const TPdfMergedFonts::TObjectReader& Read)
{
  const QByteArray Font = Read(Number);
  if (PdfTokenOf(Font, "/Subtype") != "/Type0" || PdfTokenOf(Font, "/Encoding") != "/Identity-H")
    return std::nullopt;
  TPartFont Part;
  Part.Name = PdfTokenOf(Font, "/BaseFont");
  const int DescendantNumber = FirstInArray(Font, "/DescendantFonts");
  const int MapNumber = PdfReferenceOf(Font, "/ToUnicode");
  const QByteArray DescendantFont = DescendantNumber > 0 ? Read(DescendantNumber) : QByteArray();
  if (Part.Name.size() < 2 || MapNumber <= 0 || PdfTokenOf(DescendantFont, "/Subtype") != "/CIDFontType2" ||
      PdfTokenOf(DescendantFont, "/CIDToGIDMap") != "/Identity")
    return std::nullopt;
  const int DescriptorNumber = PdfReferenceOf(DescendantFont, "/FontDescriptor");
  const QByteArray FontDescriptor = DescriptorNumber > 0 ? Read(DescriptorNumber) : QByteArray();
  const int ProgramNumber = PdfReferenceOf(FontDescriptor, "/FontFile2");
  const int SetNumber = PdfReferenceOf(FontDescriptor, "/CIDSet");
  const QByteArray ProgramStream = ProgramNumber > 0 ? Read(ProgramNumber) : QByteArray();
  const QByteArray MapStream = Read(MapNumber);
  std::optional<QByteArray> Program = StreamData(ProgramStream);
  std::optional<QByteArray> Map = StreamData(MapStream);
  std::optional<std::map<int, QByteArray>> Widths = WidthsOf(DescendantFont);
  std::optional<QByteArray> Keys = KeysWithout(FontDescriptor, {"/FontFile2", "/CIDSet"});
  if (!Program || !Map || !Widths || !Keys)
    return std::nullopt;
  const TPdfTextMap Texts(*Map);
  if (!Texts.Problem().isEmpty())
    return std::nullopt;
  Part.Program = std::move(*Program);
  Part.Widths = std::move(*Widths);
  Part.DefaultWidth = PdfTokenOf(DescendantFont, "/DW");
  Part.Texts = Texts.Characters();
  Part.DescriptorKeys = std::move(*Keys);
  Part.Objects = {DescendantNumber, DescriptorNumber, ProgramNumber, MapNumber};
  AddLengthOf(ProgramStream, Part.Objects);
  AddLengthOf(MapStream, Part.Objects);
  if (SetNumber > 0) {
    const QByteArray SetStream = Read(SetNumber);
    Part.Objects.push_back(SetNumber);
    AddLengthOf(SetStream, Part.Objects);
  }
  return Part;
}

// What a part of the program's own part writer says of a face it drew
// with: the font file, the face's index in it and the glyphs its pages name
// by their numbers there.
struct TPartGlyphUse {
  TPdfGlyphFace Face;
  QByteArray Name;
  std::set<int> Glyphs;
};

std::optional<QByteArray> HexStringOf(const QByteArray& Bytes, const char* Key)
{
  qsizetype At = PdfValueOf(Bytes, Key);
  if (At < 0 || (At = SkipPdfBlanks(Bytes.constData(), At, Bytes.size())) >= Bytes.size() || Bytes[At] != '<')
    return std::nullopt;
  const qsizetype End = SkipPdfDelimited(Bytes.constData(), At, Bytes.size());
  return QByteArray::fromHex(Bytes.mid(At + 1, End - At - 2));
}

std::optional<TPartGlyphUse> ReadGlyphUse(int Number, const TPdfMergedFonts::TObjectReader& Read)
{
  const QByteArray Font = Read(Number);
  if (PdfTokenOf(Font, "/Subtype") != "/Type0")
    return std::nullopt;
  const std::optional<QByteArray> File = HexStringOf(Font, "/GlyphFaceFile");
  const std::optional<QByteArray> Glyphs = HexStringOf(Font, "/GlyphsDrawn");
  bool IndexRead = false;
  const int Index = PdfTokenOf(Font, "/GlyphFaceIndex").toInt(&IndexRead);
  const QByteArray Name = PdfTokenOf(Font, "/BaseFont");
  if (!File || !Glyphs || !IndexRead || Glyphs->size() % 2 != 0 || Name.size() < 2)
    return std::nullopt;
  TPartGlyphUse Use{{QFile::decodeName(*File), Index}, Name.mid(1), {}};
  for (qsizetype At = 0; At < Glyphs->size(); At += 2)
    Use.Glyphs.insert(int(TrueTypeU16(*Glyphs, At)));
  return Use;
}

// The glyph tables of a TrueType program, each glyph's outline and metrics read by its code.
class TGlyphTables {
public:
  explicit TGlyphTables(const QByteArray& Program) : FTables(ReadTrueTypeTables(Program))
  {
    // The headers hold at least the fields read and written here.
    for (const auto& [Tag, Bytes] :
         {std::pair{"glyf", 0}, {"loca", 0}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"maxp", 6}})
      if (const QByteArray* Table = FindTrueTypeTable(FTables, Tag); !Table || Table->size() < Bytes)
        return;
    FGlyphs = *FindTrueTypeTable(FTables, "glyf");
    FLocations = *FindTrueTypeTable(FTables, "loca");
    FMetrics = *FindTrueTypeTable(FTables, "hmtx");
    const QByteArray& Head = *FindTrueTypeTable(FTables, "head");
    FLongLocations = TrueTypeU16(Head, 50) != 0;
    FUnitsPerEm = TrueTypeU16(Head, 18);
    FMetricCount = TrueTypeU16(*FindTrueTypeTable(FTables, "hhea"), 34);
    FCount = TrueTypeU16(*FindTrueTypeTable(FTables, "maxp"), 4);
    const qsizetype LocationBytes = (FLongLocations ? 4 : 2) * (qsizetype(FCount) + 1);
    const qsizetype MetricBytes = 4 * qsizetype(FMetricCount) + 2 * qsizetype(FCount - std::min(FCount, FMetricCount));
    if (FMetricCount < 1 || FLocations.size() < LocationBytes || FMetrics.size() < MetricBytes)
      FCount = 0;
    for (int Code = 0; Code < FCount; ++Code)
      if (Start(Code) > End(Code) || End(Code) > FGlyphs.size())
        FCount = 0;
  }

  // No glyph when the program is not whole.
  int Count() const { return FCount; }
  int UnitsPerEm() const { return FUnitsPerEm; }
  const std::vector<TTrueTypeTable>& Tables() const { return FTables; }
  QByteArray Outline(int Code) const { return FGlyphs.mid(Start(Code), End(Code) - Start(Code)); }
  // Its advance and its left side bearing.
  QByteArray Metrics(int Code) const
  {
    const int Last = FMetricCount - 1;
    const QByteArray Advance = FMetrics.mid(4 * qsizetype(std::min(Code, Last)), 2);
    const qsizetype Bearing =
        Code <= Last ? 4 * qsizetype(Code) + 2 : 4 * qsizetype(FMetricCount) + 2 * qsizetype(Code - FMetricCount);
    return Advance + FMetrics.mid(Bearing, 2);
  }

private:
  qsizetype Start(int Code) const
  {
    return FLongLocations ? TrueTypeU32(FLocations, 4 * qsizetype(Code)) : 2 * TrueTypeU16(FLocations, 2 * Code);
  }
  qsizetype End(int Code) const { return Start(Code + 1); }

  std::vector<TTrueTypeTable> FTables;
  QByteArray FGlyphs;
  QByteArray FLocations;
  QByteArray FMetrics;
  bool FLongLocations = false;
  int FUnitsPerEm = 0;
  int FMetricCount = 0;
  int FCount = 0;
};

// The places of the glyph codes a composite outline names, after its 10-byte head.
std::optional<std::vector<qsizetype>> ComponentPlaces(const QByteArray& Outline)
{
  constexpr quint16 WordArguments = 0x0001;
  constexpr quint16 Scale = 0x0008;
  constexpr quint16 MoreComponents = 0x0020;
  constexpr quint16 TwoScales = 0x0040;
  constexpr quint16 Matrix = 0x0080;
  std::vector<qsizetype> Places;
  qsizetype At = 10;
  for (quint16 Flags = MoreComponents; Flags & MoreComponents;) {
    if (At + 4 > Outline.size())
      return std::nullopt;
    Flags = TrueTypeU16(Outline, At);
    Places.push_back(At + 2);
    At += 4 + ((Flags & WordArguments) ? 4 : 2);
    At += (Flags & Scale) ? 2 : (Flags & TwoScales) ? 4 : (Flags & Matrix) ? 8 : 0;
  }
  return At <= Outline.size() ? std::optional(Places) : std::nullopt;
}

// A content stream with the codes of renumbered fonts written anew.
class TContentRenumbering {
public:
  // Codes: the new code of each code, by the font's name in the page's resources.
  explicit TContentRenumbering(const std::map<QByteArray, const std::vector<int>*>& Codes) : FCodes(Codes) {}

  // Nothing when the content holds what is not drawn as Qt draws text.
  std::optional<QByteArray> Of(const QByteArray& Content)
  {
    const char* Data = Content.constData();
    const qsizetype End = Content.size();
    QByteArray Written;
    Written.reserve(Content.size());
    qsizetype Copied = 0;
    const std::vector<int>* Current = nullptr;
    std::vector<const std::vector<int>*> Saved;
    QByteArray LastName;
    for (qsizetype At = 0; At < End;) {
      const char Byte = Data[At];
      if (IsPdfBlank(Byte)) {
        ++At;
        continue;
      }
      const qsizetype Start = At;
      if (Byte == '<' && (At + 1 >= End || Data[At + 1] != '<')) {
        At = SkipPdfDelimited(Data, At, End);
        if (!Current)
          continue;
        Written.append(Data + Copied, Start - Copied);
        if (!AppendRenumbered(Data + Start + 1, At - Start - 2, *Current, Written))
          return std::nullopt;
        Copied = At;
        continue;
      }
      if (Byte == '(' && Current)
        return std::nullopt;
      if (IsPdfDelimiter(Byte)) {
        At = SkipPdfDelimited(Data, At, End);
        if (Byte == '/')
          LastName = Content.mid(Start, At - Start);
        continue;
      }
      while (!EndsPdfToken(Data, At, End))
        ++At;
      const std::string_view Token(Data + Start, std::size_t(At - Start));
      if (Token == "Tf") {
        const auto Found = FCodes.find(LastName);
        Current = Found == FCodes.end() ? nullptr : Found->second;
      } else if (Token == "q") {
        Saved.push_back(Current);
      } else if (Token == "Q" && !Saved.empty()) {
        Current = Saved.back();
        Saved.pop_back();
      } else if (Token == "BI") {
        // Inline image data is no content to read tokens from.
        return std::nullopt;
      }
    }
    Written.append(Data + Copied, End - Copied);
    return Written;
  }

private:
  static int HexValue(char Digit)
  {
    if (IsPdfDigit(Digit))
      return Digit - '0';
    const char Lower = char(Digit | 0x20);
    return Lower >= 'a' && Lower <= 'f' ? Lower - 'a' + 10 : -1;
  }

  // Appends the hex string of Size digits at Hex, each code of four digits renumbered, in its brackets.
  static bool AppendRenumbered(const char* Hex, qsizetype Size, const std::vector<int>& Codes, QByteArray& Written)
  {
    static constexpr char Digits[] = "0123456789abcdef";
    Written += '<';
    int Code = 0;
    int Read = 0;
    for (qsizetype n = 0; n < Size; ++n) {
      if (IsPdfBlank(Hex[n]))
        continue;
      const int Value = HexValue(Hex[n]);
      if (Value < 0)
        return false;
      Code = Code * 16 + Value;
      if (++Read % 4 != 0)
        continue;
      if (Code >= int(Codes.size()) || Codes[std::size_t(Code)] < 0)
        return false;
      const int New = Codes[std::size_t(Code)];
      const char Written4[] = {Digits[New >> 12], Digits[(New >> 8) & 15], Digits[(New >> 4) & 15], Digits[New & 15]};
      Written.append(Written4, 4);
      Code = 0;
    }
    Written += '>';
    return Read % 4 == 0;
  }

  const std::map<QByteArray, const std::vector<int>*>& FCodes;
};

// The fonts a page's resources name: each name and the font object it stands for.
std::map<QByteArray, int> FontsOf(const QByteArray& Resources, const TPdfMergedFonts::TObjectReader& Read)
{
  QByteArray Fonts = Resources;
  qsizetype At = PdfValueOf(Fonts, "/Font");
  std::map<QByteArray, int> Named;
  if (At < 0)
    return Named;
  if (int Number = -1; ReadPdfReference(Fonts.constData(), At, Fonts.size(), Number) >= 0) {
    Fonts = Read(Number);
    At = Fonts.indexOf("<<");
  } else {
    At = SkipPdfBlanks(Fonts.constData(), At, Fonts.size());
  }
  if (At < 0 || !Fonts.mid(At).startsWith("<<"))
    return Named;
  const char* Data = Fonts.constData();
  const qsizetype End = Fonts.size();
  for (At = SkipPdfBlanks(Data, At + 2, End); At < End && Data[At] == '/'; At = SkipPdfBlanks(Data, At, End)) {
    const qsizetype NameEnd = SkipPdfDelimited(Data, At, End);
    int Number = -1;
    const qsizetype Next = ReadPdfReference(Data, NameEnd, End, Number);
    if (Next < 0)
      return Named;
    Named[Fonts.mid(At, NameEnd - At)] = Number;
    At = Next;
  }
  return Named;
}

bool Unchanged(const std::vector<int>& Codes)
{
  for (std::size_t Code = 0; Code < Codes.size(); ++Code)
    if (Codes[Code] != int(Code))
      return false;
  return true;
}

} // namespace

// One font of the document and the glyphs every part drew with it.
class TPdfMergedFonts::TFont {
public:
  TFont(int First, const TPartFont& Part, const TGlyphTables& Glyphs)
      : FFirst(First), FName(Part.Name), FDefaultWidth(Part.DefaultWidth), FDescriptorKeys(Part.DescriptorKeys),
        FTables(Glyphs.Tables()), FUnitsPerEm(Glyphs.UnitsPerEm())
  {
  }

  int Number() const { return FFirst; }

  // The document's code of each code of Part; nothing when its program is not
  // whole, is of another design size or would take the font past its codes.
  std::optional<std::vector<int>> Add(const TPartFont& Part, const TGlyphTables& Glyphs)
  {
    if (Glyphs.Count() == 0 || Glyphs.UnitsPerEm() != FUnitsPerEm)
      return std::nullopt;
    std::vector<int> Codes(std::size_t(Glyphs.Count()), -1);
    for (int Code = 0; Code < Glyphs.Count(); ++Code)
      if (!Take(Part, Glyphs, Code, Codes, 0))
        return std::nullopt;
    TakeMaxima(Glyphs.Tables());
    return Codes;
  }

  void Write(const std::function<void(int Number, const QByteArray& Object)>& Put) const
  {
    const auto Ref = [this](TFontObject Object) { return QByteArray::number(FFirst + Object) + " 0 R"; };
    const auto Head = [this](TFontObject Object) { return QByteArray::number(FFirst + Object) + " 0 obj\n"; };
    Put(FFirst + FontDictionary, Head(FontDictionary) + "<< /Type /Font\n/Subtype /Type0\n/BaseFont " + FName +
                                     "\n/Encoding /Identity-H\n/DescendantFonts [" + Ref(Descendant) +
                                     "]\n/ToUnicode " + Ref(TextMap) + ">>\nendobj");
    QByteArray Font = Head(Descendant) + "<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont " + FName +
                      "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/FontDescriptor " +
                      Ref(Descriptor) + "\n/CIDToGIDMap /Identity\n";
    if (!FDefaultWidth.isEmpty())
      Font += "/DW " + FDefaultWidth + '\n';
    Put(FFirst + Descendant, Font + WidthsList() + ">>\nendobj");
    const QByteArray Built = Assembled();
    Put(FFirst + Descriptor, Head(Descriptor) + "<< " + KeysNamed(FDescriptorKeys, FName, Built) + "/FontFile2 " +
                                 Ref(Program) + "\n/CIDSet " + Ref(GlyphSet) + ">>\nendobj");
    Put(FFirst + Program,
        PdfPackedStreamObject(FFirst + Program, Built, "/Length1 " + QByteArray::number(Built.size()) + '\n'));
    TPdfTextMap Map(QByteArray{});
    Map.Name(FTexts);
    Put(FFirst + TextMap, PdfPackedStreamObject(FFirst + TextMap, Map.Written()));
    QByteArray Set((qsizetype(FGlyphs.size()) + 7) / 8, '\xff');
    if (const int Spare = int(Set.size() * 8 - qsizetype(FGlyphs.size())); Spare > 0)
      Set.back() = char(0xff << Spare);
    Put(FFirst + GlyphSet, PdfPackedStreamObject(FFirst + GlyphSet, Set));
  }

private:
  struct TGlyph {
    QByteArray Outline;
    QByteArray Metrics;
    QByteArray Width;
  };

  bool Take(const TPartFont& Part, const TGlyphTables& Glyphs, int Code, std::vector<int>& Codes, int Depth)
  {
    if (Codes[std::size_t(Code)] >= 0)
      return true;
    if (Depth > MostNesting)
      return false;
    TGlyph Glyph{Glyphs.Outline(Code), Glyphs.Metrics(Code), {}};
    if (Glyph.Outline.size() >= 10 && qint16(TrueTypeU16(Glyph.Outline, 0)) < 0) {
      const std::optional<std::vector<qsizetype>> Places = ComponentPlaces(Glyph.Outline);
      if (!Places)
        return false;
      for (const qsizetype At : *Places) {
        const int Component = TrueTypeU16(Glyph.Outline, At);
        if (Component >= Glyphs.Count() || !Take(Part, Glyphs, Component, Codes, Depth + 1))
          return false;
        PutTrueType16(Glyph.Outline, At, quint16(Codes[std::size_t(Component)]));
      }
    }
    const auto Width = Part.Widths.find(Code);
    Glyph.Width = Width != Part.Widths.end()    ? Width->second
                  : Part.DefaultWidth.isEmpty() ? QByteArrayLiteral("1000")
                                                : Part.DefaultWidth;
    const auto Text = Part.Texts.find(Code);
    const QString Characters = Text == Part.Texts.end() ? QString() : Text->second;
    // What tells a glyph from every other of its font: its outline, its
    // metrics, its width and its text, each after its length.
    QByteArray Key;
    for (const QByteArray& Piece : {Glyph.Outline, Glyph.Metrics, Glyph.Width, Characters.toUtf8()})
      Key += QByteArray::number(Piece.size()) + ':' + Piece;
    const auto [Found, New] = FCodes.emplace(std::move(Key), int(FGlyphs.size()));
    if (New) {
      if (FGlyphs.size() >= std::size_t(MostGlyphs)) {
        FCodes.erase(Found);
        return false;
      }
      if (!Characters.isEmpty())
        FTexts[int(FGlyphs.size())] = Characters;
      FGlyphs.push_back(std::move(Glyph));
    }
    Codes[std::size_t(Code)] = Found->second;
    return true;
  }

  // The most points, contours and depths any part's program names, its
  // widest advance, and the box and side bearings of all their glyphs: each
  // part's subset gives those of its own glyphs only.
  void TakeMaxima(const std::vector<TTrueTypeTable>& Tables)
  {
    const QByteArray& Maxima = *FindTrueTypeTable(Tables, "maxp");
    QByteArray& Kept = *FindTrueTypeTable(FTables, "maxp");
    for (qsizetype At = 6; At + 2 <= std::min(Maxima.size(), Kept.size()); At += 2)
      PutTrueType16(Kept, At, std::max(TrueTypeU16(Kept, At), TrueTypeU16(Maxima, At)));
    const QByteArray& Horizontal = *FindTrueTypeTable(Tables, "hhea");
    QByteArray& KeptHorizontal = *FindTrueTypeTable(FTables, "hhea");
    PutTrueType16(KeptHorizontal, 10, std::max(TrueTypeU16(KeptHorizontal, 10), TrueTypeU16(Horizontal, 10)));
    TakeSigned(KeptHorizontal, Horizontal, {12, 14}, {16});
    TakeSigned(*FindTrueTypeTable(FTables, "head"), *FindTrueTypeTable(Tables, "head"), {36, 38}, {40, 42});
  }

  // The least of the signed fields at Least and the most of those at Most.
  static void TakeSigned(QByteArray& Kept, const QByteArray& Part, std::initializer_list<qsizetype> Least,
                         std::initializer_list<qsizetype> Most)
  {
    const auto Signed = [](const QByteArray& Table, qsizetype At) { return qint16(TrueTypeU16(Table, At)); };
    for (const qsizetype At : Least)
      PutTrueType16(Kept, At, quint16(std::min(Signed(Kept, At), Signed(Part, At))));
    for (const qsizetype At : Most)
      PutTrueType16(Kept, At, quint16(std::max(Signed(Kept, At), Signed(Part, At))));
  }

  QByteArray WidthsList() const
  {
    const QByteArray Default = FDefaultWidth.isEmpty() ? QByteArrayLiteral("1000") : FDefaultWidth;
    QByteArray List = "/W [";
    for (std::size_t Code = 0; Code < FGlyphs.size();) {
      if (FGlyphs[Code].Width == Default) {
        ++Code;
        continue;
      }
      List += QByteArray::number(qulonglong(Code)) + " [";
      for (; Code < FGlyphs.size() && FGlyphs[Code].Width != Default; ++Code)
        List += FGlyphs[Code].Width + ' ';
      List += "]\n";
    }
    return List + "]\n";
  }

  // The program of every glyph, in the order of the document's codes.
  QByteArray Assembled() const
  {
    std::vector<TTrueTypeTable> Tables = FTables;
    QByteArray Outlines;
    QByteArray Locations;
    QByteArray Metrics;
    for (const TGlyph& Glyph : FGlyphs) {
      AppendTrueType32(Locations, quint32(Outlines.size()));
      // Each outline as the part's program held it, padding and all: the
      // mend that names characters past U+FFFF tells glyphs by these bytes.
      Outlines += Glyph.Outline;
      Metrics += Glyph.Metrics;
    }
    AppendTrueType32(Locations, quint32(Outlines.size()));
    *FindTrueTypeTable(Tables, "glyf") = Outlines;
    *FindTrueTypeTable(Tables, "loca") = Locations;
    *FindTrueTypeTable(Tables, "hmtx") = Metrics;
    const auto Count = quint16(FGlyphs.size());
    QByteArray& Head = *FindTrueTypeTable(Tables, "head");
    PutTrueType32(Head, 8, 0);  // the whole program's checksum, which no reader of PDF checks
    PutTrueType16(Head, 50, 1); // long locations
    PutTrueType16(*FindTrueTypeTable(Tables, "hhea"), 34, Count);
    PutTrueType16(*FindTrueTypeTable(Tables, "maxp"), 4, Count);
    return AssembleTrueType(Tables, 0x00010000);
  }

  const int FFirst;
  const QByteArray FName;
  const QByteArray FDefaultWidth;
  const QByteArray FDescriptorKeys;
  // The first part's tables; the glyphs' own are made anew from FGlyphs.
  std::vector<TTrueTypeTable> FTables;
  const int FUnitsPerEm;
  std::vector<TGlyph> FGlyphs;
  std::map<QByteArray, int> FCodes;
  std::map<int, QString> FTexts;
};

TPdfMergedFonts::TPdfMergedFonts() = default;

TPdfMergedFonts::~TPdfMergedFonts() = default;

TPdfMergedFonts::TPartPlan TPdfMergedFonts::Take(const std::vector<int>& Pages, const TObjectReader& Read, int& Next)
{
  struct TPage {
    int Contents = -1;
    std::map<QByteArray, int> Fonts;
  };
  std::vector<TPage> Seen;
  std::map<int, std::optional<std::vector<int>>> Codes;
  TPartPlan Plan;
  for (const int Number : Pages) {
    const QByteArray Page = Read(Number);
    TPage Found{PdfReferenceOf(Page, "/Contents"), {}};
    const int ResourcesNumber = PdfReferenceOf(Page, "/Resources");
    Found.Fonts = FontsOf(ResourcesNumber > 0 ? Read(ResourcesNumber) : Page, Read);
    if (Found.Contents <= 0)
      return {};
    for (const auto& [Name, Font] : Found.Fonts) {
      if (Codes.count(Font))
        continue;
      std::optional<std::vector<int>>& FontCodes = Codes[Font];
      if (const std::optional<TPartGlyphUse> Use = ReadGlyphUse(Font, Read)) {
        auto [Merged, New] = FGlyphFonts.try_emplace(Use->Face, TGlyphFont{Next, Use->Name, {}});
        if (New)
          Next += FontObjectCount;
        Merged->second.Glyphs.insert(Use->Glyphs.begin(), Use->Glyphs.end());
        Plan.Renumbered[Font] = Merged->second.First;
        continue;
      }
      std::optional<TPartFont> Part = ReadPartFont(Font, Read);
      if (!Part)
        continue;
      const TGlyphTables Glyphs(Part->Program);
      const auto Known = FByName.find(Part->Name);
      // A font is the document's once a part's subset of it was taken whole.
      std::unique_ptr<TFont> Made =
          Known == FByName.end() ? std::make_unique<TFont>(Next, *Part, Glyphs) : std::unique_ptr<TFont>();
      TFont* Merged = Made ? Made.get() : Known->second;
      FontCodes = Merged->Add(*Part, Glyphs);
      if (!FontCodes)
        continue;
      if (Made) {
        FByName.emplace(Part->Name, Merged);
        FFonts.push_back(std::move(Made));
        Next += FontObjectCount;
      }
      Plan.Renumbered[Font] = Merged->Number();
      Plan.Dropped.insert(Part->Objects.begin(), Part->Objects.end());
    }
    Seen.push_back(std::move(Found));
  }
  for (const TPage& Page : Seen) {
    std::map<QByteArray, const std::vector<int>*> Renumbering;
    for (const auto& [Name, Font] : Page.Fonts)
      if (const std::optional<std::vector<int>>& FontCodes = Codes[Font]; FontCodes && !Unchanged(*FontCodes))
        Renumbering[Name] = &*FontCodes;
    if (Renumbering.empty() || Plan.Rewritten.count(Page.Contents))
      continue;
    const QByteArray Stream = Read(Page.Contents);
    const std::optional<QByteArray> Content = StreamData(Stream);
    std::optional<QByteArray> Renumbered = Content ? TContentRenumbering(Renumbering).Of(*Content) : std::nullopt;
    // A page not understood keeps the part's own fonts, on every page of the part.
    if (!Renumbered)
      return {};
    Plan.Rewritten[Page.Contents] = PdfPackedStreamObject(Page.Contents, *Renumbered);
    std::vector<int> Length;
    AddLengthOf(Stream, Length);
    Plan.Dropped.insert(Length.begin(), Length.end());
  }
  return Plan;
}

void TPdfMergedFonts::Write(const std::function<void(int Number, const QByteArray& Object)>& Put) const
{
  for (const auto& Font : FFonts)
    Font->Write(Put);
  for (const auto& [Face, Font] : FGlyphFonts)
    if (!WritePdfGlyphFont(Face, Font.Name, Font.Glyphs, Font.First, Put))
      throw EKXError(QStringLiteral("The font file %1 could not be embedded in the document.").arg(Face.File));
}
