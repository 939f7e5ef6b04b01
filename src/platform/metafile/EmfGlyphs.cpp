#include "platform/metafile/EmfGlyphs.h"

#include <QFontMetricsF>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 MissingGlyph = 0;

// The font's glyph count from its maximum-profile table; 0 when unknown.
quint32 GlyphCountOf(const QRawFont& Font)
{
  const QByteArray Profile = Font.fontTable("maxp");
  return Profile.size() >= 6 ? qFromBigEndian<quint16>(Profile.constData() + 4) : 0;
}

bool IsWritersFont(const QRawFont& Found, const QFont& Asked)
{
  const QString Family = Found.familyName();
  if (Family.compare(Asked.family(), Qt::CaseInsensitive) == 0)
    return true;
  for (const QString& StandIn : QFont::substitutes(Asked.family()))
    if (Family.compare(StandIn, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace

TEmfGlyphs::TEmfGlyphs(const QFont& Font, QByteArrayView Units) : FFont(Font), FRawFont(QRawFont::fromFont(Font))
{
  if (!FRawFont.isValid())
    return;
  const bool ByIndex = IsWritersFont(FRawFont, Font);
  // An index past the font's glyphs is its missing glyph, as a font system
  // shows it; a font that does not say how many it has is trusted.
  const quint32 GlyphCount = GlyphCountOf(FRawFont);
  FIndexes.reserve(Units.size() / 2);
  for (qsizetype i = 0; i + 1 < Units.size(); i += 2) {
    const quint32 Index = qFromLittleEndian<quint16>(Units.data() + i);
    FIndexes << (ByIndex && (GlyphCount == 0 || Index < GlyphCount) ? Index : MissingGlyph);
  }
}

QList<double> TEmfGlyphs::Advances() const
{
  QList<double> Result;
  Result.reserve(FIndexes.size());
  for (const QPointF& Advance : FRawFont.advancesForGlyphIndexes(FIndexes))
    Result << Advance.x();
  return Result;
}

QGlyphRun TEmfGlyphs::Run(QPointF Origin, const QList<double>& Offsets) const
{
  QList<QPointF> Positions;
  Positions.reserve(FIndexes.size());
  for (qsizetype i = 0; i < FIndexes.size(); ++i)
    Positions << Origin + QPointF(Offsets.value(i), 0);
  QGlyphRun Run;
  Run.setRawFont(FRawFont);
  Run.setGlyphIndexes(FIndexes);
  Run.setPositions(Positions);
  return Run;
}

QPainterPath TEmfGlyphs::Lines(QPointF Origin, double Width) const
{
  QPainterPath Result;
  const QFontMetricsF Metrics(FFont);
  const double Thickness = Metrics.lineWidth();
  const auto Line = [&](double Offset) {
    Result.addRect(QRectF(Origin.x(), Origin.y() + Offset - Thickness / 2, Width, Thickness));
  };
  // The underline keeps a whole pixel clear of the letters but stays within
  // the descent, as on text drawn from characters.
  if (FFont.underline())
    Line(qMin(std::ceil(Metrics.underlinePos()) + 0.5, std::max(Metrics.descent() - 0.5, Metrics.underlinePos())));
  if (FFont.strikeOut())
    Line(-Metrics.strikeOutPos());
  return Result;
}

QPainterPath TEmfGlyphs::Outline(QPointF Origin, const QList<double>& Offsets, double Width) const
{
  QPainterPath Result = Lines(Origin, Width);
  Result.setFillRule(Qt::WindingFill);
  for (qsizetype i = 0; i < FIndexes.size(); ++i)
    Result.addPath(FRawFont.pathForGlyph(FIndexes[i]).translated(Origin + QPointF(Offsets.value(i), 0)));
  return Result;
}
