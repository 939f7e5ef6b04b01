#include "platform/PdfGlyphFont.h"

#include "platform/FileIdentity.h"
#include "platform/PdfCffCharset.h"
#include "platform/PdfPackedStream.h"
#include "platform/PdfSubsetName.h"
#include "platform/PdfTextMap.h"
#include "platform/TrueTypeTables.h"

#include <QFile>

#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The objects of one font, numbered in this order from its first.
enum TFontObject { FontDictionary, Descendant, Descriptor, Program, TextMap, GlyphSet };

// fsType: embedding is restricted (and no looser bit lifts it), or only the bitmaps may be embedded.
constexpr quint16 UsagePermissions = 0x000E;
constexpr quint16 RestrictedLicense = 0x0002;
constexpr quint16 BitmapOnly = 0x0200;
// The stem width no table of a TrueType face gives.
constexpr int StemWidth = 80;

struct THarfBuzzRelease {
  void operator()(hb_blob_t* Blob) const { hb_blob_destroy(Blob); }
  void operator()(hb_face_t* Face) const { hb_face_destroy(Face); }
  void operator()(hb_font_t* Font) const { hb_font_destroy(Font); }
  void operator()(hb_set_t* Set) const { hb_set_destroy(Set); }
  void operator()(hb_subset_input_t* Input) const { hb_subset_input_destroy(Input); }
};

template <typename T> using THarfBuzz = std::unique_ptr<T, THarfBuzzRelease>;

hb_tag_t TagOf(const char* Tag)
{
  return HB_TAG(Tag[0], Tag[1], Tag[2], Tag[3]);
}

// The face mapped from its file; none when the file or the face is missing.
THarfBuzz<hb_face_t> OpenFace(const TPdfGlyphFace& Face)
{
  const THarfBuzz<hb_blob_t> Blob(hb_blob_create_from_file_or_fail(QFile::encodeName(Face.File).constData()));
  if (!Blob || Face.Index < 0 || unsigned(Face.Index) >= hb_face_count(Blob.get()))
    return {};
  return THarfBuzz<hb_face_t>(hb_face_create(Blob.get(), unsigned(Face.Index)));
}

unsigned TableLength(hb_face_t* Face, const char* Tag)
{
  const THarfBuzz<hb_blob_t> Blob(hb_face_reference_table(Face, TagOf(Tag)));
  return hb_blob_get_length(Blob.get());
}

// A copy of a small table; empty when the face has none.
QByteArray Table(hb_face_t* Face, const char* Tag)
{
  const THarfBuzz<hb_blob_t> Blob(hb_face_reference_table(Face, TagOf(Tag)));
  unsigned Length = 0;
  const char* Data = hb_blob_get_data(Blob.get(), &Length);
  return QByteArray(Data, qsizetype(Length));
}

// The outlines a face draws its glyphs with, as far as a PDF font can carry them.
enum class TOutlines { None, TrueType, Cff };

TOutlines OutlinesOf(hb_face_t* Face)
{
  for (const char* Tag : {"hmtx", "maxp"})
    if (TableLength(Face, Tag) == 0)
      return TOutlines::None;
  // The headers hold at least the fields read here.
  if (TableLength(Face, "head") < 54 || TableLength(Face, "hhea") < 36 || TableLength(Face, "CFF2") > 0)
    return TOutlines::None;
  const QByteArray Os2 = Table(Face, "OS/2");
  const quint16 Embedding = Os2.size() >= 10 ? TrueTypeU16(Os2, 8) : 0;
  if ((Embedding & UsagePermissions) == RestrictedLicense || (Embedding & BitmapOnly) != 0)
    return TOutlines::None;
  const bool Bitmaps = TableLength(Face, "EBDT") > 0 || TableLength(Face, "CBDT") > 0 ||
                       TableLength(Face, "bdat") > 0 || TableLength(Face, "sbix") > 0;
  // Text is written by glyph numbers: a CFF program must draw each glyph by
  // its own number, not by a CID its charset gives it.
  if (TableLength(Face, "CFF ") > 0)
    return !Bitmaps && CffFindsGlyphsByNumber(Table(Face, "CFF ")) ? TOutlines::Cff : TOutlines::None;
  if (TableLength(Face, "glyf") == 0 || TableLength(Face, "loca") == 0)
    return TOutlines::None;
  // A face of bitmaps whose outlines are empty draws nothing from its program:
  // Qt's writer takes it, and the program is given outlines once it is written.
  const unsigned Glyphs = TrueTypeU16(Table(Face, "maxp"), 4);
  if (Bitmaps && TableLength(Face, "glyf") < Glyphs)
    return TOutlines::None;
  return TOutlines::TrueType;
}

// A count in font units in thousandths of an em.
int Thousandths(int Units, int UnitsPerEm)
{
  return int(std::lround(double(Units) * 1000.0 / double(UnitsPerEm)));
}

