#include "printengine/KXPTextMetrics.h"

#include "platform/Rounding.h"
#include "printengine/KXPFontStyles.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QFont FontAtPointSize(const TKXPFont& Font)
{
  QFont font = FontWithFace(QFont(Font.Name), Font.Name, Font.Size, Font.Style);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// A paint device that reports Ppi as its resolution; only its metrics are used.
QImage ReferenceDevice(double Ppi)
{
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  const int dotsPerMeter = DotsPerMeter(Ppi);
  device.setDotsPerMeterX(dotsPerMeter);
  device.setDotsPerMeterY(dotsPerMeter);
  return device;
}

} // namespace

TKXPTextMetrics::TKXPTextMetrics(const TKXPFont& Font, double Ppi)
    : FFont(FontAtPointSize(Font)), FPpi(Ppi > 0 ? Ppi : 1), FDevice(ReferenceDevice(FPpi)), FMetrics(FFont, &FDevice),
      FRawFace(QRawFont::fromFont(QFont(FFont, &FDevice))), FAscent(static_cast<int>(std::ceil(FMetrics.ascent()))),
      FDescent(static_cast<int>(std::ceil(FMetrics.descent()))), FAverageCharWidth(FMetrics.averageCharWidth())
{
  FRun.setRawFont(FRawFace.Font);
}

const TKXPShapedLine* TKXPTextMetrics::Shaped(const QString& Text) const
{
  if (Text.isEmpty() || !TKXPShapedLine::DrawsAsPainterText(Text, FFont))
    return nullptr;
  return &FShapedLines.Line(Text, FFont, &FDevice);
}

int TKXPTextMetrics::TextWidth(const QString& Text) const
{
  const TKXPShapedLine* line = Shaped(Text);
  return static_cast<int>(Round(line ? line->Advance() : FMetrics.horizontalAdvance(Text)));
}

int TKXPTextMetrics::Ascent() const
{
  return FAscent;
}

int TKXPTextMetrics::TextHeight() const
{
  return FAscent + FDescent;
}

bool TKXPTextMetrics::SurelyFits(const QString& Text, int MaxWidth, const TKXPTextMetrics& Drawing) const
{
  if (&Drawing == this || !FRawFace.Font.isValid())
    return false;
  const TKXPShapedLine* drawn = Drawing.Shaped(Text);
  if (!drawn)
    return false;
  const std::optional<TKXPShapedLine::TScaledAdvance> here = drawn->AdvanceIn(Drawing.FRawFace, FRawFace);
  return here && here->Advance + here->Tolerance <= MaxWidth;
}

double TKXPTextMetrics::AdvanceAlone(QStringView Text) const
{
  return FMetrics.horizontalAdvance(QString::fromRawData(Text.data(), Text.size()));
}

qsizetype TKXPTextMetrics::CharactersForWidth(int MaxWidth) const
{
  constexpr qsizetype fewest = 32;
  const double average = FAverageCharWidth > 0 ? FAverageCharWidth : 1;
  return std::max(fewest, static_cast<qsizetype>(2 * std::max(0, MaxWidth) / average));
}

qsizetype TKXPTextMetrics::FirstLineLength(QStringView Part, int MaxWidth) const
{
  QTextLayout layout(QString::fromRawData(Part.data(), Part.size()), FFont, &FDevice);
  layout.setTextOption(LineLayoutOption(QTextOption::WrapAnywhere));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(std::max(0, MaxWidth));
  layout.endLayout();
  return line.textLength();
}

qsizetype TKXPTextMetrics::SettleFit(QStringView Text, qsizetype Guess, int MaxWidth) const
{
  const auto fits = [&](qsizetype Length) { return AdvanceAlone(Text.left(Length)) <= MaxWidth; };
  // A surrogate pair is one character: a count never ends between its halves.
  const auto whole = [&](qsizetype Length) {
    return Length > 0 && Length < Text.size() && Text.at(Length - 1).isHighSurrogate() ? Length - 1 : Length;
  };
  const auto shorter = [&](qsizetype Length) { return std::max<qsizetype>(whole(Length - 1), 0); };
  const auto longer = [&](qsizetype Length) {
    ++Length;
    return Length < Text.size() && Text.at(Length - 1).isHighSurrogate() ? Length + 1 : Length;
  };
  // The longest front from Low, which fits or is empty, to High.
  const auto longest = [&](qsizetype Low, qsizetype High) {
    while (Low < High) {
      const qsizetype middle = (Low + High + 1) / 2;
      if (fits(middle))
        Low = middle;
      else
        High = middle - 1;
    }
    return whole(Low);
  };
  // The break counts the overhang of the last glyph and the kerning with the
  // next one, the text measured alone does not: a step or two settles it.
  // Shaping that depends much on what is near searches further.
  constexpr int steps = 3;
  qsizetype length = std::min(Guess, Text.size());
  if (length > 0 && !fits(length)) {
    for (int step = 0; step < steps; ++step) {
      length = shorter(length);
      if (length <= 0 || fits(length))
        return length;
    }
    return longest(0, length);
  }
  for (int step = 0; step < steps && length < Text.size(); ++step) {
    const qsizetype next = longer(length);
    if (!fits(next))
      return length;
    length = next;
  }
  for (qsizetype stride = 2 * steps; length < Text.size(); stride *= 2) {
    const qsizetype next = std::min(Text.size(), length + stride);
    if (!fits(next))
      return longest(length, next - 1);
    length = next;
  }
  return length;
}

