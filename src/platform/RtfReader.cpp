/*
 * Turns RTF into the content of a QTextDocument. The parser pulls tokens one at a time and keeps a
 * stack of group states: an opening brace copies the state in force, a closing brace drops it.
 * Characters and code page bytes gather in FText, and FlushText writes them with the current
 * formatting, so it has to run before that formatting changes or its group ends. Font, colour and
 * picture groups fill members of their own, which later text looks up or the cursor inserts.
 */
#include "platform/RtfReader.h"

#include "platform/LegacyCodePage.h"
#include "platform/RtfCodePages.h"
#include "platform/RtfPicture.h"
#include "platform/RtfTokenizer.h"
#include "platform/RtfUnderlineKinds.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Deeper groups than this are read for their braces only: no file nests so
// deep in earnest, and the stack of group states stays small.
constexpr size_t MaxGroupDepth = 256;
// Rich-edit controls keep at most 32 tab stops per paragraph.
constexpr qsizetype MaxTabStops = 32;
// Lengths beyond 22 inches are taken as 22 inches.
constexpr int MaxTwips = 31680;
// In half points, so 1638 points at most.
constexpr int MaxHalfPoints = 3276;
constexpr int MaxUnicodeSkip = 16;
// All pictures of one text together decode to at most this many pixels (64 MB);
// a small file cannot claim more memory than that through compressed images.
constexpr qint64 MaxDecodedPixels = 16 * 1024 * 1024;
// 1440 twips to the inch and 96 pixels to the inch. Being qreal, it keeps the divisions below from
// cutting off fractions.
constexpr qreal TwipsPerPixel = 15;

// Where the content of a group goes. Object content is dropped like Skip, except that a \result
// group inside it turns back to Text.
enum class TDestination { Text, Skip, FontTable, ColorTable, Picture, Object };

enum class TKeyword {
  Par,
  Line,
  Tab,
  Cell,
  Pard,
  Plain,
  Bold,
  Italic,
  Strike,
  Hidden,
  Underline,
  Super,
  Sub,
  NoSuperSub,
  Font,
  FontSize,
  ForeColor,
  BackColor,
  AlignLeft,
  AlignCenter,
  AlignRight,
  AlignJustify,
  LeftIndent,
  RightIndent,
  FirstIndent,
  SpaceBefore,
  SpaceAfter,
  LineSpacing,
  LineMultiple,
  TabStop,
  TabRight,
  TabCenter,
  TabDecimal,
  UnicodeSkip,
  Unicode,
  AnsiCodePage,
  DefaultFont,
  Charset,
  FontCodePage,
  // Red, Green and Blue must stay together in this order: HandleTableWord takes the distance from
  // Red as the index into FColorParts.
  Red,
  Green,
  Blue,
  PictureWidth,
  PictureHeight,
  PictureGoalWidth,
  PictureGoalHeight,
  PictureScaleX,
  PictureScaleY,
  BitsPerPixel,
  WidthBytes,
  PictureKind,
  FontTable,
  ColorTable,
  Picture,
  Object,
  Result,
  ReadDestination,
  SkipDestination,
  Character
};

// Character is used only with TKeyword::Character, for words that stand for one fixed character.
struct TKeywordEntry {
  TKeyword Keyword;
  char16_t Character = 0;
};

