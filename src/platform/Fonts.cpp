#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include <optional>

namespace {

// Monospaced faces of the Linux desktops, Latin first, then those that also
// draw Korean, Japanese and Chinese at two columns.
const char* const FixedPitchFamilies[] = {"Liberation Mono",       "DejaVu Sans Mono",      "NanumGothicCoding",
                                          "Noto Sans Mono CJK KR", "Noto Sans Mono CJK JP", "Noto Sans Mono CJK SC",
                                          "Noto Sans Mono CJK TC", "Noto Sans Mono"};

// Fixed pitch, or of two widths as the coding faces of Korean are: every
// narrow letter as wide as every other, a double-width one as two of them.
bool IsMonospaced(const QFont& Font)
{
  if (QFontDatabase::isFixedPitch(Font.family()))
    return true;
  const QFontMetrics Metrics(Font);
  const int Narrow = Metrics.horizontalAdvance(QLatin1Char('i'));
  return Narrow > 0 && Narrow == Metrics.horizontalAdvance(QLatin1Char('M')) &&
         Narrow == Metrics.horizontalAdvance(QLatin1Char('0'));
}

bool HasEveryCharacter(const QFont& Font, const QString& Text)
{
  // The font itself, not the fallbacks a drawing would take.
  const QRawFont Raw = QRawFont::fromFont(Font);
  for (const char32_t Code : Text.toUcs4())
    if (!QChar::isSpace(Code) && !Raw.supportsCharacter(Code))
      return false;
  return true;
}

} // namespace

void InstallFontSubstitutions()
{
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
  const QStringList koreanFaces = {
      "Malgun Gothic", QStringLiteral("맑은 고딕"), QStringLiteral("굴림"), QStringLiteral("돋움"), "Gulim", "Dotum"};
  for (const QString& face : koreanFaces)
    QFont::insertSubstitution(face, "NanumGothic");
  QFont::insertSubstitution(QStringLiteral("굴림체"), "NanumGothicCoding");
  QFont::insertSubstitution(QStringLiteral("돋움체"), "NanumGothicCoding");
}

QFont FixedPitchFontFor(const QString& Text, int PointSize)
{
  QStringList Families;
  for (const char* Family : FixedPitchFamilies)
    Families << QLatin1String(Family);
  Families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  std::optional<QFont> First;
  for (const QString& Family : Families) {
    if (!QFontDatabase::hasFamily(Family))
      continue;
    QFont Font(Family);
    Font.setPointSize(PointSize);
    if (!IsMonospaced(Font))
      continue;
    if (!First)
      First = Font;
    if (HasEveryCharacter(Font, Text))
      return Font;
  }
  if (First)
    return *First;
  QFont Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Font.setPointSize(PointSize);
  return Font;
}