int TKXPTextMetrics::CharsThatFit(QStringView Text, int MaxWidth, const TKXPTextMetrics* Drawing,
                                  TKXPParagraphPlaces* Paragraph) const
{
  qsizetype window = CharactersForWidth(MaxWidth);
  if (Text.size() <= window) {
    // Most texts fit whole: one measurement settles what the search would find.
    const QString whole = Text.toString();
    if (Drawing && SurelyFits(whole, MaxWidth, *Drawing))
      return static_cast<int>(Text.size());
    const TKXPShapedLine* line = Shaped(whole);
    if ((line ? line->Advance() : FMetrics.horizontalAdvance(whole)) <= MaxWidth)
      return static_cast<int>(Text.size());
  }
  if (Paragraph && Paragraph->Size() >= Text.size()) {
    if (const std::optional<qsizetype> guess = Paragraph->FrontThatFits(Paragraph->Size() - Text.size(), MaxWidth))
      return static_cast<int>(SettleFit(Text, *guess, MaxWidth));
  }
  // Only a window of the text is shaped, wide enough that what lies beyond
  // it cannot change the glyphs of the line.
  constexpr qsizetype context = 8;
  for (;; window *= 2) {
    const QStringView part = Text.left(window);
    const qsizetype broken = FirstLineLength(part, MaxWidth);
    if (part.size() == Text.size() || broken + context < part.size())
      return static_cast<int>(SettleFit(Text, broken, MaxWidth));
  }
}

TKXPParagraphPlaces TKXPTextMetrics::Paragraph(QStringView Text) const
{
  return TKXPParagraphPlaces(Text, FFont, &FDevice);
}

void TKXPTextMetrics::Select(QPainter& Painter) const
{
  const int deviceDpi = Painter.device() ? Painter.device()->logicalDpiY() : FPpi;
  if (FSelectedDpi != deviceDpi) {
    FSelected = FFont;
    FSelected.setPointSizeF(FFont.pointSizeF() * FPpi / (deviceDpi > 0 ? deviceDpi : FPpi));
    FSelectedDpi = deviceDpi;
  }
  if (Painter.font() != FSelected)
    Painter.setFont(FSelected);
}

std::shared_ptr<const TKXPTextMetrics> SharedTextMetrics(const TKXPFont& Font, double Ppi)
{
  struct TEntry {
    TKXPFont Font;
    double Ppi;
    std::shared_ptr<const TKXPTextMetrics> Metrics;
  };
  // A handful of fonts serve a page; the most recent stand in front.
  constexpr std::size_t kept = 16;
  thread_local std::vector<TEntry> entries;
  // Colour does not change a glyph's size: it is left out of the match.
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const TEntry& E) {
    return E.Ppi == Ppi && E.Font.Size == Font.Size && E.Font.Style == Font.Style && E.Font.Name == Font.Name;
  });
  if (found != entries.end()) {
    std::rotate(entries.begin(), found, found + 1);
    return entries.front().Metrics;
  }
  if (entries.size() == kept)
    entries.pop_back();
  TKXPFont key = Font;
  key.Color = clBlack;
  entries.insert(entries.begin(), TEntry{key, Ppi, std::make_shared<const TKXPTextMetrics>(key, Ppi)});
  return entries.front().Metrics;
}