const std::unordered_map<std::string_view, TKeywordEntry>& Keywords()
{
  // Built once, on first use. The keys are views, so the words they point at have to live as long
  // as the program.
  static const std::unordered_map<std::string_view, TKeywordEntry> keywords = [] {
    std::unordered_map<std::string_view, TKeywordEntry> table = {
        {"par", {TKeyword::Par}},
        {"sect", {TKeyword::Par}},
        {"page", {TKeyword::Par}},
        {"row", {TKeyword::Par}},
        {"line", {TKeyword::Line}},
        {"tab", {TKeyword::Tab}},
        {"cell", {TKeyword::Cell}},
        {"nestcell", {TKeyword::Cell}},
        {"pard", {TKeyword::Pard}},
        {"plain", {TKeyword::Plain}},
        {"b", {TKeyword::Bold}},
        {"i", {TKeyword::Italic}},
        {"strike", {TKeyword::Strike}},
        {"striked", {TKeyword::Strike}},
        {"v", {TKeyword::Hidden}},
        {"super", {TKeyword::Super}},
        {"sub", {TKeyword::Sub}},
        {"nosupersub", {TKeyword::NoSuperSub}},
        {"f", {TKeyword::Font}},
        {"fs", {TKeyword::FontSize}},
        {"cf", {TKeyword::ForeColor}},
        {"highlight", {TKeyword::BackColor}},
        {"cb", {TKeyword::BackColor}},
        {"ql", {TKeyword::AlignLeft}},
        {"qc", {TKeyword::AlignCenter}},
        {"qr", {TKeyword::AlignRight}},
        {"qj", {TKeyword::AlignJustify}},
        {"li", {TKeyword::LeftIndent}},
        {"ri", {TKeyword::RightIndent}},
        {"fi", {TKeyword::FirstIndent}},
        {"sb", {TKeyword::SpaceBefore}},
        {"sa", {TKeyword::SpaceAfter}},
        {"sl", {TKeyword::LineSpacing}},
        {"slmult", {TKeyword::LineMultiple}},
        {"tx", {TKeyword::TabStop}},
        {"tqr", {TKeyword::TabRight}},
        {"tqc", {TKeyword::TabCenter}},
        {"tqdec", {TKeyword::TabDecimal}},
        {"uc", {TKeyword::UnicodeSkip}},
        {"u", {TKeyword::Unicode}},
        {"ansicpg", {TKeyword::AnsiCodePage}},
        {"deff", {TKeyword::DefaultFont}},
        {"fcharset", {TKeyword::Charset}},
        {"cpg", {TKeyword::FontCodePage}},
        {"red", {TKeyword::Red}},
        {"green", {TKeyword::Green}},
        {"blue", {TKeyword::Blue}},
        {"picw", {TKeyword::PictureWidth}},
        {"pich", {TKeyword::PictureHeight}},
        {"picwgoal", {TKeyword::PictureGoalWidth}},
        {"pichgoal", {TKeyword::PictureGoalHeight}},
        {"picscalex", {TKeyword::PictureScaleX}},
        {"picscaley", {TKeyword::PictureScaleY}},
        {"wbmbitspixel", {TKeyword::BitsPerPixel}},
        {"wbmwidthbytes", {TKeyword::WidthBytes}},
        {"fonttbl", {TKeyword::FontTable}},
        {"colortbl", {TKeyword::ColorTable}},
        {"pict", {TKeyword::Picture}},
        {"object", {TKeyword::Object}},
        {"result", {TKeyword::Result}},
        {"shppict", {TKeyword::ReadDestination}},
        {"emdash", {TKeyword::Character, 0x2014}},
        {"endash", {TKeyword::Character, 0x2013}},
        {"bullet", {TKeyword::Character, 0x2022}},
        {"lquote", {TKeyword::Character, 0x2018}},
        {"rquote", {TKeyword::Character, 0x2019}},
        {"ldblquote", {TKeyword::Character, 0x201C}},
        {"rdblquote", {TKeyword::Character, 0x201D}},
        {"emspace", {TKeyword::Character, 0x2003}},
        {"enspace", {TKeyword::Character, 0x2002}},
        {"qmspace", {TKeyword::Character, 0x2005}},
    };
    // emplace leaves an existing entry alone, so a word already in the table keeps its first
    // meaning.
    for (std::string_view kind : TRtfPicture::BlipKinds)
      table.emplace(kind, TKeywordEntry{TKeyword::PictureKind});
    for (const TRtfUnderlineKind& kind : RtfUnderlineKinds)
      table.emplace(kind.Word, TKeywordEntry{TKeyword::Underline});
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
      table.emplace(word, TKeywordEntry{TKeyword::SkipDestination});
    return table;
  }();
  return keywords;
}

int Clamp(int Value, int Low, int High)
{
  return std::clamp(Value, Low, High);
}

int ToggleValue(const TRtfToken& Token)
{
  // A switch word is on unless its parameter is 0: \b and \b1 turn bold on, \b0 turns it off.
  return Token.HasParameter && Token.Parameter == 0 ? 0 : 1;
}

// Character formatting of a group. -1, or 0 for HalfPoints, means the text said nothing, and
// CharFormat then sets no property; an explicit \b0 gives 0 and does set normal weight. Underline
// is an index into RtfUnderlineKinds, Fore and Back are indexes into FColors.
struct TCharState {
  int Font = -1;
  int HalfPoints = 0;
  int Bold = -1;
  int Italic = -1;
  int Strike = -1;
  int Underline = -1;
  int Vertical = -1;
  int Fore = -1;
  int Back = -1;
  bool Hidden = false;
};

// Paragraph formatting of a group, with lengths in twips. NextTabType is what \tqr, \tqc or \tqdec
// announced for the next \tx.
struct TParaState {
  int Alignment = -1;
  int LeftIndent = 0;
  int RightIndent = 0;
  int FirstIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineSpacing = 0;
  bool LineMultiple = false;
  QList<QTextOption::Tab> Tabs;
  QTextOption::TabType NextTabType = QTextOption::LeftTab;
};

struct TGroupState {
  TDestination Destination = TDestination::Text;
  int UnicodeSkip = 1;
  TCharState Char;
  TParaState Para;
};

struct TFontEntry {
  QString Name;
  int CodePage = 0;
};

