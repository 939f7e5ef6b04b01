#pragma once

#include <string_view>

// What a control word the RTF reader knows does.
enum class TRtfKeyword {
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

// A known control word; Character is the character a symbol word stands for.
struct TRtfKeywordEntry {
  TRtfKeyword Keyword;
  char16_t Character = 0;
};

// The entry of Word, or null for a control word the reader ignores.
const TRtfKeywordEntry* FindRtfKeyword(std::string_view Word);
