#pragma once

#include <QString>

// The code page a dBase table's texts are in: the one its ".cpg" file beside
// it names ("1251", "UTF-8", "ANSI 1252", "ISO 8859-5"), else the one its
// language driver byte stands for, else the legacy code page. Stated is what
// shapelib reads of the two: the .cpg file's text, or "LDID/<byte>".
int DbaseCodePage(const QString& Stated);