// Text of one run or one font name as it arrives: characters, and bytes of a
// code page that are decoded together so double-byte pairs stay whole.
class TCodePageText {
public:
  void AddChar(QChar Char)
  {
    // Bytes waiting from before must go in front of this character.
    FlushBytes();
    FText += Char;
  }
  void AddByte(unsigned char Byte, int CodePage)
  {
    // One decoding call handles one code page, so a change closes the bytes gathered so far.
    if (!FBytes.isEmpty() && CodePage != FCodePage)
      FlushBytes();
    FCodePage = CodePage;
    FBytes += static_cast<char>(Byte);
  }
  bool WantsTrailByte() const
  {
    // Counts pairs from the first byte on, since a byte's value alone does not tell lead from
    // trail. Ending beyond the size means the last pair is half there.
    qsizetype position = 0;
    while (position < FBytes.size())
      position += IsLeadByte(static_cast<unsigned char>(FBytes[position]), FCodePage) ? 2 : 1;
    return position > FBytes.size();
  }
  void FlushBytes()
  {
    if (FBytes.isEmpty())
      return;
    FText += DecodeCodePageLeniently(FBytes, FCodePage);
    FBytes.clear();
  }
  QString Take()
  {
    // Without this, bytes still waiting would be missing from the result and turn up in the next
    // run.
    FlushBytes();
    return std::exchange(FText, QString());
  }
  bool IsEmpty() const { return FText.isEmpty() && FBytes.isEmpty(); }

private:
  QString FText;
  QByteArray FBytes;
  int FCodePage = 0;
};

// Holds the state of a single parse. Construct it on a cleared document and call Parse once.
class TRtfParser {
public:
  TRtfParser(QTextDocument& Document, bool HighUnitsAreBytes)
      : FDocument(Document), FCursor(&Document), FHighUnitsAreBytes(HighUnitsAreBytes)
  {
  }

  void Parse(QStringView Input);

private:
  // Needs an open group. OpenGroup can move the vector's elements, so do not keep the reference
  // across it.
  TGroupState& Top() { return FGroups.back(); }
  // False outside the outermost braces and inside groups beyond MaxGroupDepth.
  bool Reading() const { return !FGroups.empty() && FPhantomDepth == 0; }
  void OpenGroup();
  void CloseGroup();
  void HandleToken(const TRtfToken& Token);
  void HandleWord(const TRtfToken& Token);
  void HandleSymbol(char16_t Symbol);
  void HandleByte(unsigned char Byte);
  void HandleChar(char16_t Char);
  void HandleUnicodeChar(QChar Char);
  bool HandleDestination(const TKeywordEntry& Entry, const TRtfToken& Token);
  bool HandleTableWord(TKeyword Keyword, const TRtfToken& Token);
  bool HandlePictureWord(TKeyword Keyword, const TRtfToken& Token);
  void HandleCharWord(TKeyword Keyword, const TRtfToken& Token);
  void HandleParaWord(TKeyword Keyword, const TRtfToken& Token);
  void AddTextChar(QChar Char);
  void AddHexDigit(char16_t Char);
  void FinishFontEntry();
  void FinishColorEntry();
  void FinishPicture();
  void BeginContent();
  void FinishParagraph();
  void FlushText();
  int TextCodePage() const;
  int FontEntryCodePage() const;
  QTextCharFormat CharFormat() const;
  QTextBlockFormat BlockFormat() const;

  QTextDocument& FDocument;
  QTextCursor FCursor;
  bool FHighUnitsAreBytes;
  std::vector<TGroupState> FGroups;
  // Number of open groups that have no entry in FGroups because they lie too deep.
  size_t FPhantomDepth = 0;
  // Set by \* and used up by the next control word; a brace clears it.
  bool FStarPending = false;
  int FSkipCount = 0;
  int FDocumentCodePage = LegacyCodePage();
  int FDefaultFont = -1;
  std::map<int, TFontEntry> FFonts;
  // An empty entry is one written without components, the automatic colour.
  std::vector<std::optional<QColor>> FColors;
  TCodePageText FText;
  // A finished paragraph waits here for its block break until more content comes.
  bool FBreakPending = false;
  bool FHasContent = false;

  // The font table entry being read; -1 means that no number or character set was given yet.
  int FFontNumber = -1;
  int FFontCharset = -1;
  int FFontCodePage = 0;
  TCodePageText FFontName;

  std::array<int, 3> FColorParts = {0, 0, 0};
  bool FColorHasParts = false;

  TRtfPicture FPicture;
  // Size of FGroups at the \pict that is being read, 0 when there is none.
  size_t FPictureDepth = 0;
  // First digit of a half-read hex byte, or -1.
  int FHexHigh = -1;
  int FPictureCount = 0;
  qint64 FPixelBudget = MaxDecodedPixels;
};

void TRtfParser::Parse(QStringView Input)
{
  TRtfTokenizer tokenizer(Input);
  for (TRtfToken token = tokenizer.Next(); token.Kind != TRtfToken::End; token = tokenizer.Next()) {
    if (token.Kind == TRtfToken::GroupOpen) {
      OpenGroup();
      continue;
    }
    if (token.Kind == TRtfToken::GroupClose) {
      CloseGroup();
      // The end of the outermost group ends the text; whatever follows is ignored.
      if (FGroups.empty())
        break;
      continue;
    }
    if (!Reading())
      continue;
    if (FSkipCount > 0) {
      --FSkipCount;
      continue;
    }
    HandleToken(token);
  }
  // Groups left open by a cut-off file are closed, so a picture being read still shows.
  while (!FGroups.empty()) {
    // Lets each call pop a real group instead of counting down the ones beyond the depth limit.
    FPhantomDepth = 0;
    CloseGroup();
  }
  FlushText();
  if (!FBreakPending && FHasContent)
    FCursor.setBlockFormat(BlockFormat());
}

