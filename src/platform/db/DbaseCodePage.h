#pragma once

#include <QString>

#include <functional>

// The code page a dBase table's texts are in: the one its ".cpg" file beside
// it names ("1251", "UTF-8", "ANSI 1252", "ISO 8859-5"), else the one its
// language driver byte stands for. A table that names none is in UTF-8 when
// its texts are UTF-8 and not all ASCII (TextsAreUtf8, asked only then), as
// programs write tables now, else in the legacy code page as older ones did.
// Stated is what shapelib reads of the two: the .cpg file's text, or
// "LDID/<byte>".
int DbaseCodePage(const QString& Stated, const std::function<bool()>& TextsAreUtf8);
