#pragma once

#include <cstdint>

// Enumerations that the design objects, the attribute pickers and the print
// engine share. Their numbers are the ones stored in design files, so the
// order of every list is fixed.

enum TArrowStyle : uint8_t { asNone, asArrow, asSolidArrow, asSolidArrow2, asDiamond, asEllipse };

enum TLineDirection : uint8_t { ldLTRB, ldLBRT, ldRBLT, ldRTLB, ldNone };

enum TGradDirection : uint8_t { gdLeftToRight, gdRightToLeft, gdTopToBottom, gdBottomToTop };

enum TWordArtType : uint8_t { wtLine, wtArc };

enum TArcDirection : uint8_t { adCW, adCCW };

// The extra effect of a text: outlined glyphs or a shade.
enum TKXPFontStyle : uint8_t { kxpfsNone, kxpfsOutLine, kxpfsShade };

// Drawing attributes with the ordinals designs have always stored for them.
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// A set of font styles, one bit per style in the order of TFontStyle.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
  constexpr TFontStyles() = default;
  constexpr explicit TFontStyles(uint8_t Bits) : FBits(Bits) {}

  constexpr bool Contains(TFontStyle Style) const { return (FBits & Bit(Style)) != 0; }
  constexpr TFontStyles With(TFontStyle Style) const { return TFontStyles(FBits | Bit(Style)); }
  constexpr TFontStyles Without(TFontStyle Style) const { return TFontStyles(FBits & ~Bit(Style)); }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TFontStyles&) const = default;

private:
  static constexpr uint8_t Bit(TFontStyle Style) { return static_cast<uint8_t>(1u << Style); }
  uint8_t FBits = 0;
};