void TRtfParser::OpenGroup()
{
  FSkipCount = 0;
  FStarPending = false;
  // Once one group is too deep, the ones inside it must be counted too, or their closing braces
  // would pop real groups.
  if (FGroups.size() >= MaxGroupDepth || FPhantomDepth > 0) {
    ++FPhantomDepth;
    return;
  }
  // Text gathered so far belongs to the outer group and is written before the copy goes on the
  // stack.
  FlushText();
  if (FGroups.empty())
    FGroups.emplace_back();
  else
    FGroups.push_back(Top());
}

void TRtfParser::CloseGroup()
{
  FSkipCount = 0;
  FStarPending = false;
  if (FPhantomDepth > 0) {
    --FPhantomDepth;
    return;
  }
  if (FGroups.empty())
    return;
  // Must come before the pop, because CharFormat reads the state on top of the stack.
  FlushText();
  const TDestination destination = Top().Destination;
  // Also catches an entry without its semicolon. After a proper one there is no number left, so
  // nothing is stored twice.
  if (destination == TDestination::FontTable)
    FinishFontEntry();
  // Groups nested in a picture inherit its destination, so only the group that holds the \pict
  // itself may finish it.
  if (destination == TDestination::Picture && FGroups.size() == FPictureDepth)
    FinishPicture();
  FGroups.pop_back();
}

void TRtfParser::HandleToken(const TRtfToken& Token)
{
  switch (Token.Kind) {
  case TRtfToken::ControlWord:
    HandleWord(Token);
    break;
  case TRtfToken::ControlSymbol:
    HandleSymbol(Token.Char);
    break;
  case TRtfToken::HexByte:
    HandleByte(static_cast<unsigned char>(Token.Char));
    break;
  case TRtfToken::Text:
    HandleChar(Token.Char);
    break;
  // Raw bytes go in as they are, without passing through the hex digits.
  case TRtfToken::Binary:
    if (Top().Destination == TDestination::Picture)
      FPicture.Data += Token.Data;
    break;
  default:
    break;
  }
}

void TRtfParser::HandleWord(const TRtfToken& Token)
{
  // The mark applies to this word alone, so it is cleared whatever the word turns out to be.
  const bool starred = std::exchange(FStarPending, false);
  const auto found = Keywords().find(Token.Word());
  if (found == Keywords().end()) {
    // An unknown destination marked with \* is skipped whole.
    if (starred)
      Top().Destination = TDestination::Skip;
    return;
  }
  const TKeywordEntry& entry = found->second;
  // Destinations come before the check for \*, so that {\*\shppict is read although it is starred.
  if (HandleDestination(entry, Token))
    return;
  // A known word that names no destination still makes a starred group one to skip.
  if (starred) {
    Top().Destination = TDestination::Skip;
    return;
  }
  if (entry.Keyword == TKeyword::Unicode) {
    const int code = Token.Parameter < 0 ? Token.Parameter + 65536 : Token.Parameter;
    const bool valid = Token.HasParameter && code >= 0 && code <= 0xFFFF;
    HandleUnicodeChar(valid ? QChar(code) : QChar(QChar::ReplacementCharacter));
    // Set after the character was added; Parse counts it down on the tokens that follow.
    FSkipCount = Top().UnicodeSkip;
    return;
  }
  if (entry.Keyword == TKeyword::UnicodeSkip) {
    Top().UnicodeSkip = Token.HasParameter ? Clamp(Token.Parameter, 0, MaxUnicodeSkip) : 1;
    return;
  }
  if (entry.Keyword == TKeyword::Character) {
    HandleUnicodeChar(QChar(entry.Character));
    return;
  }
  // The words below can change formatting, and the text before them must keep the old one.
  FlushText();
  if (HandleTableWord(entry.Keyword, Token) || HandlePictureWord(entry.Keyword, Token))
    return;
  // Both get the word, and each ignores what belongs to the other.
  HandleCharWord(entry.Keyword, Token);
  HandleParaWord(entry.Keyword, Token);
}

