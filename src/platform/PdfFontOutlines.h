#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// Qt's PDF writer embeds a font of bitmaps only (no outlines) as a TrueType
// font whose glyphs are all empty, so that no reader draws its text. The
// glyphs are drawn anew here from the installed font's own, each pixel a
// square, found by the PostScript name the file gives and by the character
// the font's text map names for each code. Nothing when the embedded font has
// outlines, or the installed font is not found.
std::optional<QByteArray> OutlinedFont(const QByteArray& Embedded, const QString& PostScriptName,
                                       const std::map<int, QString>& Characters);

// Qt's PDF writer names in a font's text map only characters up to U+FFFF:
// the glyph of a character past it (an emoji, a rare ideograph) is found by
// no reader. The characters of such glyphs of Embedded, codes that Known
// does not name, are found here by drawing the installed font's characters
// past U+FFFF through the same writer and comparing the glyphs it embeds.
// Nothing when every glyph is named or the installed font is not found.
std::map<int, QString> CharactersPastTheBasicPlane(const QByteArray& Embedded, const QString& PostScriptName,
                                                   const std::map<int, QString>& Known);
