#pragma once

#include "printengine/KXPShapedLine.h"
#include "printengine/KXPTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;

// Measures and draws text of one font at one resolution. Glyphs are laid out
// without hinting, so a text is as wide at 600 pixels per inch as at 96 scaled
// up: a line wrapped on the screen wraps the same way on paper. A line is
// shaped once for its width, its ink and its drawing on a device of this
// resolution.
class TKXPTextMetrics {
public:
  TKXPTextMetrics(const TKXPFont& Font, double Ppi);

  double Ppi() const { return FPpi; }
  const QFont& Font() const { return FFont; }

  int TextWidth(const QString& Text) const;
  // The height of a line of text (ascent plus descent), as "M" measures.
  int TextHeight() const;
  int Ascent() const;

  // How many characters from the front of Text fit within MaxWidth pixels:
  // the longest front part that, measured alone, is no wider. Only the front
  // of Text that can hold a line is shaped, so a long text costs no more per
  // line than a short one. Drawing, when given, is the same font at the
  // resolution Text is drawn at: a whole text that fits there by a clear
  // margin fits here as well, and is shaped there alone, once for its
  // measuring and its drawing.
  // Paragraph, when given, is the whole text Text is the end of, shaped here
  // at most once for all its lines: where a line ends is first told from it.
  int CharsThatFit(QStringView Text, int MaxWidth, const TKXPTextMetrics* Drawing = nullptr,
                   TKXPParagraphPlaces* Paragraph = nullptr) const;
  // Text as a paragraph shaped at this resolution, for CharsThatFit.
  TKXPParagraphPlaces Paragraph(QStringView Text) const;

  // Selects the font on Painter so that it has this resolution's pixel size
  // whatever the painter's device reports as its own resolution. A painter
  // that holds that font already keeps it, with the glyphs it has looked up.
  void Select(QPainter& Painter) const;

  // Text with its top-left corner at (X, Y), as a device's text output puts
  // it. Glyphs, when given, are Text's glyphs at this resolution and are
  // drawn as they are.
  void TextOut(QPainter& Painter, int X, int Y, const QString& Text, const TKXPLineGlyphs* Glyphs = nullptr) const;
  // Whether every pixel TextOut(X, Y, Text) inks lies inside Box, with a
  // pixel to spare; lines drawn by the font's underline or strike-out count
  // as leaving it.
  bool InksInside(int X, int Y, const QString& Text, const QRect& Box) const;

  // The glyphs TextOut draws Text with at this resolution, as values the
  // metrics of the same font and resolution on another thread draw without
  // shaping Text again; none when Text is drawn otherwise.
  std::optional<TKXPLineGlyphs> Glyphs(const QString& Text) const;
  // TextWidth and InksInside of the text Glyphs were shaped from.
  int TextWidth(const TKXPLineGlyphs& Glyphs) const;
  bool InksInside(int X, int Y, const TKXPLineGlyphs& Glyphs, const QRect& Box) const;
  // The glyph outlines of the same text, for outlined and turned effects.
  QPainterPath TextPath(int X, int Y, const QString& Text) const;

private:
  // Whether Ink, a text's tight box from the start of its baseline, lies
  // inside Box with a pixel to spare when the text's top-left corner is at (X, Y).
  bool InkInside(int X, int Y, const QRectF& Ink, const QRect& Box) const;
  // Glyphs of this font at this resolution with the baseline starting at Baseline.
  void DrawGlyphs(QPainter& Painter, QPointF Baseline, const TKXPLineGlyphs& Glyphs) const;
  // The line shaped once, or none when it must go through the font's own
  // measuring and the painter's text output.
  const TKXPShapedLine* Shaped(const QString& Text) const;
  // Whether Text is surely no wider than MaxWidth here, told from its line
  // shaped in Drawing; false when only shaping it here can tell.
  bool SurelyFits(const QString& Text, int MaxWidth, const TKXPTextMetrics& Drawing) const;
  // The advance of Text shaped alone, as the font's own measuring gives it.
  double AdvanceAlone(QStringView Text) const;
  // How many characters a line of MaxWidth takes from the front of Part as
  // the font system breaks it at any character, from one shaping of Part:
  // within a character or two of what fits alone.
  qsizetype FirstLineLength(QStringView Part, int MaxWidth) const;
  // The longest front of Text that fits alone, found from Guess, which is
  // near it.
  qsizetype SettleFit(QStringView Text, qsizetype Guess, int MaxWidth) const;
  // How many characters are enough to hold a line of MaxWidth, as a first guess.
  qsizetype CharactersForWidth(int MaxWidth) const;

