/*
 * Turns an RTF control word into the action the reader takes for it, through one hash table. The
 * table is filled on first use from three sources: a fixed list of words, the picture and
 * underline words declared elsewhere, and a list of destinations to skip. After that it is only
 * read, so a lookup is a single search that hands back a pointer into the table. Adding a word
 * that needs no new action takes just one more entry here.
 */
#include "platform/rtf/RtfKeywords.h"

#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfUnderlineKinds.h"

#include <unordered_map>

namespace {

// The keys are views, not copies, so the characters behind each key must live as long as the table
// does. The literals below do; words taken from other tables must as well. Hashing and comparing
// go by content, so a caller may search with a view into its own input buffer without building a
// string.
const std::unordered_map<std::string_view, TRtfKeywordEntry>& Keywords()
{
  // A function-local static is built once, on the first call, and the language makes that safe
  // when several threads arrive together. Building it in a lambda lets the loops below add to the
  // table before it becomes const.
  static const std::unordered_map<std::string_view, TRtfKeywordEntry> keywords = [] {
    // Several words may share one action: par, sect, page and row all give Par, so the reader
    // cannot tell from the entry which one it met. Only the Character entries fill the second
    // field, as emdash does with 0x2014; the others leave it at 0.
    std::unordered_map<std::string_view, TRtfKeywordEntry> table = {
        {"par", {TRtfKeyword::Par}},
        {"sect", {TRtfKeyword::Par}},
        {"page", {TRtfKeyword::Par}},
        {"row", {TRtfKeyword::Par}},
        {"line", {TRtfKeyword::Line}},
        {"tab", {TRtfKeyword::Tab}},
        {"cell", {TRtfKeyword::Cell}},
        {"nestcell", {TRtfKeyword::Cell}},
        {"pard", {TRtfKeyword::Pard}},
        {"plain", {TRtfKeyword::Plain}},
        {"b", {TRtfKeyword::Bold}},
        {"i", {TRtfKeyword::Italic}},
        {"strike", {TRtfKeyword::Strike}},
        {"striked", {TRtfKeyword::Strike}},
        {"v", {TRtfKeyword::Hidden}},
        {"super", {TRtfKeyword::Super}},
        {"sub", {TRtfKeyword::Sub}},
        {"nosupersub", {TRtfKeyword::NoSuperSub}},
        {"f", {TRtfKeyword::Font}},
        {"fs", {TRtfKeyword::FontSize}},
        {"cf", {TRtfKeyword::ForeColor}},
        {"highlight", {TRtfKeyword::BackColor}},
        {"cb", {TRtfKeyword::BackColor}},
        {"ql", {TRtfKeyword::AlignLeft}},
        {"qc", {TRtfKeyword::AlignCenter}},
        {"qr", {TRtfKeyword::AlignRight}},
        {"qj", {TRtfKeyword::AlignJustify}},
        {"li", {TRtfKeyword::LeftIndent}},
        {"ri", {TRtfKeyword::RightIndent}},
        {"fi", {TRtfKeyword::FirstIndent}},
        {"sb", {TRtfKeyword::SpaceBefore}},
        {"sa", {TRtfKeyword::SpaceAfter}},
        {"sl", {TRtfKeyword::LineSpacing}},
        {"slmult", {TRtfKeyword::LineMultiple}},
        {"tx", {TRtfKeyword::TabStop}},
        {"tqr", {TRtfKeyword::TabRight}},
        {"tqc", {TRtfKeyword::TabCenter}},
        {"tqdec", {TRtfKeyword::TabDecimal}},
        {"uc", {TRtfKeyword::UnicodeSkip}},
        {"u", {TRtfKeyword::Unicode}},
        {"ansicpg", {TRtfKeyword::AnsiCodePage}},
        {"deff", {TRtfKeyword::DefaultFont}},
        {"fcharset", {TRtfKeyword::Charset}},
        {"cpg", {TRtfKeyword::FontCodePage}},
        {"red", {TRtfKeyword::Red}},
        {"green", {TRtfKeyword::Green}},
        {"blue", {TRtfKeyword::Blue}},
        {"picw", {TRtfKeyword::PictureWidth}},
        {"pich", {TRtfKeyword::PictureHeight}},
        {"picwgoal", {TRtfKeyword::PictureGoalWidth}},
        {"pichgoal", {TRtfKeyword::PictureGoalHeight}},
        {"picscalex", {TRtfKeyword::PictureScaleX}},
        {"picscaley", {TRtfKeyword::PictureScaleY}},
        {"wbmbitspixel", {TRtfKeyword::BitsPerPixel}},
        {"wbmwidthbytes", {TRtfKeyword::WidthBytes}},
        {"fonttbl", {TRtfKeyword::FontTable}},
        {"colortbl", {TRtfKeyword::ColorTable}},
        {"pict", {TRtfKeyword::Picture}},
        {"object", {TRtfKeyword::Object}},
        {"result", {TRtfKeyword::Result}},
        {"shppict", {TRtfKeyword::ReadDestination}},
        {"emdash", {TRtfKeyword::Character, 0x2014}},
        {"endash", {TRtfKeyword::Character, 0x2013}},
        {"bullet", {TRtfKeyword::Character, 0x2022}},
        {"lquote", {TRtfKeyword::Character, 0x2018}},
        {"rquote", {TRtfKeyword::Character, 0x2019}},
        {"ldblquote", {TRtfKeyword::Character, 0x201C}},
        {"rdblquote", {TRtfKeyword::Character, 0x201D}},
        {"emspace", {TRtfKeyword::Character, 0x2003}},
        {"enspace", {TRtfKeyword::Character, 0x2002}},
        {"qmspace", {TRtfKeyword::Character, 0x2005}},
    };
    // emplace keeps an entry that is already there, so the order of these steps decides a clash: a
    // word in the fixed list wins over the same word from a later loop.
    for (std::string_view kind : TRtfPicture::BlipKinds)
      table.emplace(kind, TRtfKeywordEntry{TRtfKeyword::PictureKind});
    // The entry says only that the word is about underlining. Which kind it is is not stored, so
    // that has to be found from the word itself.
    for (const TRtfUnderlineKind& kind : RtfUnderlineKinds)
      table.emplace(kind.Word, TRtfKeywordEntry{TRtfKeyword::Underline});
    // Destinations whose content is never shown, also when a writer forgot the \* in front.
    for (std::string_view word : {"nonshppict",
                                  "fldinst",
                                  "stylesheet",
                                  "info",
                                  "header",
                                  "headerl",
                                  "headerr",
                                  "headerf",
                                  "footer",
                                  "footerl",
                                  "footerr",
                                  "footerf",
                                  "listtable",
                                  "listoverridetable",
                                  "revtbl",
                                  "rsidtbl",
                                  "filetbl",
                                  "pgdsctbl",
                                  "xmlnstbl",
                                  "objdata",
                                  "objclass",
                                  "objname",
                                  "footnote",
                                  "annotation",
                                  "atnid",
                                  "atnauthor",
                                  "pn",
                                  "pntxta",
                                  "pntxtb",
                                  "themedata",
                                  "colorschememapping",
                                  "latentstyles",
                                  "datastore",
                                  "generator",
                                  "panose",
                                  "falt",
                                  "bkmkstart",
                                  "bkmkend",
                                  "field_private"})
      table.emplace(word, TRtfKeywordEntry{TRtfKeyword::SkipDestination});
    return table;
  }();
  return keywords;
}

} // namespace

// The match is exact and case-sensitive, and the keys hold neither backslash nor number: for \fs24
// the caller must pass "fs", as "fs24" finds nothing. The returned pointer refers to the static
// table, so it stays valid after the call and must not be deleted.
const TRtfKeywordEntry* FindRtfKeyword(std::string_view Word)
{
  const auto found = Keywords().find(Word);
  // Null differs from a SkipDestination entry: null means the word is not in the table, while
  // SkipDestination is a known word whose content is to be dropped.
  return found == Keywords().end() ? nullptr : &found->second;
}