void TKXPTextMetrics::TextOut(QPainter& Painter, int X, int Y, const QString& Text, const TKXPLineGlyphs* Glyphs) const
{
  Select(Painter);
  const QPointF baseline(X, Y + Ascent());
  // Shaped glyphs are of this resolution, which a device of another one
  // would draw at the wrong size.
  if (FSelectedDpi != FPpi || Painter.layoutDirection() != Qt::LayoutDirectionAuto ||
      Painter.pen().style() == Qt::NoPen) {
    Painter.drawText(baseline, Text);
    return;
  }
  const TKXPShapedLine* line = Glyphs ? nullptr : Shaped(Text);
  if (!Glyphs && line)
    Glyphs = line->GlyphsIn(FRawFace);
  if (Glyphs)
    DrawGlyphs(Painter, baseline, *Glyphs);
  else if (line)
    line->Draw(Painter, baseline);
  else
    Painter.drawText(baseline, Text);
}

void TKXPTextMetrics::DrawGlyphs(QPainter& Painter, QPointF Baseline, const TKXPLineGlyphs& Glyphs) const
{
  FRun.setGlyphIndexes(Glyphs.Indexes);
  FRun.setPositions(Glyphs.Positions);
  Painter.drawGlyphRun(Baseline, FRun);
}

bool TKXPTextMetrics::InksInside(int X, int Y, const QString& Text, const QRect& Box) const
{
  if (FFont.underline() || FFont.strikeOut())
    return false;
  const TKXPShapedLine* line = Shaped(Text);
  return InkInside(X, Y, line ? line->InkBounds() : FMetrics.tightBoundingRect(Text), Box);
}

bool TKXPTextMetrics::InkInside(int X, int Y, const QRectF& Ink, const QRect& Box) const
{
  return QRectF(Box).contains(Ink.translated(X, Y + Ascent()).adjusted(-1, -1, 1, 1));
}

std::optional<TKXPLineGlyphs> TKXPTextMetrics::Glyphs(const QString& Text) const
{
  const TKXPShapedLine* line = Shaped(Text);
  const TKXPLineGlyphs* glyphs = line ? line->GlyphsIn(FRawFace) : nullptr;
  if (!glyphs)
    return std::nullopt;
  return *glyphs;
}

int TKXPTextMetrics::TextWidth(const TKXPLineGlyphs& Glyphs) const
{
  return static_cast<int>(Round(Glyphs.Advance));
}

bool TKXPTextMetrics::InksInside(int X, int Y, const TKXPLineGlyphs& Glyphs, const QRect& Box) const
{
  return InkInside(X, Y, Glyphs.Ink, Box);
}

QPainterPath TKXPTextMetrics::TextPath(int X, int Y, const QString& Text) const
{
  // Outlines are built at a large pixel size and scaled down to this
  // resolution, which keeps them as wide as the text TextOut draws.
  constexpr int outlinePixelSize = 1000;
  QFont font = FFont;
  font.setPixelSize(outlinePixelSize);
  QPainterPath path;
  path.addText(QPointF(0, 0), font, Text);
  const qreal scale = FFont.pointSizeF() * FPpi / 72.0 / outlinePixelSize;
  return QTransform::fromTranslate(X, Y + Ascent()).scale(scale, scale).map(path);
}

void WrapText(QStringView Text, QStringList& Lines, const TKXPTextMetrics& Metrics, bool ByWord, int MaxWidth,
              const TKXPTextMetrics* Drawing)
{
  TKXPParagraphPlaces paragraph = Metrics.Paragraph(Text);
  while (!Text.isEmpty()) {
    qsizetype taken = Metrics.CharsThatFit(Text, MaxWidth, Drawing, &paragraph);
    if (taken == 0)
      taken = Text.at(0).isHighSurrogate() && Text.size() > 1 ? 2 : 1;
    qsizetype lineLength = taken;
    if (ByWord && taken < Text.size()) {
      const qsizetype space = Text.lastIndexOf(u' ', taken);
      if (space > 0) {
        lineLength = space;
        taken = space;
      }
    }
    const qsizetype bar = Text.left(lineLength).indexOf(u'|');
    if (bar >= 0) {
      lineLength = bar;
      taken = bar + 1;
    }
    QStringView line = Text.left(lineLength);
    while (line.endsWith(u' '))
      line.chop(1);
    Lines.append(line.toString());
    Text = Text.sliced(taken);
    qsizetype leading = 0;
    while (leading < Text.size() && Text.at(leading) == u' ')
      ++leading;
    Text = Text.sliced(leading);
  }
}