bool TRtfParser::HandleDestination(const TKeywordEntry& Entry, const TRtfToken& Token)
{
  TGroupState& group = Top();
  switch (Entry.Keyword) {
  case TKeyword::FontTable:
    group.Destination = TDestination::FontTable;
    return true;
  case TKeyword::ColorTable:
    group.Destination = TDestination::ColorTable;
    // Indexes count from the start of the table, so a second table replaces the first.
    FColors.clear();
    return true;
  case TKeyword::Picture:
    // A picture is read only where text would show and never inside another picture.
    if (group.Destination != TDestination::Text || FPictureDepth != 0) {
      group.Destination = TDestination::Skip;
      return true;
    }
    group.Destination = TDestination::Picture;
    FPicture = TRtfPicture();
    // Lets CloseGroup recognise the end of this very group.
    FPictureDepth = FGroups.size();
    FHexHigh = -1;
    return true;
  case TKeyword::Object:
    if (group.Destination == TDestination::Text)
      group.Destination = TDestination::Object;
    return true;
  case TKeyword::Result:
  case TKeyword::ReadDestination:
    // Returns to text from inside an object, but a group that is being skipped stays skipped.
    if (group.Destination == TDestination::Object || group.Destination == TDestination::Text)
      group.Destination = TDestination::Text;
    return true;
  case TKeyword::SkipDestination:
    group.Destination = TDestination::Skip;
    return true;
  default:
    return false;
  }
}

bool TRtfParser::HandleTableWord(TKeyword Keyword, const TRtfToken& Token)
{
  const int value = Token.Parameter;
  switch (Keyword) {
  case TKeyword::AnsiCodePage:
    // A code page this system cannot decode leaves the legacy one in force.
    if (IsSupportedCodePage(value))
      FDocumentCodePage = value;
    return true;
  case TKeyword::DefaultFont:
    FDefaultFont = value;
    // Also put on the current group, so that groups opened from here on inherit the default font.
    Top().Char.Font = value;
    return true;
  case TKeyword::Charset:
    FFontCharset = value;
    return true;
  case TKeyword::FontCodePage:
    // 0 leaves the choice to the character set and then to the document.
    FFontCodePage = IsSupportedCodePage(value) ? value : 0;
    return true;
  case TKeyword::Red:
  case TKeyword::Green:
  case TKeyword::Blue:
    // Values outside 0 to 255 are pulled to the nearer end: \red300 counts as 255.
    FColorParts[static_cast<int>(Keyword) - static_cast<int>(TKeyword::Red)] = Clamp(value, 0, 255);
    FColorHasParts = true;
    return true;
  case TKeyword::Font:
    // Outside the font table the same word selects a font, which HandleCharWord does.
    if (Top().Destination != TDestination::FontTable)
      return false;
    // A new number closes the entry before it, even one without a semicolon.
    FinishFontEntry();
    FFontNumber = value;
    return true;
  default:
    return false;
  }
}

bool TRtfParser::HandlePictureWord(TKeyword Keyword, const TRtfToken& Token)
{
  // Inside a picture the answer is true for every word that gets here, so formatting and paragraph
  // words have no effect there.
  if (Top().Destination != TDestination::Picture)
    return false;
  const int value = Token.Parameter;
  switch (Keyword) {
  case TKeyword::PictureKind:
    // Copied out of the token, since the picture is decoded only when its group ends.
    FPicture.Kind = QByteArray(Token.Word().data(), Token.WordLength);
    FPicture.KindParameter = Token.HasParameter ? value : -1;
    break;
  case TKeyword::PictureWidth:
    FPicture.Width = value;
    break;
  case TKeyword::PictureHeight:
    FPicture.Height = value;
    break;
  case TKeyword::PictureGoalWidth:
    FPicture.GoalWidth = value;
    break;
  case TKeyword::PictureGoalHeight:
    FPicture.GoalHeight = value;
    break;
  case TKeyword::PictureScaleX:
    FPicture.ScaleX = value;
    break;
  case TKeyword::PictureScaleY:
    FPicture.ScaleY = value;
    break;
  case TKeyword::BitsPerPixel:
    FPicture.BitsPerPixel = value;
    break;
  case TKeyword::WidthBytes:
    FPicture.WidthBytes = value;
    break;
  default:
    break;
  }
  return true;
}

void TRtfParser::HandleCharWord(TKeyword Keyword, const TRtfToken& Token)
{
  // Changes the state of the current group alone; the closing brace brings back the outer one.
  TCharState& state = Top().Char;
  const int value = Token.Parameter;
  switch (Keyword) {
  case TKeyword::Plain:
    // Resets hidden text and colours too, then returns to the font of \deff rather than to none.
    state = TCharState();
    state.Font = FDefaultFont;
    break;
  case TKeyword::Bold:
    state.Bold = ToggleValue(Token);
    break;
  case TKeyword::Italic:
    state.Italic = ToggleValue(Token);
    break;
  case TKeyword::Strike:
    state.Strike = ToggleValue(Token);
    break;
  case TKeyword::Hidden:
    state.Hidden = ToggleValue(Token) != 0;
    break;
  case TKeyword::Underline: {
    // The search finds its entry, because Keywords takes its underline words from this same table.
    const auto kind = std::find_if(RtfUnderlineKinds.begin(), RtfUnderlineKinds.end(),
                                   [&](const TRtfUnderlineKind& k) { return k.Word == Token.Word(); });
    state.Underline = ToggleValue(Token) ? static_cast<int>(kind - RtfUnderlineKinds.begin()) : 0;
    break;
  }
  case TKeyword::Super:
    state.Vertical = QTextCharFormat::AlignSuperScript;
    break;
  case TKeyword::Sub:
    state.Vertical = QTextCharFormat::AlignSubScript;
    break;
  case TKeyword::NoSuperSub:
    state.Vertical = QTextCharFormat::AlignNormal;
    break;
  case TKeyword::Font:
    state.Font = value;
    break;
  case TKeyword::FontSize:
    // \fs24 is 12 points. Zero or less counts as no size given.
    state.HalfPoints = value > 0 ? std::min(value, MaxHalfPoints) : 0;
    break;
  case TKeyword::ForeColor:
    state.Fore = value;
    break;
  case TKeyword::BackColor:
    state.Back = value;
    break;
  default:
    break;
  }
}

