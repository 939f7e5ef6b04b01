#pragma once

#include <QByteArray>

// Whether a PDF reader finds each glyph of the CFF program Cff (an OpenType
// font's "CFF " table) by its glyph number, as a CID font whose codes are
// glyph numbers draws them: a program that is not CID-keyed is read so, a
// CID-keyed one only when its charset gives every glyph its own number as
// its CID. False for a program that cannot be read.
bool CffFindsGlyphsByNumber(const QByteArray& Cff);
