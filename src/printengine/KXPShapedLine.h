#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

// How a line of text is laid out wherever it is measured or drawn, wrapped
// as Mode says: as a painter does unless told otherwise, the text's first
// letters tell its direction, and trailing spaces count.
QTextOption LineLayoutOption(QTextOption::WrapMode Mode);

// A shaped line's glyphs in one font as plain values: what the thread that
// laid a line out hands the thread that draws it, which draws them in its
// own copy of the font instead of shaping the line again.
struct TKXPLineGlyphs {
  QList<quint32> Indexes;
  QList<QPointF> Positions; // from the start of the baseline
  double Advance = 0;
  QRectF Ink; // as the shaped line's InkBounds
};

// A font at one pixel size as the text metrics of that size hold it, with
// whether it is a font file asked once: the font's tables are read for that,
// which costs more than comparing a line's glyphs with it.
struct TKXPRawFace {
  explicit TKXPRawFace(QRawFont Font);

  QRawFont Font;
  // Glyphs of a script no installed font covers come from Qt's stand-in
  // engine, which draws boxes and has no family or font file to compare with.
  bool IsFile;
};

// One line of text shaped once in one font at one device resolution: its
// advance, the box its ink covers and its drawing all come from the same
// glyphs, so a line that is measured, checked against its box and drawn is
// shaped a single time.
class TKXPShapedLine {
public:
  TKXPShapedLine(const QString& Text, const QFont& Font, const QPaintDevice* Device);
  TKXPShapedLine(const TKXPShapedLine&) = delete;
  TKXPShapedLine& operator=(const TKXPShapedLine&) = delete;

  // Whether the glyphs of Text in Font draw exactly as a painter's own text
  // output draws the text: underlines and strike-outs are placed otherwise
  // there, and control characters break or tab a laid-out line.
  static bool DrawsAsPainterText(const QString& Text, const QFont& Font);

  // How far the pen moves over the whole line, trailing spaces included.
  double Advance() const { return FAdvance; }
  // The box the glyphs ink, with the origin at the start of the baseline;
  // it always reaches the origin, as the font's own tight box does.
  QRectF InkBounds() const;
  // Draws the line in the painter's pen with its baseline starting at Baseline.
  void Draw(QPainter& Painter, QPointF Baseline) const;

  // The advance the same text has in Font, the font that shaped this line
  // (ShapedIn) at another pixel size, give or take Tolerance pixels: glyph advances come
  // from the font's design units, scaled to the pixel size and rounded to
  // 1/64 of a pixel, kerning included. None when some glyphs come from
  // another font, which may not scale alike.
  struct TScaledAdvance {
    double Advance;
    double Tolerance;
  };
  std::optional<TScaledAdvance> AdvanceIn(const TKXPRawFace& ShapedIn, const TKXPRawFace& Font) const;

  // The glyphs when all of them come from Font, the font this line was
  // shaped in, left to right: none when letters came from a stand-in font
  // or runs of either direction, which the line draws itself.
  const TKXPLineGlyphs* GlyphsIn(const TKXPRawFace& Font) const;

private:
  // The glyphs as laid out, asked for once: each asking takes the font
  // database's lock.
  const QList<QGlyphRun>& GlyphRuns() const;

  QTextLayout FLayout;
  double FAdvance = 0;
  mutable std::optional<QList<QGlyphRun>> FGlyphRuns;
  mutable std::optional<QRectF> FInk;
  mutable std::optional<std::optional<TKXPLineGlyphs>> FGlyphs;
};

// A paragraph shaped once in one font at one device resolution, when a line
// of it first asks: the pen's place at each of its character boundaries, from
// which where a line starting at any boundary ends is told without shaping
// that line. Only a paragraph whose glyphs follow its characters one to one,
// left to right and in one font, gives places; ligatures, marks drawn with
// their letter, right-to-left runs and stand-in fonts give none.
class TKXPParagraphPlaces {
public:
  // Text must outlive the paragraph.
  TKXPParagraphPlaces(QStringView Text, const QFont& Font, const QPaintDevice* Device);

  qsizetype Size() const { return FText.size(); }
  // How many characters from Start fit within MaxWidth as the paragraph's
  // shaping places them, a pair of surrogates never split; none without places.
  std::optional<qsizetype> FrontThatFits(qsizetype Start, int MaxWidth);

private:
  void Shape();

  QStringView FText;
  QFont FFont;
  const QPaintDevice* FDevice;
  bool FShaped = false;
  // By UTF-16 index, the end included; the second half of a surrogate pair
  // holds the place of its first.
  std::vector<double> FPlaces;
};

// The lines last shaped in one font at one resolution, by their text. A
// sheet's lines are measured as its labels are recorded and drawn once the
// sheet is done, so the store keeps what the last few hundred lines of an
// ordinary sheet take: a full store becomes the older one, whose lines move
// back as they are asked for, and the one older still is dropped. The store
// is full by the memory its lines take, so a few long texts cannot make it
// hold megabytes.
class TKXPShapedLines {
public:
  const TKXPShapedLine& Line(const QString& Text, const QFont& Font, const QPaintDevice* Device);

private:
  // About what a shaped line keeps for each character: its glyphs,
  // advances, offsets and attributes, the text, and the line's own size.
  static qsizetype BytesOf(const QString& Text);
  static constexpr qsizetype KeptBytes = 512 * 1024;

  QHash<QString, std::shared_ptr<const TKXPShapedLine>> FLines;
  QHash<QString, std::shared_ptr<const TKXPShapedLine>> FOlder;
  qsizetype FBytes = 0;
};