void TRtfParser::HandleParaWord(TKeyword Keyword, const TRtfToken& Token)
{
  TParaState& state = Top().Para;
  // Bounded once for all lengths below: \li40000 becomes 31680 twips, or 2112 pixels.
  const int twips = Clamp(Token.Parameter, -MaxTwips, MaxTwips);
  switch (Keyword) {
  case TKeyword::Par:
    if (Top().Destination == TDestination::Text)
      FinishParagraph();
    break;
  case TKeyword::Line:
    // Breaks the line without ending the paragraph.
    AddTextChar(QChar::LineSeparator);
    break;
  case TKeyword::Tab:
  case TKeyword::Cell:
    // Tables become plain text: each cell ends with a tab, and \row ends the paragraph like \par.
    AddTextChar(u'\t');
    break;
  case TKeyword::Pard:
    // Drops the tab stops and a pending tab type along with the indents.
    state = TParaState();
    break;
  case TKeyword::AlignLeft:
    state.Alignment = Qt::AlignLeft;
    break;
  case TKeyword::AlignCenter:
    state.Alignment = Qt::AlignHCenter;
    break;
  case TKeyword::AlignRight:
    state.Alignment = Qt::AlignRight;
    break;
  case TKeyword::AlignJustify:
    state.Alignment = Qt::AlignJustify;
    break;
  case TKeyword::LeftIndent:
    state.LeftIndent = twips;
    break;
  case TKeyword::RightIndent:
    state.RightIndent = twips;
    break;
  case TKeyword::FirstIndent:
    state.FirstIndent = twips;
    break;
  case TKeyword::SpaceBefore:
    state.SpaceBefore = std::max(twips, 0);
    break;
  case TKeyword::SpaceAfter:
    state.SpaceAfter = std::max(twips, 0);
    break;
  case TKeyword::LineSpacing:
    state.LineSpacing = twips;
    break;
  case TKeyword::LineMultiple:
    state.LineMultiple = ToggleValue(Token) != 0;
    break;
  case TKeyword::TabRight:
    state.NextTabType = QTextOption::RightTab;
    break;
  case TKeyword::TabCenter:
    state.NextTabType = QTextOption::CenterTab;
    break;
  case TKeyword::TabDecimal:
    state.NextTabType = QTextOption::DelimiterTab;
    break;
  case TKeyword::TabStop:
    // \tqr\tx1440 gives a right tab at 96 pixels. Stops beyond the limit are dropped, yet the type
    // still goes back to left for the next one.
    if (state.Tabs.size() < MaxTabStops)
      state.Tabs.append(QTextOption::Tab(std::max(twips, 0) / TwipsPerPixel, state.NextTabType,
                                         state.NextTabType == QTextOption::DelimiterTab ? QChar('.') : QChar()));
    state.NextTabType = QTextOption::LeftTab;
    break;
  default:
    break;
  }
}

void TRtfParser::HandleSymbol(char16_t Symbol)
{
  switch (Symbol) {
  case '*':
    FStarPending = true;
    break;
  case '\\':
  case '{':
  case '}':
    HandleChar(Symbol);
    break;
  case '~':
    HandleUnicodeChar(QChar(0x00A0));
    break;
  case '_':
    HandleUnicodeChar(QChar(0x2011));
    break;
  // A backslash in front of a line end counts as \par.
  case '\r':
  case '\n':
    FlushText();
    if (Top().Destination == TDestination::Text)
      FinishParagraph();
    break;
  default:
    break;
  }
}

void TRtfParser::HandleByte(unsigned char Byte)
{
  switch (Top().Destination) {
  case TDestination::Text:
    // The code page comes from the font in force, so the same byte can give different letters
    // under different fonts.
    if (!Top().Char.Hidden)
      FText.AddByte(Byte, TextCodePage());
    break;
  case TDestination::FontTable:
    FFontName.AddByte(Byte, FontEntryCodePage());
    break;
  default:
    break;
  }
}