  QFont FFont;
  double FPpi;
  QImage FDevice;
  QFontMetricsF FMetrics;
  // The font at this resolution's pixel size, as a layout here takes it.
  TKXPRawFace FRawFace;
  // Read once: each reading of the font's metrics takes the font database's
  // lock, which the threads of a print would wait on for every line.
  int FAscent;
  int FDescent;
  double FAverageCharWidth;
  mutable TKXPShapedLines FShapedLines;
  // The run DrawGlyphs hands the painter, in this font: only its glyphs and
  // their places change from line to line, so no line makes a run or a copy
  // of the font of its own.
  mutable QGlyphRun FRun;
  // The font Select last gave a device of resolution FSelectedDpi (none yet: -1).
  mutable QFont FSelected;
  mutable int FSelectedDpi = -1;
};

// The metrics of Font at Ppi, shared by the callers of one thread: setting up
// a font costs as much as measuring a line, and a print run asks for the same
// few fonts over and over.
std::shared_ptr<const TKXPTextMetrics> SharedTextMetrics(const TKXPFont& Font, double Ppi);

// Breaks one text into lines that fit MaxWidth: at the last space when ByWord,
// else at any character; "|" forces a break; trailing and leading spaces of the
// break go away. Drawing is passed on to Metrics.CharsThatFit.
void WrapText(QStringView Text, QStringList& Lines, const TKXPTextMetrics& Metrics, bool ByWord, int MaxWidth,
              const TKXPTextMetrics* Drawing = nullptr);

// WrapText for every line of Source; an empty source line stays an empty line.
void WrapTextLines(const QString& Source, QStringList& Lines, const TKXPTextMetrics& Metrics, bool ByWord, int MaxWidth,
                   const TKXPTextMetrics* Drawing = nullptr);

// The vertical rhythm of a block of text lines: the pitch from one line's top
// to the next and the height the whole block needs. Measuring and drawing both
// use it, so a box measured for its text always holds every line of it.
struct TKXPLinePitch {
  int LineHeight = 0;
  int Gap = 0; // added between lines only when the gap counts

  int Pitch() const { return LineHeight + Gap; }
  int BlockHeight(int LineCount) const;
};

TKXPLinePitch LinePitch(int LineHeight, int RowDistPx, int WordWrapBase);

// The pitch of a text box's lines at Ppi: the font's line height there and
// the gap of RowDistMM millimetres.
TKXPLinePitch TextBlockPitch(const TKXPFont& Font, long double RowDistMM, int WordWrapBase, double Ppi);

// The lines of a text box and their rhythm: the text wrapped to the box width
// (by word or by character) and the pitch with the line gap in pixels.
struct TKXPTextBlock {
  QStringList Lines;
  TKXPLinePitch Pitch;

  int Height() const { return Pitch.BlockHeight(static_cast<int>(Lines.size())); }
};

// Lines break where they break on the screen, whatever resolution the block is
// drawn at, so that measuring and printing a box always agree on its lines.
// The box runs from BoxLeft to BoxRight (1/100 mm); the pitch is at Ppi. The
// lines are drawn at DrawnAtPpi (at Ppi when 0): measured from lines shaped
// there, they are shaped once for the wrap and the drawing.
TKXPTextBlock LayoutTextBlock(const QString& Text, const TKXPFont& Font, bool ByWord, int BoxLeft, int BoxRight,
                              long double RowDistMM, int WordWrapBase, double Ppi, double DrawnAtPpi = 0);
