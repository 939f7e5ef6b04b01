#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QPDF;
class QPDFObjectHandle;
class TTrueTypeSubset;

// The most glyphs a TrueType font program holds: it counts them in 16 bits.
constexpr int MostFontGlyphs = 0xFFFF;

// An object of one of the files a join reads.
struct TPdfObjectPlace {
  QString File;
  int Object = 0;
  bool operator<(const TPdfObjectPlace& Other) const
  {
    return File != Other.File ? File < Other.File : Object < Other.Object;
  }
};

// What a joined file writes for an object instead of what its file holds:
// dictionary entries replaced (an empty value drops the entry) and, for a
// stream, data already encoded as the entries say.
struct TPdfObjectReplacement {
  std::map<std::string, QByteArray> Keys;
  std::optional<QByteArray> StreamData;
};

// The fonts embedded by the files of one join, each font once. A PDF writer
// embeds in each file only the glyphs that file shows, numbered in the order
// it showed them; the copies of one font in several files become the first
// file's copy holding every glyph of all of them, and the text of every file
// shows the glyphs by their numbers there. Fonts of another kind than an
// embedded TrueType subset stay as each file has them, and so do the copies
// of a font whose merged program would hold more than MostGlyphs glyphs.
class TPdfFontMerge {
public:
  using TOpen = std::function<void(const QString& File, QPDF& Pdf)>;
  // Reads the fonts of the pages of every file, opened by Open; raises
  // std::runtime_error when a font's text or glyphs do not read.
  TPdfFontMerge(const std::vector<QString>& Files, const TOpen& Open, int MostGlyphs = MostFontGlyphs);

  // The font written for font Font of File: the first copy of a merged font, else itself.
  TPdfObjectPlace StandIn(const QString& File, int Font) const;
  // Whether font Font of File is the first copy of a merged font.
  bool StandsIn(const QString& File, int Font) const;
  // Whether an object of File is part of a later copy of a merged font.
  bool LeftOut(const QString& File, int Object) const;
  const TPdfObjectReplacement* Replacement(const QString& File, int Object) const;
  // The glyph numbers text in font Font of File shows in the merged font,
  // by its own numbers; none when they stay the same.
  const std::vector<quint16>* GlyphNumbers(const QString& File, int Font) const;

private:
  struct TCopy;
  struct TGroup;
  void Read(const QString& File, QPDFObjectHandle Font, std::map<QByteArray, TGroup>& Groups);
  // Adds a copy's glyphs to its group's merged font and notes their numbers
  // there; false when that font would hold more than FMostGlyphs glyphs, its
  // merging then given up.
  bool AddGlyphs(TGroup& Group, const TTrueTypeSubset& Glyphs, const std::vector<QByteArray>& Meanings,
                 const std::vector<QByteArray>& Widths, std::vector<quint16>& Numbers) const;
  // The group's later copies give way to its first, which holds the merged font.
  void Merge(TGroup& Group);

  int FMostGlyphs;
  std::set<TPdfObjectPlace> FFirstCopies;
  std::set<TPdfObjectPlace> FLeftOut;
  std::map<TPdfObjectPlace, TPdfObjectPlace> FStandIns;
  std::map<TPdfObjectPlace, TPdfObjectReplacement> FReplacements;
  std::map<TPdfObjectPlace, std::vector<quint16>> FGlyphNumbers;
};

// A content stream's data, decoded, with the glyphs its text shows in the
// fonts named (by their resource names) numbered anew.
QByteArray RenumberedContent(QPDFObjectHandle Stream, const std::map<std::string, const std::vector<quint16>*>& Fonts);

// Data as a stream of /FlateDecode holds it.
QByteArray FlateEncoded(const QByteArray& Data);
