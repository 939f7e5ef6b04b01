#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>

// Text a record gives as glyph indexes rather than characters, as word
// processors and printer drivers write it. An index names a glyph of the
// font the writer had, so it is drawn by index only from that font or from
// the stand-in installed for it; from any other font the same index is some
// other letter, and each glyph shows as the font's missing-glyph box instead,
// so the picture says where its text was without printing wrong words.
class TEmfGlyphs {
public:
  // Units holds the record's 16-bit indexes; Font is the one asked for with
  // the face the writer named.
  TEmfGlyphs(const QFont& Font, QByteArrayView Units);

  // No font could be had, or the record holds no glyph: nothing to draw.
  bool IsEmpty() const { return !FRawFont.isValid() || FIndexes.isEmpty(); }
  qsizetype Count() const { return FIndexes.size(); }
  // Only the first Count glyphs are drawn.
  void KeepFirst(qsizetype Count) { FIndexes.resize(qBound(qsizetype(0), Count, FIndexes.size())); }
  // Each glyph's own advance in pixels, for records that give none.
  QList<double> Advances() const;
  // The glyphs on the baseline through Origin, each at its offset along it.
  QGlyphRun Run(QPointF Origin, const QList<double>& Offsets) const;
  // The font's underline and strike-out over Width pixels of that baseline.
  // A glyph run's own decorations land in the wrong place once the painter
  // is moved, so they are drawn as shapes of their own.
  QPainterPath Lines(QPointF Origin, double Width) const;
  // Glyphs and lines as one outline, for text that goes into a path.
  QPainterPath Outline(QPointF Origin, const QList<double>& Offsets, double Width) const;

private:
  QFont FFont;
  QRawFont FRawFont;
  QList<quint32> FIndexes;
};