void TRtfParser::HandleChar(char16_t Char)
{
  switch (Top().Destination) {
  case TDestination::Text:
    // ReadRtf turned each byte into a unit of the same value, so the cast gives back the original
    // byte.
    if (FHighUnitsAreBytes && Char >= 0x80)
      HandleByte(static_cast<unsigned char>(Char));
    else if (Char >= 0x40 && Char < 0x7F && FText.WantsTrailByte())
      HandleByte(static_cast<unsigned char>(Char));
    else if (Char >= 0x20 || Char == '\t')
      AddTextChar(QChar(Char));
    break;
  case TDestination::FontTable:
    if (Char == ';')
      FinishFontEntry();
    else if (FHighUnitsAreBytes && Char >= 0x80)
      FFontName.AddByte(static_cast<unsigned char>(Char), FontEntryCodePage());
    else
      FFontName.AddChar(QChar(Char));
    break;
  case TDestination::ColorTable:
    // Only the semicolon matters here; the components arrive as control words.
    if (Char == ';')
      FinishColorEntry();
    break;
  case TDestination::Picture:
    AddHexDigit(Char);
    break;
  default:
    break;
  }
}

// A character given by its code, never a byte of a code page.
void TRtfParser::HandleUnicodeChar(QChar Char)
{
  if (Top().Destination == TDestination::FontTable)
    FFontName.AddChar(Char);
  else
    AddTextChar(Char);
}

void TRtfParser::AddTextChar(QChar Char)
{
  // Drops hidden text, and characters from words such as \line or \emdash in groups that are not
  // shown.
  if (Top().Destination == TDestination::Text && !Top().Char.Hidden)
    FText.AddChar(Char);
}

void TRtfParser::AddHexDigit(char16_t Char)
{
  int nibble = -1;
  if (Char >= '0' && Char <= '9')
    nibble = Char - '0';
  else if (Char >= 'a' && Char <= 'f')
    nibble = Char - 'a' + 10;
  else if (Char >= 'A' && Char <= 'F')
    nibble = Char - 'A' + 10;
  // Line breaks and blanks between the digits are passed over, even in the middle of a byte.
  if (nibble < 0)
    return;
  // Two digits make a byte: 4 is kept, and a following d gives 4 * 16 + 13 = 77. An odd last digit
  // is never stored.
  if (FHexHigh < 0) {
    FHexHigh = nibble;
    return;
  }
  FPicture.Data += static_cast<char>(FHexHigh * 16 + nibble);
  FHexHigh = -1;
}

void TRtfParser::FinishFontEntry()
{
  const QString name = FFontName.Take().trimmed();
  // {\f1\fcharset204 Arial;} stores Arial under 1 with code page 1251. An entry without a number
  // or name is dropped, and a repeated number overwrites the earlier font.
  if (FFontNumber >= 0 && !name.isEmpty())
    FFonts[FFontNumber] = TFontEntry{name, FontEntryCodePage()};
  FFontNumber = -1;
  FFontCharset = -1;
  FFontCodePage = 0;
}

void TRtfParser::FinishColorEntry()
{
  // In {\colortbl;\red255\green0\blue0;} the first semicolon stores an empty entry 0 and the
  // second stores red as entry 1.
  if (FColorHasParts)
    FColors.emplace_back(QColor(FColorParts[0], FColorParts[1], FColorParts[2]));
  else
    FColors.emplace_back(std::nullopt);
  FColorParts = {0, 0, 0};
  FColorHasParts = false;
}

void TRtfParser::FinishPicture()
{
  // Cleared before the early return, so that an empty picture does not block the ones after it.
  FPictureDepth = 0;
  if (FPicture.Data.isEmpty())
    return;
  BeginContent();
  // The count runs through the whole parse, so each picture has a name of its own and the image
  // format finds its resource.
  const QString name = QStringLiteral("rtfpict:%1").arg(++FPictureCount);
  FDocument.addResource(QTextDocument::ImageResource, QUrl(name), FPicture.Image(FPixelBudget));
  QTextImageFormat format;
  format.setName(name);
  const QSizeF size = FPicture.DisplaySize();
  format.setWidth(size.width());
  format.setHeight(size.height());
  FPicture.Store(format);
  FCursor.insertImage(format);
  FPicture = TRtfPicture();
}

void TRtfParser::BeginContent()
{
  // Carries out the break the previous paragraph left waiting. Text and pictures both pass here
  // before they are inserted.
  if (FBreakPending)
    FCursor.insertBlock();
  FBreakPending = false;
  FHasContent = true;
}

// A paragraph takes the formatting in force at its \par; the last \par of a
// document closes its last paragraph and opens none.
void TRtfParser::FinishParagraph()
{
  FlushText();
  // Comes before the format is set, so an empty paragraph gets a block: a\par\par b gives a, an
  // empty block and b.
  BeginContent();
  FCursor.setBlockFormat(BlockFormat());
  FBreakPending = true;
}

void TRtfParser::FlushText()
{
  if (FText.IsEmpty())
    return;
  const QString text = FText.Take();
  if (text.isEmpty())
    return;
  BeginContent();
  FCursor.insertText(text, CharFormat());
}