qint16 Signed16(const QByteArray& Data, qsizetype At)
{
  return qint16(TrueTypeU16(Data, At));
}

// Characters past U+001F and outside the C1 controls.
bool Printable(hb_codepoint_t Character)
{
  return Character >= 0x20 && (Character < 0x7F || Character > 0x9F);
}

// The text of each glyph of Glyphs: the lowest printable character the face maps to it.
std::map<int, QString> TextsOf(hb_face_t* Face, hb_font_t* Font, const std::set<int>& Glyphs)
{
  const THarfBuzz<hb_set_t> Characters(hb_set_create());
  hb_face_collect_unicodes(Face, Characters.get());
  std::map<int, QString> Texts;
  for (hb_codepoint_t Character = HB_SET_VALUE_INVALID; hb_set_next(Characters.get(), &Character);) {
    hb_codepoint_t Glyph = 0;
    if (Printable(Character) && hb_font_get_nominal_glyph(Font, Character, &Glyph) && Glyphs.count(int(Glyph)) &&
        !Texts.count(int(Glyph))) {
      const auto Point = char32_t(Character);
      Texts[int(Glyph)] = QString::fromUcs4(&Point, 1);
    }
  }
  return Texts;
}

// The face cut down to Glyphs, every glyph keeping its number; empty when HarfBuzz cannot cut it.
QByteArray Subset(hb_face_t* Face, const std::set<int>& Glyphs)
{
  const THarfBuzz<hb_subset_input_t> Input(hb_subset_input_create_or_fail());
  if (!Input)
    return {};
  hb_set_t* Kept = hb_subset_input_glyph_set(Input.get());
  for (const int Glyph : Glyphs)
    hb_set_add(Kept, hb_codepoint_t(Glyph));
  // A PDF reader finds glyphs by their numbers and shapes nothing.
  hb_set_t* Dropped = hb_subset_input_set(Input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* Tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "morx", "kerx", "kern", "cmap"})
    hb_set_add(Dropped, TagOf(Tag));
  hb_subset_input_set_flags(Input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  const THarfBuzz<hb_face_t> Cut(hb_subset_or_fail(Face, Input.get()));
  if (!Cut)
    return {};
  const THarfBuzz<hb_blob_t> Blob(hb_face_reference_blob(Cut.get()));
  unsigned Length = 0;
  const char* Data = hb_blob_get_data(Blob.get(), &Length);
  return QByteArray(Data, qsizetype(Length));
}

// A name of PDF syntax: every byte that is no regular character written as #xx.
QByteArray PdfName(const QByteArray& Name)
{
  QByteArray Written = "/";
  for (const char Byte : Name.mid(1)) {
    const auto Code = uchar(Byte);
    if (Code > 0x20 && Code < 0x7F && !QByteArrayView("()<>[]{}/%#").contains(Byte))
      Written += Byte;
    else
      Written += '#' + QByteArray::number(Code, 16).rightJustified(2, '0').toUpper();
  }
  return Written;
}

QByteArray WidthsList(hb_font_t* Font, const std::set<int>& Glyphs, int UnitsPerEm)
{
  QByteArray List = "/W [";
  int Next = -2;
  for (const int Glyph : Glyphs) {
    if (Glyph != Next)
      List += (Next < 0 ? "" : "]\n") + QByteArray::number(Glyph) + " [";
    else
      List += ' ';
    List += QByteArray::number(Thousandths(int(hb_font_get_glyph_h_advance(Font, hb_codepoint_t(Glyph))), UnitsPerEm));
    Next = Glyph + 1;
  }
  return List + (Next < 0 ? "" : "]") + "]\n";
}

QByteArray GlyphBits(const std::set<int>& Glyphs)
{
  const int Highest = Glyphs.empty() ? 0 : *Glyphs.rbegin();
  QByteArray Bits(Highest / 8 + 1, '\0');
  Bits[0] = char(0x80);
  for (const int Glyph : Glyphs)
    Bits[Glyph / 8] = char(Bits[Glyph / 8] | (0x80 >> (Glyph % 8)));
  return Bits;
}

// The descriptor's measures, in thousandths of an em.
QByteArray MeasuresOf(hb_face_t* Face, int UnitsPerEm)
{
  const QByteArray Head = Table(Face, "head");
  const QByteArray Horizontal = Table(Face, "hhea");
  const QByteArray Os2 = Table(Face, "OS/2");
  const QByteArray Post = Table(Face, "post");
  const auto Measure = [UnitsPerEm](const QByteArray& Data, qsizetype At) {
    return QByteArray::number(Thousandths(Signed16(Data, At), UnitsPerEm));
  };
  const QByteArray Ascent = Measure(Horizontal, 4);
  // Older OS/2 tables have no cap height, and some later ones leave it 0.
  const bool HasCapHeight = Os2.size() >= 90 && TrueTypeU16(Os2, 0) >= 2 && TrueTypeU16(Os2, 88) != 0;
  // A 16.16 number; two decimals tell every slant a face is drawn with.
  const double Slant = Post.size() >= 8 ? double(qint32(TrueTypeU32(Post, 4))) / 65536.0 : 0.0;
  return "/FontBBox [" + Measure(Head, 36) + ' ' + Measure(Head, 38) + ' ' + Measure(Head, 40) + ' ' +
         Measure(Head, 42) + "]\n/ItalicAngle " + QByteArray::number(std::round(Slant * 100.0) / 100.0) + "\n/Ascent " +
         Ascent + "\n/Descent " + Measure(Horizontal, 6) + "\n/CapHeight " +
         (HasCapHeight ? Measure(Os2, 88) : Ascent) + "\n/StemV " + QByteArray::number(StemWidth) + '\n';
}

} // namespace

