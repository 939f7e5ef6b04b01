#include "printengine/KXPShapedLine.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool IsFontFile(const QRawFont& Font)
{
  return Font.isValid() && !Font.fontTable("head").isEmpty();
}

// Whether Font, a font a line was shaped in, is a font file: told without
// reading its tables when it is Known, the font of the metrics that shaped it.
bool IsFontFile(const QRawFont& Font, const TKXPRawFace& Known)
{
  return Font == Known.Font ? Known.IsFile : IsFontFile(Font);
}

// Whether Shaped, a font a line was shaped in, is a font file that Own, the
// same font on any thread, draws alike.
bool SameFace(const QRawFont& Shaped, const TKXPRawFace& Own)
{
  if (Shaped == Own.Font)
    return Own.IsFile;
  return Own.IsFile && IsFontFile(Shaped) && Shaped.familyName() == Own.Font.familyName() &&
         Shaped.styleName() == Own.Font.styleName() && Shaped.pixelSize() == Own.Font.pixelSize() &&
         Shaped.weight() == Own.Font.weight() && Shaped.style() == Own.Font.style();
}

} // namespace

TKXPRawFace::TKXPRawFace(QRawFont Raw) : Font(std::move(Raw)), IsFile(IsFontFile(Font)) {}

QTextOption LineLayoutOption(QTextOption::WrapMode Mode)
{
  QTextOption Option;
  Option.setWrapMode(Mode);
  Option.setTextDirection(Qt::LayoutDirectionAuto);
  Option.setFlags(QTextOption::IncludeTrailingSpaces);
  return Option;
}

TKXPShapedLine::TKXPShapedLine(const QString& Text, const QFont& Font, const QPaintDevice* Device)
    : FLayout(Text, Font, Device)
{
  FLayout.setTextOption(LineLayoutOption(QTextOption::NoWrap));
  FLayout.setCacheEnabled(true);
  FLayout.beginLayout();
  FLayout.createLine();
  FLayout.endLayout();
  FAdvance = FLayout.lineAt(0).horizontalAdvance();
}

bool TKXPShapedLine::DrawsAsPainterText(const QString& Text, const QFont& Font)
{
  if (Font.underline() || Font.strikeOut() || Font.overline())
    return false;
  return std::none_of(Text.begin(), Text.end(), [](QChar Character) {
    return Character.unicode() < 0x20 || Character.category() == QChar::Other_Control ||
           Character.category() == QChar::Separator_Line || Character.category() == QChar::Separator_Paragraph;
  });
}

const QList<QGlyphRun>& TKXPShapedLine::GlyphRuns() const
{
  if (!FGlyphRuns)
    FGlyphRuns = FLayout.lineAt(0).glyphRuns();
  return *FGlyphRuns;
}

QRectF TKXPShapedLine::InkBounds() const
{
  if (FInk)
    return *FInk;
  const QTextLine Line = FLayout.lineAt(0);
  const QPointF Origin(0, Line.ascent());
  qreal Left = std::numeric_limits<qreal>::max();
  qreal Top = std::numeric_limits<qreal>::max();
  qreal Right = 0;
  qreal Bottom = 0;
  for (const QGlyphRun& Run : GlyphRuns()) {
    const QRawFont Font = Run.rawFont();
    const QList<quint32> Glyphs = Run.glyphIndexes();
    const QList<QPointF> Positions = Run.positions();
    for (qsizetype i = 0; i < Glyphs.size(); ++i) {
      const QRectF Glyph = Font.boundingRect(Glyphs.at(i)).translated(Positions.at(i) - Origin);
      Left = std::min(Left, Glyph.left());
      Top = std::min(Top, Glyph.top());
      Right = std::max(Right, Glyph.right());
      Bottom = std::max(Bottom, Glyph.bottom());
    }
  }
  FInk = Left > Right ? QRectF() : QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
  return *FInk;
}

void TKXPShapedLine::Draw(QPainter& Painter, QPointF Baseline) const
{
  const QTextLine Line = FLayout.lineAt(0);
  Line.draw(&Painter, Baseline - QPointF(0, Line.ascent()));
}

std::optional<TKXPShapedLine::TScaledAdvance> TKXPShapedLine::AdvanceIn(const TKXPRawFace& ShapedIn,
                                                                        const TKXPRawFace& Font) const
{
  const QList<QGlyphRun>& Runs = GlyphRuns();
  if (Runs.size() != 1 || !Font.IsFile)
    return std::nullopt;
  const QRawFont Shaped = Runs.front().rawFont();
  if (!IsFontFile(Shaped, ShapedIn) || Shaped.familyName() != Font.Font.familyName() ||
      Shaped.styleName() != Font.Font.styleName() || Shaped.pixelSize() <= 0)
    return std::nullopt;
  // Each glyph's advance and kerning may round either way at either size:
  // four times what that can add up to.
  constexpr double PerGlyph = 4 * 2 / 64.0;
  const auto Glyphs = static_cast<double>(Runs.front().glyphIndexes().size());
  return TScaledAdvance{FAdvance * Font.Font.pixelSize() / Shaped.pixelSize(), (Glyphs + 1) * PerGlyph};
}