void WrapTextLines(const QString& Source, QStringList& Lines, const TKXPTextMetrics& Metrics, bool ByWord, int MaxWidth,
                   const TKXPTextMetrics* Drawing)
{
  // Most texts are a single line, which goes without splitting.
  if (!Source.contains(QLatin1Char('\n')) && !Source.contains(QLatin1Char('\r'))) {
    if (!Source.isEmpty())
      WrapText(Source, Lines, Metrics, ByWord, MaxWidth, Drawing);
    return;
  }
  static const QRegularExpression lineBreak("\r\n|\n|\r");
  QStringList sourceLines = Source.split(lineBreak);
  if (!sourceLines.isEmpty() && sourceLines.last().isEmpty())
    sourceLines.removeLast();
  for (const QString& line : sourceLines) {
    if (line.isEmpty())
      Lines.append(QString());
    else
      WrapText(line, Lines, Metrics, ByWord, MaxWidth, Drawing);
  }
}

int TKXPLinePitch::BlockHeight(int LineCount) const
{
  if (LineCount <= 0)
    return 0;
  return (LineCount - 1) * Pitch() + LineHeight;
}

TKXPLinePitch LinePitch(int LineHeight, int RowDistPx, int WordWrapBase)
{
  return TKXPLinePitch{LineHeight, WordWrapBase == 1 ? RowDistPx : 0};
}

TKXPLinePitch TextBlockPitch(const TKXPFont& Font, long double RowDistMM, int WordWrapBase, double Ppi)
{
  // The gap counts only with the base that spaces lines by it, and no gap is
  // no pixels: a box's pitch is asked for on every label, and working the
  // pixels out in long doubles costs more than the rest of it.
  const int gapPx = WordWrapBase == 1 && RowDistMM != 0 ? MMToPixels(RowDistMM, Ppi) : 0;
  return LinePitch(SharedTextMetrics(Font, Ppi)->TextHeight(), gapPx, WordWrapBase);
}

namespace {

// The lines a text broke into, kept for the few hundred texts last broken on
// this thread: a print run breaks each text when it records the label and
// again when it draws the sheet, with the same font and width. The memo is
// full by the memory its texts and lines take, so that a few long texts do
// not make it hold megabytes.
class TWrapMemo {
public:
  const QStringList& Lines(const QString& Text, const TKXPTextMetrics& Metrics, const TKXPTextMetrics& Drawing,
                           const TKXPFont& Font, bool ByWord, int MaxWidth)
  {
    TKey key{Text, Font.Name, Font.Size, Font.Style, Metrics.Ppi(), ByWord, MaxWidth};
    const auto found = FLines.constFind(key);
    if (found != FLines.constEnd())
      return *found;
    QStringList lines;
    WrapTextLines(Text, lines, Metrics, ByWord, MaxWidth, &Drawing);
    const qsizetype bytes = BytesOf(Text, lines);
    if (FBytes + bytes > keptBytes) {
      FLines.clear();
      FBytes = 0;
    }
    FBytes += bytes;
    return *FLines.insert(std::move(key), std::move(lines));
  }

private:
  static constexpr qsizetype keptBytes = 1024 * 1024;

  static qsizetype BytesOf(const QString& Text, const QStringList& Lines)
  {
    constexpr qsizetype perEntry = 256;
    constexpr qsizetype perLine = 48;
    qsizetype bytes = perEntry + 2 * Text.size();
    for (const QString& line : Lines)
      bytes += perLine + 2 * line.size();
    return bytes;
  }
  qsizetype FBytes = 0;

  struct TKey {
    QString Text;
    QString FontName;
    int FontSize;
    TFontStyles FontStyle;
    double Ppi;
    bool ByWord;
    int MaxWidth;
    bool operator==(const TKey&) const = default;
  };
  friend size_t qHash(const TKey& Key, size_t Seed)
  {
    return qHashMulti(Seed, Key.Text, Key.FontName, Key.FontSize, Key.Ppi, Key.ByWord, Key.MaxWidth);
  }

  QHash<TKey, QStringList> FLines;
};

} // namespace

TKXPTextBlock LayoutTextBlock(const QString& Text, const TKXPFont& Font, bool ByWord, int BoxLeft, int BoxRight,
                              long double RowDistMM, int WordWrapBase, double Ppi, double DrawnAtPpi)
{
  thread_local TWrapMemo memo;
  const int screenPpi = ScreenPixelsPerInch();
  const auto toScreen = [screenPpi](int Units) { return HundredthsToPixels(Units, screenPpi); };
  TKXPTextBlock block;
  const auto screenMetrics = SharedTextMetrics(Font, screenPpi);
  const auto drawingMetrics = SharedTextMetrics(Font, DrawnAtPpi > 0 ? DrawnAtPpi : Ppi);
  block.Lines = memo.Lines(Text, *screenMetrics, *drawingMetrics, Font, ByWord, toScreen(BoxRight) - toScreen(BoxLeft));
  block.Pitch = TextBlockPitch(Font, RowDistMM, WordWrapBase, Ppi);
  return block;
}
