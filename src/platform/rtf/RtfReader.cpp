/*
 * Builds a QTextDocument from RTF in one pass over the tokenizer's tokens. A stack of group states
 * holds the destination and the character and paragraph formatting: an opening brace copies the
 * top state, a closing one drops it, and so the outer formatting returns. Text gathers in a buffer
 * and is inserted with the top group's formatting, so it must be flushed before that formatting
 * changes or its group is popped. Font and colour tables are filled on the way and looked up when
 * text is inserted, while pictures become image resources that share one pixel budget.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/LegacyCodePage.h"
#include "platform/rtf/RtfCodePages.h"
#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfTokenizer.h"
#include "platform/rtf/RtfUnderlineKinds.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace {

// Deeper groups than this are read for their braces only: no file nests so
// deep in earnest, and the stack of group states stays small.
constexpr size_t MaxGroupDepth = 256;
// Rich-edit controls keep at most 32 tab stops per paragraph.
constexpr qsizetype MaxTabStops = 32;
// Lengths beyond 22 inches are taken as 22 inches.
constexpr int MaxTwips = 31680;
constexpr int MaxHalfPoints = 3276;
constexpr int MaxUnicodeSkip = 16;
// All pictures of one text together decode to at most this many pixels (64 MB);
// a small file cannot claim more memory than that through compressed images.
constexpr qint64 MaxDecodedPixels = 16 * 1024 * 1024;
constexpr qreal TwipsPerPixel = 15;

// Object drops its own characters as Skip does, but a result group inside it turns back to Text;
// inside Skip a result group stays skipped.
enum class TDestination { Text, Skip, FontTable, ColorTable, Picture, Object };

int Clamp(int Value, int Low, int High)
{
  return std::clamp(Value, Low, High);
}

// A bare word or a nonzero parameter switches on, only an explicit zero switches off: \b and \b1
// give 1, \b0 gives 0.
int ToggleValue(const TRtfToken& Token)
{
  return Token.HasParameter && Token.Parameter == 0 ? 0 : 1;
}

// A value of -1, or 0 for HalfPoints, means not stated: CharFormat then sets no property, which
// differs from an explicit \b0 that sets normal weight. Underline is an index into
// RtfUnderlineKinds; Fore and Back are indexes into the colour table.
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

// Lengths are in twips and become pixels only in BlockFormat, where zero means that no property is
// set. NextTabType holds the kind announced for the next \tx.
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

// Good for one Parse only: tables, counters and the pixel budget are not reset, so ReadInto makes
// a new parser for each document.
class TRtfParser {
public:
  TRtfParser(QTextDocument& Document, bool HighUnitsAreBytes)
      : FDocument(Document), FCursor(&Document), FHighUnitsAreBytes(HighUnitsAreBytes)
  {
  }

  void Parse(QStringView Input);

private:
  TGroupState& Top() { return FGroups.back(); }
  // False before the first brace and inside groups beyond the depth limit. Handlers call Top()
  // unchecked and rely on this test in Parse.
  bool Reading() const { return !FGroups.empty() && FPhantomDepth == 0; }
  void OpenGroup();
  void CloseGroup();
  void HandleToken(const TRtfToken& Token);
  void HandleWord(const TRtfToken& Token);
  void HandleSymbol(char16_t Symbol);
  void HandleByte(unsigned char Byte);
  void HandleChar(char16_t Char);
  void HandleUnicodeChar(QChar Char);
  bool HandleDestination(const TRtfKeywordEntry& Entry, const TRtfToken& Token);
  bool HandleTableWord(TRtfKeyword Keyword, const TRtfToken& Token);
  bool HandlePictureWord(TRtfKeyword Keyword, const TRtfToken& Token);
  void HandleCharWord(TRtfKeyword Keyword, const TRtfToken& Token);
  void HandleParaWord(TRtfKeyword Keyword, const TRtfToken& Token);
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
  // Number of open groups that have no entry in FGroups because the stack was full; closing braces
  // use these up before anything is popped.
  size_t FPhantomDepth = 0;
  bool FStarPending = false;
  int FSkipCount = 0;
  int FDocumentCodePage = LegacyCodePage();
  int FDefaultFont = -1;
  std::map<int, TFontEntry> FFonts;
  // An empty entry is the automatic colour; it is kept so that the indexes of later colours stay
  // right.
  std::vector<std::optional<QColor>> FColors;
  TCodePageText FText;
  // Set by a paragraph end whose following block is not yet inserted; BeginContent inserts it once
  // more content comes.
  bool FBreakPending = false;
  bool FHasContent = false;

  // The font table entry being read; FinishFontEntry stores it and returns the number, charset and
  // code page to these values.
  int FFontNumber = -1;
  int FFontCharset = -1;
  int FFontCodePage = 0;
  TCodePageText FFontName;

  std::array<int, 3> FColorParts = {0, 0, 0};
  bool FColorHasParts = false;

  TRtfPicture FPicture;
  // Size of FGroups when \pict was met, or 0 when no picture is being read. It tells the picture's
  // own group from nested ones, which inherit the Picture destination.
  size_t FPictureDepth = 0;
  // First digit of an unfinished hex pair, or -1.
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
      // The brace that closes the outermost group ends the reading; whatever follows it is
      // ignored.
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
    // With a phantom depth left, CloseGroup would only count down and pop nothing.
    FPhantomDepth = 0;
    CloseGroup();
  }
  FlushText();
  // insertBlock gives a new block the format of the one before, so a last paragraph without its
  // own \par is set here. All groups are closed by now, and BlockFormat answers the defaults.
  if (!FBreakPending && FHasContent)
    FCursor.setBlockFormat(BlockFormat());
}

void TRtfParser::OpenGroup()
{
  FSkipCount = 0;
  FStarPending = false;
  // Once one group is beyond the limit, every group inside it must be counted too, or the closing
  // braces would pop the wrong states.
  if (FGroups.size() >= MaxGroupDepth || FPhantomDepth > 0) {
    ++FPhantomDepth;
    return;
  }
  FlushText();
  // The outermost group starts from the defaults. Copying an element of the vector into itself is
  // allowed by the standard even when the push reallocates.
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
  // Must come before the pop, because CharFormat reads the top group.
  FlushText();
  const TDestination destination = Top().Destination;
  // Completes an entry that had no semicolon. After {\f0 Arial;} the entry is already stored and
  // this call finds nothing to add.
  if (destination == TDestination::FontTable)
    FinishFontEntry();
  // A group nested in the picture closes without finishing it; only the group that held \pict
  // does.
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
  // The \* mark is used up by the next control word, known or not.
  const bool starred = std::exchange(FStarPending, false);
  const TRtfKeywordEntry* found = FindRtfKeyword(Token.Word());
  if (!found) {
    // An unknown destination marked with \* is skipped whole.
    if (starred)
      Top().Destination = TDestination::Skip;
    return;
  }
  const TRtfKeywordEntry& entry = *found;
  // Destinations are tried first, so a known one is read even behind \*; any other known word with
  // the mark makes the group skipped.
  if (HandleDestination(entry, Token))
    return;
  if (starred) {
    Top().Destination = TDestination::Skip;
    return;
  }
  if (entry.Keyword == TRtfKeyword::Unicode) {
    const int code = Token.Parameter < 0 ? Token.Parameter + 65536 : Token.Parameter;
    const bool valid = Token.HasParameter && code >= 0 && code <= 0xFFFF;
    HandleUnicodeChar(valid ? QChar(code) : QChar(QChar::ReplacementCharacter));
    FSkipCount = Top().UnicodeSkip;
    return;
  }
  if (entry.Keyword == TRtfKeyword::UnicodeSkip) {
    Top().UnicodeSkip = Token.HasParameter ? Clamp(Token.Parameter, 0, MaxUnicodeSkip) : 1;
    return;
  }
  if (entry.Keyword == TRtfKeyword::Character) {
    HandleUnicodeChar(QChar(entry.Character));
    return;
  }
  // Character words have returned above, so they do not split a run. The words below may change
  // the formatting, and the text gathered so far must go in with the old one.
  FlushText();
  // A word claimed here goes no further; the two handlers after it each ignore keywords that are
  // not theirs.
  if (HandleTableWord(entry.Keyword, Token) || HandlePictureWord(entry.Keyword, Token))
    return;
  HandleCharWord(entry.Keyword, Token);
  HandleParaWord(entry.Keyword, Token);
}

bool TRtfParser::HandleDestination(const TRtfKeywordEntry& Entry, const TRtfToken& Token)
{
  TGroupState& group = Top();
  switch (Entry.Keyword) {
  case TRtfKeyword::FontTable:
    group.Destination = TDestination::FontTable;
    return true;
  case TRtfKeyword::ColorTable:
    group.Destination = TDestination::ColorTable;
    FColors.clear();
    return true;
  case TRtfKeyword::Picture:
    // A picture is read only where text is, and one at a time. One placed directly in an object is
    // dropped, while one in the object's result is read, as its destination is Text again.
    if (group.Destination != TDestination::Text || FPictureDepth != 0) {
      group.Destination = TDestination::Skip;
      return true;
    }
    group.Destination = TDestination::Picture;
    FPicture = TRtfPicture();
    FPictureDepth = FGroups.size();
    FHexHigh = -1;
    return true;
  case TRtfKeyword::Object:
    if (group.Destination == TDestination::Text)
      group.Destination = TDestination::Object;
    return true;
  case TRtfKeyword::Result:
  case TRtfKeyword::ReadDestination:
    // Elsewhere the word changes nothing but still counts as handled, so a result inside a skipped
    // group stays hidden.
    if (group.Destination == TDestination::Object || group.Destination == TDestination::Text)
      group.Destination = TDestination::Text;
    return true;
  case TRtfKeyword::SkipDestination:
    group.Destination = TDestination::Skip;
    return true;
  default:
    return false;
  }
}

bool TRtfParser::HandleTableWord(TRtfKeyword Keyword, const TRtfToken& Token)
{
  const int value = Token.Parameter;
  switch (Keyword) {
  case TRtfKeyword::AnsiCodePage:
    // A code page this system cannot decode leaves the legacy one in force.
    if (IsSupportedCodePage(value))
      FDocumentCodePage = value;
    return true;
  case TRtfKeyword::DefaultFont:
    FDefaultFont = value;
    // Text that comes before any \f uses the default font too, and nested groups inherit it by the
    // copy.
    Top().Char.Font = value;
    return true;
  case TRtfKeyword::Charset:
    FFontCharset = value;
    return true;
  case TRtfKeyword::FontCodePage:
    // Zero makes FontEntryCodePage fall back to the charset.
    FFontCodePage = IsSupportedCodePage(value) ? value : 0;
    return true;
  case TRtfKeyword::Red:
  case TRtfKeyword::Green:
  case TRtfKeyword::Blue:
    // Needs Red, Green and Blue to be consecutive enumerators in this order, as their distance
    // from Red is the array index.
    FColorParts[static_cast<int>(Keyword) - static_cast<int>(TRtfKeyword::Red)] = Clamp(value, 0, 255);
    FColorHasParts = true;
    return true;
  case TRtfKeyword::Font:
    // In the font table \f starts an entry; elsewhere it selects a font, and false passes it on to
    // HandleCharWord.
    if (Top().Destination != TDestination::FontTable)
      return false;
    // Stores the entry before this one if its semicolon was missing.
    FinishFontEntry();
    FFontNumber = value;
    return true;
  default:
    return false;
  }
}

bool TRtfParser::HandlePictureWord(TRtfKeyword Keyword, const TRtfToken& Token)
{
  if (Top().Destination != TDestination::Picture)
    return false;
  const int value = Token.Parameter;
  switch (Keyword) {
  case TRtfKeyword::PictureKind:
    // The control word itself is the kind; TRtfPicture compares it by name to choose the decoder.
    FPicture.Kind = QByteArray(Token.Word().data(), Token.WordLength);
    FPicture.KindParameter = Token.HasParameter ? value : -1;
    break;
  case TRtfKeyword::PictureWidth:
    FPicture.Width = value;
    break;
  case TRtfKeyword::PictureHeight:
    FPicture.Height = value;
    break;
  case TRtfKeyword::PictureGoalWidth:
    FPicture.GoalWidth = value;
    break;
  case TRtfKeyword::PictureGoalHeight:
    FPicture.GoalHeight = value;
    break;
  case TRtfKeyword::PictureScaleX:
    FPicture.ScaleX = value;
    break;
  case TRtfKeyword::PictureScaleY:
    FPicture.ScaleY = value;
    break;
  case TRtfKeyword::BitsPerPixel:
    FPicture.BitsPerPixel = value;
    break;
  case TRtfKeyword::WidthBytes:
    FPicture.WidthBytes = value;
    break;
  default:
    break;
  }
  // Unknown words in a picture also count as handled, which keeps them from changing text or
  // paragraph state.
  return true;
}

void TRtfParser::HandleCharWord(TRtfKeyword Keyword, const TRtfToken& Token)
{
  TCharState& state = Top().Char;
  const int value = Token.Parameter;
  switch (Keyword) {
  case TRtfKeyword::Plain:
    // Clears Hidden as well, and the font goes back to the document's default instead of to none.
    state = TCharState();
    state.Font = FDefaultFont;
    break;
  case TRtfKeyword::Bold:
    state.Bold = ToggleValue(Token);
    break;
  case TRtfKeyword::Italic:
    state.Italic = ToggleValue(Token);
    break;
  case TRtfKeyword::Strike:
    state.Strike = ToggleValue(Token);
    break;
  case TRtfKeyword::Hidden:
    state.Hidden = ToggleValue(Token) != 0;
    break;
  case TRtfKeyword::Underline: {
    // Every word mapped to this keyword needs an entry in RtfUnderlineKinds, since CharFormat uses
    // the index directly. A zero parameter gives index 0 whatever the word.
    const auto kind = std::find_if(RtfUnderlineKinds.begin(), RtfUnderlineKinds.end(),
                                   [&](const TRtfUnderlineKind& k) { return k.Word == Token.Word(); });
    state.Underline = ToggleValue(Token) ? static_cast<int>(kind - RtfUnderlineKinds.begin()) : 0;
    break;
  }
  case TRtfKeyword::Super:
    state.Vertical = QTextCharFormat::AlignSuperScript;
    break;
  case TRtfKeyword::Sub:
    state.Vertical = QTextCharFormat::AlignSubScript;
    break;
  case TRtfKeyword::NoSuperSub:
    state.Vertical = QTextCharFormat::AlignNormal;
    break;
  case TRtfKeyword::Font:
    state.Font = value;
    break;
  case TRtfKeyword::FontSize:
    // \fs24 is 24 half-points, or 12 points; zero or less leaves the size unstated.
    state.HalfPoints = value > 0 ? std::min(value, MaxHalfPoints) : 0;
    break;
  case TRtfKeyword::ForeColor:
    state.Fore = value;
    break;
  case TRtfKeyword::BackColor:
    state.Back = value;
    break;
  default:
    break;
  }
}

void TRtfParser::HandleParaWord(TRtfKeyword Keyword, const TRtfToken& Token)
{
  TParaState& state = Top().Para;
  // Clamped for all length words at once; words without a length do not use it.
  const int twips = Clamp(Token.Parameter, -MaxTwips, MaxTwips);
  switch (Keyword) {
  case TRtfKeyword::Par:
    if (Top().Destination == TDestination::Text)
      FinishParagraph();
    break;
  case TRtfKeyword::Line:
    AddTextChar(QChar::LineSeparator);
    break;
  // Table cells are flattened into text separated by tabs.
  case TRtfKeyword::Tab:
  case TRtfKeyword::Cell:
    AddTextChar(u'\t');
    break;
  case TRtfKeyword::Pard:
    state = TParaState();
    break;
  case TRtfKeyword::AlignLeft:
    state.Alignment = Qt::AlignLeft;
    break;
  case TRtfKeyword::AlignCenter:
    state.Alignment = Qt::AlignHCenter;
    break;
  case TRtfKeyword::AlignRight:
    state.Alignment = Qt::AlignRight;
    break;
  case TRtfKeyword::AlignJustify:
    state.Alignment = Qt::AlignJustify;
    break;
  case TRtfKeyword::LeftIndent:
    state.LeftIndent = twips;
    break;
  case TRtfKeyword::RightIndent:
    state.RightIndent = twips;
    break;
  case TRtfKeyword::FirstIndent:
    state.FirstIndent = twips;
    break;
  case TRtfKeyword::SpaceBefore:
    state.SpaceBefore = std::max(twips, 0);
    break;
  case TRtfKeyword::SpaceAfter:
    state.SpaceAfter = std::max(twips, 0);
    break;
  case TRtfKeyword::LineSpacing:
    // The sign is kept: BlockFormat reads a negative value as an exact height.
    state.LineSpacing = twips;
    break;
  case TRtfKeyword::LineMultiple:
    state.LineMultiple = ToggleValue(Token) != 0;
    break;
  case TRtfKeyword::TabRight:
    state.NextTabType = QTextOption::RightTab;
    break;
  case TRtfKeyword::TabCenter:
    state.NextTabType = QTextOption::CenterTab;
    break;
  case TRtfKeyword::TabDecimal:
    state.NextTabType = QTextOption::DelimiterTab;
    break;
  case TRtfKeyword::TabStop:
    // \tqr\tx1440 gives a right tab at 1440 / 15 = 96 pixels. Stops beyond the limit are dropped.
    if (state.Tabs.size() < MaxTabStops)
      state.Tabs.append(QTextOption::Tab(std::max(twips, 0) / TwipsPerPixel, state.NextTabType,
                                         state.NextTabType == QTextOption::DelimiterTab ? QChar('.') : QChar()));
    // A tab kind holds for a single stop, even one that was dropped.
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
  // Goes through HandleChar because these characters lie in the trail byte range and may be the
  // second half of a double-byte character.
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
  // A backslash before a line break is another way to write \par.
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
    // The code page is taken for each byte, as it depends on the font in force.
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
    // In byte input fromLatin1 made byte 0xE4 the unit 0xE4, so the cast gives the byte back for
    // decoding. A double-byte character may end in an ASCII byte, as in \'83A, so while one is
    // open such a character joins it. Of the control characters only the tab is kept.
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
    // The components arrive as control words through HandleTableWord; of the plain characters only
    // the semicolon counts.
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
  // Line breaks and blanks between digits are passed over without losing a held first digit.
  if (nibble < 0)
    return;
  if (FHexHigh < 0) {
    FHexHigh = nibble;
    return;
  }
  // The digits 4 and D give 4 * 16 + 13 = 77.
  FPicture.Data += static_cast<char>(FHexHigh * 16 + nibble);
  FHexHigh = -1;
}

void TRtfParser::FinishFontEntry()
{
  const QString name = FFontName.Take().trimmed();
  // Calls with no entry open store nothing, so the three callers need not check. A repeated font
  // number replaces the earlier entry, and the code page must be worked out before the resets
  // below.
  if (FFontNumber >= 0 && !name.isEmpty())
    FFonts[FFontNumber] = TFontEntry{name, FontEntryCodePage()};
  FFontNumber = -1;
  FFontCharset = -1;
  FFontCodePage = 0;
}

void TRtfParser::FinishColorEntry()
{
  // In {\colortbl;\red255;} the first semicolon adds an empty entry 0, and red becomes entry 1
  // with green and blue at 0.
  if (FColorHasParts)
    FColors.emplace_back(QColor(FColorParts[0], FColorParts[1], FColorParts[2]));
  else
    FColors.emplace_back(std::nullopt);
  FColorParts = {0, 0, 0};
  FColorHasParts = false;
}

void TRtfParser::FinishPicture()
{
  // Cleared before the early return, or an empty picture would cause all later ones to be skipped.
  FPictureDepth = 0;
  if (FPicture.Data.isEmpty())
    return;
  BeginContent();
  const QString name = QStringLiteral("rtfpict:%1").arg(++FPictureCount);
  // The resource URL must equal the format's name, which is how the layout finds the image; the
  // counter keeps names distinct within the document.
  FDocument.addResource(QTextDocument::ImageResource, QUrl(name), FPicture.Image(FPixelBudget));
  QTextImageFormat format;
  format.setName(name);
  const QSizeF size = FPicture.DisplaySize();
  format.setWidth(size.width());
  format.setHeight(size.height());
  // Keeps the original bytes and sizes with the image, also when only a placeholder is shown.
  FPicture.Store(format);
  FCursor.insertImage(format);
  FPicture = TRtfPicture();
}

void TRtfParser::BeginContent()
{
  // The break waits for content, so a\par b\par makes two paragraphs and not three.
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
  // Needed for an empty paragraph too: in a\par\par b the second \par opens the block that stays
  // empty.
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
  // A font's own code page goes before the document's; an unknown font, or one without a code
  // page, uses the document's.
  const auto font = FFonts.find(FGroups.back().Char.Font);
  if (font != FFonts.end() && font->second.CodePage > 0)
    return font->second.CodePage;
  return FDocumentCodePage;
}

int TRtfParser::FontEntryCodePage() const
{
  // The order is \cpg, then the charset, then the document's code page.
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
    const TRtfUnderlineKind& kind = RtfUnderlineKinds[state.Underline];
    format.setUnderlineStyle(kind.Style);
    // Stores the control word, since several kinds may share one Qt style.
    format.setProperty(RtfUnderlineKindProperty, QString::fromLatin1(kind.Word.data(), kind.Word.size()));
  }
  if (state.Vertical >= 0)
    format.setVerticalAlignment(static_cast<QTextCharFormat::VerticalAlignment>(state.Vertical));
  // Index 0 and entries without components are the automatic colour: no property at all.
  if (state.Fore >= 0 && state.Fore < static_cast<int>(FColors.size()) && FColors[state.Fore])
    format.setForeground(*FColors[state.Fore]);
  // Background 0 is not looked up at all, whereas text colour 0 is and counts if its entry has
  // components.
  if (state.Back > 0 && state.Back < static_cast<int>(FColors.size()) && FColors[state.Back])
    format.setBackground(*FColors[state.Back]);
  return format;
}

QTextBlockFormat TRtfParser::BlockFormat() const
{
  // Parse also calls this after the last group is closed, when there is no top state to read.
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
    // With \slmult1, 240 is single spacing, so \sl480 gives 480 * 100 / 240 = 200 percent.
    // Otherwise \sl300 means at least 20 pixels and \sl-300 exactly 20.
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
  // Undo is off while the document is filled, so that reading leaves no steps to undo; the
  // caller's setting is put back at the end.
  const bool undo = Document.isUndoRedoEnabled();
  Document.setUndoRedoEnabled(false);
  Document.clear();
  // One edit block: the document is laid out once at its end, not again for
  // every run inserted into a paragraph.
  QTextCursor editBlock(&Document);
  editBlock.beginEditBlock();
  TRtfParser(Document, HighUnitsAreBytes).Parse(Rtf);
  editBlock.endEditBlock();
  Document.setUndoRedoEnabled(undo);
}

} // namespace

bool IsRtfText(QStringView Text)
{
  // The match is exact and at the very start: a leading blank makes the text plain, while {\rtf1
  // passes.
  return Text.startsWith(u"{\\rtf");
}

void ReadRtf(const QByteArray& Rtf, QTextDocument& Document)
{
  // Latin-1 maps each byte to the unit of the same value, so no byte is lost before the parser
  // knows its code page.
  ReadInto(QString::fromLatin1(Rtf), Document, true);
}

void ReadRtf(QStringView Rtf, QTextDocument& Document)
{
  // The characters are Unicode already; only \'hh bytes, with any trail character they take, go
  // through a code page.
  ReadInto(Rtf, Document, false);
}
