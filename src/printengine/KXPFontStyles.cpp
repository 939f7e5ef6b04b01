/*
 * Translates between a QFont's four separate style flags and one style set, and builds a font from
 * a face, a size and such a set.
 */
#include "printengine/KXPFontStyles.h"

#include <utility>

TFontStyles FontStylesOf(const QFont& Font)
{
  TFontStyles Styles;
  for (const auto& [Shown, Style] :
       {std::pair{Font.bold(), fsBold}, std::pair{Font.italic(), fsItalic}, std::pair{Font.underline(), fsUnderline},
        std::pair{Font.strikeOut(), fsStrikeOut}})
    if (Shown)
      Styles = Styles.With(Style);
  return Styles;
}

// Each flag is set on or off, so a style the font already had is cleared when Styles lacks it.
QFont WithFontStyles(QFont Font, TFontStyles Styles)
{
  Font.setBold(Styles.Contains(fsBold));
  Font.setItalic(Styles.Contains(fsItalic));
  Font.setUnderline(Styles.Contains(fsUnderline));
  Font.setStrikeOut(Styles.Contains(fsStrikeOut));
  return Font;
}

QFont FontWithFace(QFont Base, const QString& Name, qreal PointSize, TFontStyles Styles)
{
  Base.setFamily(Name);
  if (PointSize > 0)
    Base.setPointSizeF(PointSize);
  return WithFontStyles(std::move(Base), Styles);
}
