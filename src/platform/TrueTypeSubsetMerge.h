#pragma once

#include <QByteArray>
#include <QHash>

#include <map>
#include <string>
#include <vector>

// A TrueType font program as a PDF writer embeds a subset of a font: its
// tables by tag, its glyphs numbered from 0 in the order the writer took them.
class TTrueTypeSubset {
public:
  // Raises std::runtime_error when Program is no TrueType font with glyph outlines.
  explicit TTrueTypeSubset(const QByteArray& Program);

  int GlyphCount() const { return static_cast<int>(FGlyphStarts.size()) - 1; }
  // The outline of glyph Glyph as the glyf table holds it; empty for a blank glyph.
  QByteArray Outline(int Glyph) const;
  quint16 Advance(int Glyph) const;
  qint16 LeftSideBearing(int Glyph) const;
  const QByteArray& Table(const std::string& Tag) const;
  bool HasTable(const std::string& Tag) const { return FTables.count(Tag) != 0; }

private:
  std::map<std::string, QByteArray> FTables;
  std::vector<quint32> FGlyphStarts;
  int FLongMetrics = 0;
};

// Several subsets of one font made into one font program that holds each of
// their glyphs once: glyphs with the same outline, metrics and meaning become
// one, and a composite glyph's parts are numbered anew with it. What the
// merged font takes of a subset is copied, so that each subset may go once
// its glyphs are added.
class TTrueTypeSubsetMerge {
public:
  // Takes in a subset whose glyphs are to be added: the first one's tables,
  // and every one's bounds and limits. Once for each subset.
  void Include(const TTrueTypeSubset& Font);
  // The glyph's number in the merged font; Meaning tells glyphs of the same
  // outline apart (the text they stand for). Font was included.
  int Add(const TTrueTypeSubset& Font, int Glyph, const QByteArray& Meaning);
  int GlyphCount() const { return static_cast<int>(FGlyphs.size()); }
  // The merged font, with the tables of the first subset added and the
  // outline and metric tables made for the merged glyphs.
  QByteArray Program() const;

private:
  struct TGlyph {
    QByteArray Outline;
    quint16 Advance;
    qint16 LeftSideBearing;
  };

  std::vector<TGlyph> FGlyphs;
  QHash<QByteArray, int> FNumbers;
  // The first subset's tables, the bounds and limits those of every subset.
  std::map<std::string, QByteArray> FTables;
};