int TRtfParser::TextCodePage() const
{
  // Fonts that are unknown or name no code page fall back to the page of the document.
  const auto font = FFonts.find(FGroups.back().Char.Font);
  if (font != FFonts.end() && font->second.CodePage > 0)
    return font->second.CodePage;
  return FDocumentCodePage;
}

int TRtfParser::FontEntryCodePage() const
{
  // An explicit \cpg wins over \fcharset, and the document's page serves when neither names one.
  if (FFontCodePage > 0)
    return FFontCodePage;
  const int codePage = CodePageOfCharset(FFontCharset);
  return codePage > 0 ? codePage : FDocumentCodePage;
}

QTextCharFormat TRtfParser::CharFormat() const
{
  const TCharState& state = FGroups.back().Char;
  QTextCharFormat format;
  const auto font = FFonts.find(state.Font);
  if (font != FFonts.end())
    format.setFontFamilies(QStringList{font->second.Name});
  if (state.HalfPoints > 0)
    format.setFontPointSize(state.HalfPoints / 2.0);
  if (state.Bold >= 0)
    format.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
  if (state.Italic >= 0)
    format.setFontItalic(state.Italic != 0);
  if (state.Strike >= 0)
    format.setFontStrikeOut(state.Strike != 0);
  if (state.Underline >= 0) {
    // The style is what Qt draws; the RTF word goes along as a property because several kinds may
    // share one style.
    const TRtfUnderlineKind& kind = RtfUnderlineKinds[state.Underline];
    format.setUnderlineStyle(kind.Style);
    format.setProperty(RtfUnderlineKindProperty, QString::fromLatin1(kind.Word.data(), kind.Word.size()));
  }
  if (state.Vertical >= 0)
    format.setVerticalAlignment(static_cast<QTextCharFormat::VerticalAlignment>(state.Vertical));
  // Index 0 and entries without components are the automatic colour: no property at all.
  if (state.Fore >= 0 && state.Fore < static_cast<int>(FColors.size()) && FColors[state.Fore])
    format.setForeground(*FColors[state.Fore]);
  // Index 0 means no background here, even when entry 0 has components.
  if (state.Back > 0 && state.Back < static_cast<int>(FColors.size()) && FColors[state.Back])
    format.setBackground(*FColors[state.Back]);
  return format;
}

QTextBlockFormat TRtfParser::BlockFormat() const
{
  const TParaState& state = FGroups.empty() ? TParaState() : FGroups.back().Para;
  QTextBlockFormat format;
  if (state.Alignment >= 0)
    format.setAlignment(Qt::Alignment(state.Alignment));
  if (state.LeftIndent != 0)
    format.setLeftMargin(state.LeftIndent / TwipsPerPixel);
  if (state.RightIndent != 0)
    format.setRightMargin(state.RightIndent / TwipsPerPixel);
  if (state.FirstIndent != 0)
    format.setTextIndent(state.FirstIndent / TwipsPerPixel);
  if (state.SpaceBefore != 0)
    format.setTopMargin(state.SpaceBefore / TwipsPerPixel);
  if (state.SpaceAfter != 0)
    format.setBottomMargin(state.SpaceAfter / TwipsPerPixel);
  if (state.LineSpacing != 0) {
    // As a multiple, 240 is single spacing: \sl360\slmult1 gives 150 percent. Otherwise the length
    // counts in pixels: \sl300 is at least 20, \sl-300 exactly 20.
    if (state.LineMultiple)
      format.setLineHeight(std::abs(state.LineSpacing) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (state.LineSpacing > 0)
      format.setLineHeight(state.LineSpacing / TwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else
      format.setLineHeight(-state.LineSpacing / TwipsPerPixel, QTextBlockFormat::FixedHeight);
  }
  if (!state.Tabs.isEmpty())
    format.setTabPositions(state.Tabs);
  return format;
}

void ReadInto(QStringView Rtf, QTextDocument& Document, bool HighUnitsAreBytes)
{
  const bool undo = Document.isUndoRedoEnabled();
  // Turning undo off discards the old history and keeps the loading out of it, so undo cannot
  // bring back the previous content.
  Document.setUndoRedoEnabled(false);
  // Must precede the parser, whose cursor starts in the emptied document.
  Document.clear();
  TRtfParser(Document, HighUnitsAreBytes).Parse(Rtf);
  Document.setUndoRedoEnabled(undo);
}

} // namespace

bool IsRtfText(QStringView Text)
{
  // Looks at the very first characters only; leading blanks or other letter case make it false.
  return Text.startsWith(u"{\\rtf");
}

void ReadRtf(const QByteArray& Rtf, QTextDocument& Document)
{
  // Latin-1 maps each byte to the unit of equal value, and the flag tells the parser to decode
  // units from 0x80 up by code page.
  ReadInto(QString::fromLatin1(Rtf), Document, true);
}

void ReadRtf(QStringView Rtf, QTextDocument& Document)
{
  // Here the units are characters already, so those from 0x80 up are taken as they stand; \' bytes
  // still go through the code page.
  ReadInto(Rtf, Document, false);
}