const TKXPLineGlyphs* TKXPShapedLine::GlyphsIn(const TKXPRawFace& Font) const
{
  if (!FGlyphs) {
    FGlyphs.emplace();
    const QList<QGlyphRun>& Runs = GlyphRuns();
    if (Runs.size() == 1 && Runs.front().flags() == QGlyphRun::GlyphRunFlags() &&
        SameFace(Runs.front().rawFont(), Font)) {
      TKXPLineGlyphs Glyphs;
      Glyphs.Indexes = Runs.front().glyphIndexes();
      Glyphs.Positions = Runs.front().positions();
      const QPointF Origin(0, FLayout.lineAt(0).ascent());
      for (QPointF& Position : Glyphs.Positions)
        Position -= Origin;
      Glyphs.Advance = FAdvance;
      Glyphs.Ink = InkBounds();
      FGlyphs->emplace(std::move(Glyphs));
    }
  }
  return *FGlyphs ? &**FGlyphs : nullptr;
}

TKXPParagraphPlaces::TKXPParagraphPlaces(QStringView Text, const QFont& Font, const QPaintDevice* Device)
    : FText(Text), FFont(Font), FDevice(Device)
{
}

void TKXPParagraphPlaces::Shape()
{
  FShaped = true;
  QTextLayout Layout(QString::fromRawData(FText.data(), FText.size()), FFont, FDevice);
  Layout.setTextOption(LineLayoutOption(QTextOption::NoWrap));
  Layout.beginLayout();
  const QTextLine Line = Layout.createLine();
  Layout.endLayout();
  const QList<QGlyphRun> Runs = Line.glyphRuns();
  if (Runs.size() != 1 || Runs.front().flags() != QGlyphRun::GlyphRunFlags())
    return;
  const QList<QPointF> Positions = Runs.front().positions();
  const auto SecondHalf = [&](qsizetype Index) {
    return Index > 0 && FText.at(Index).isLowSurrogate() && FText.at(Index - 1).isHighSurrogate();
  };
  qsizetype Characters = 0;
  for (qsizetype Index = 0; Index < FText.size(); ++Index)
    Characters += SecondHalf(Index) ? 0 : 1;
  if (Characters != Positions.size())
    return;
  FPlaces.resize(static_cast<size_t>(FText.size()) + 1);
  qsizetype Glyph = 0;
  for (qsizetype Index = 0; Index < FText.size(); ++Index) {
    const auto At = static_cast<size_t>(Index);
    FPlaces[At] = SecondHalf(Index) ? FPlaces[At - 1] : Positions.at(Glyph++).x();
  }
  FPlaces.back() = Line.horizontalAdvance();
}

std::optional<qsizetype> TKXPParagraphPlaces::FrontThatFits(qsizetype Start, int MaxWidth)
{
  if (!FShaped)
    Shape();
  if (FPlaces.empty() || Start < 0 || Start > FText.size())
    return std::nullopt;
  const double Limit = FPlaces[static_cast<size_t>(Start)] + MaxWidth;
  qsizetype End = Start;
  while (End < FText.size() && FPlaces[static_cast<size_t>(End) + 1] <= Limit)
    ++End;
  if (End > Start && End < FText.size() && FText.at(End - 1).isHighSurrogate())
    --End;
  return End - Start;
}

qsizetype TKXPShapedLines::BytesOf(const QString& Text)
{
  constexpr qsizetype PerCharacter = 48;
  constexpr qsizetype PerLine = 1024;
  return PerLine + PerCharacter * Text.size();
}

const TKXPShapedLine& TKXPShapedLines::Line(const QString& Text, const QFont& Font, const QPaintDevice* Device)
{
  if (const auto Found = FLines.constFind(Text); Found != FLines.constEnd())
    return **Found;
  const qsizetype Bytes = BytesOf(Text);
  if (FBytes + Bytes > KeptBytes && !FLines.isEmpty()) {
    FOlder = std::move(FLines);
    FLines.clear();
    FBytes = 0;
  }
  std::shared_ptr<const TKXPShapedLine> Line = FOlder.take(Text);
  if (!Line)
    Line = std::make_shared<const TKXPShapedLine>(Text, Font, Device);
  FBytes += Bytes;
  return **FLines.insert(Text, std::move(Line));
}