bool CanWritePdfGlyphFont(const TPdfGlyphFace& Face)
{
  // A font file replaced under its name, as an installer updates a font, is
  // another font to ask about.
  using TKey = std::pair<TPdfGlyphFace, QByteArray>;
  static std::mutex Lock;
  static std::map<TKey, bool> Known;
  TKey Key{Face, FileIdentity(Face.File)};
  {
    const std::lock_guard Held(Lock);
    if (const auto Found = Known.find(Key); Found != Known.end())
      return Found->second;
  }
  const THarfBuzz<hb_face_t> Opened = OpenFace(Face);
  const bool Can = Opened && OutlinesOf(Opened.get()) != TOutlines::None;
  const std::lock_guard Held(Lock);
  return Known.emplace(std::move(Key), Can).first->second;
}

bool WritePdfGlyphFont(const TPdfGlyphFace& Face, const QByteArray& PostScriptName, const std::set<int>& Glyphs,
                       int First, const std::function<void(int Number, const QByteArray& Object)>& Put)
{
  const THarfBuzz<hb_face_t> Opened = OpenFace(Face);
  const TOutlines Outlines = Opened ? OutlinesOf(Opened.get()) : TOutlines::None;
  if (Outlines == TOutlines::None)
    return false;
  hb_face_t* Source = Opened.get();
  const bool Cff = Outlines == TOutlines::Cff;
  const int UnitsPerEm = int(hb_face_get_upem(Source));
  if (UnitsPerEm <= 0 ||
      (!Glyphs.empty() && (*Glyphs.begin() < 0 || *Glyphs.rbegin() >= int(hb_face_get_glyph_count(Source)))))
    return false;
  const QByteArray Built = Subset(Source, Glyphs);
  if (Built.isEmpty())
    return false;
  const THarfBuzz<hb_font_t> Font(hb_font_create(Source));
  hb_font_set_scale(Font.get(), UnitsPerEm, UnitsPerEm);

  const QByteArray Name = PdfName(PdfSubsetName(PostScriptName, Built));
  const auto Ref = [First](TFontObject Object) { return QByteArray::number(First + Object) + " 0 R"; };
  const auto Head = [First](TFontObject Object) { return QByteArray::number(First + Object) + " 0 obj\n"; };
  Put(First + FontDictionary, Head(FontDictionary) + "<< /Type /Font\n/Subtype /Type0\n/BaseFont " + Name +
                                  "\n/Encoding /Identity-H\n/DescendantFonts [" + Ref(Descendant) + "]\n/ToUnicode " +
                                  Ref(TextMap) + ">>\nendobj");
  // A CFF program goes whole as OpenType, its glyphs found by their numbers as CIDs.
  Put(First + Descendant, Head(Descendant) + "<< /Type /Font\n/Subtype /" + (Cff ? "CIDFontType0" : "CIDFontType2") +
                              "\n/BaseFont " + Name +
                              "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n"
                              "/FontDescriptor " +
                              Ref(Descriptor) + (Cff ? "\n" : "\n/CIDToGIDMap /Identity\n") +
                              WidthsList(Font.get(), Glyphs, UnitsPerEm) + ">>\nendobj");
  Put(First + Descriptor, Head(Descriptor) + "<< /Type /FontDescriptor\n/FontName " + Name + "\n/Flags 4\n" +
                              MeasuresOf(Source, UnitsPerEm) + (Cff ? "/FontFile3 " : "/FontFile2 ") + Ref(Program) +
                              "\n/CIDSet " + Ref(GlyphSet) + ">>\nendobj");
  Put(First + Program, PdfPackedStreamObject(First + Program, Built,
                                             Cff ? QByteArray("/Subtype /OpenType\n")
                                                 : "/Length1 " + QByteArray::number(Built.size()) + '\n'));
  TPdfTextMap Map(QByteArray{});
  Map.Name(TextsOf(Source, Font.get(), Glyphs));
  Put(First + TextMap, PdfPackedStreamObject(First + TextMap, Map.Written()));
  Put(First + GlyphSet, PdfPackedStreamObject(First + GlyphSet, GlyphBits(Glyphs)));
  return true;
}
