#pragma once

#include <QByteArray>

// A subset's name: six capitals told by its font and its program, then its
// font's name ("/ABCDEF+Name"). The same font and glyphs give the same name
// on every run, so the same print gives the same bytes.
QByteArray PdfSubsetName(const QByteArray& FontName, const QByteArray& Program);
