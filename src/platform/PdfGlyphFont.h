#pragma once

#include <QByteArray>
#include <QString>

#include <compare>
#include <functional>
#include <set>

// One face of a font file: its path and its index in a collection (0 for a lone font).
struct TPdfGlyphFace {
  QString File;
  int Index = 0;
  // Spelled out: QString has no three-way comparison a defaulted one could use.
  std::strong_ordering operator<=>(const TPdfGlyphFace& Other) const
  {
    if (const int Files = File.compare(Other.File); Files != 0)
      return Files <=> 0;
    return Index <=> Other.Index;
  }
  bool operator==(const TPdfGlyphFace&) const = default;
};

// Whether WritePdfGlyphFont can write Face: a face with glyf outlines, or with CFF outlines that
// draw each glyph by its own number (not CID-keyed, or CIDs equal to glyph numbers), whose OS/2
// fsType allows embedding (not restricted, not bitmap-only). Read once per state of the face's
// file and kept for the process; safe to call from several threads at once.
bool CanWritePdfGlyphFont(const TPdfGlyphFace& Face);

// Writes one font of a PDF document whose text draws Face's glyphs by their own numbers
// (two-byte codes, Identity-H): objects First .. First + 5, in this order:
//   First+0 the Type0 font,
//   First+1 its CIDFontType2 (CIDFontType0 for CFF outlines), codes being glyph numbers, with the
//           width of every glyph in Glyphs,
//   First+2 its descriptor,
//   First+3 the program: Face cut down to Glyphs (and the glyphs composites are made of) keeping
//           every glyph's number, without layout tables and cmap (CFF outlines as OpenType),
//   First+4 the text map: each glyph named by the lowest character the face maps to it that is
//           not a control character; glyphs no character maps to are left out,
//   First+5 the glyph set: glyph 0 and those of Glyphs.
// Put gets each whole object "n 0 obj\n...\nendobj"; the same input gives the same bytes.
// Returns false (writing nothing) when the face cannot be read or cut down, or Glyphs names a
// glyph the face does not have.
bool WritePdfGlyphFont(const TPdfGlyphFace& Face, const QByteArray& PostScriptName, const std::set<int>& Glyphs,
                       int First, const std::function<void(int Number, const QByteArray& Object)>& Put);
