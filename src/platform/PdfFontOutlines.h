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
