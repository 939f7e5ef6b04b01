#pragma once

#include <QByteArray>

class QTextDocument;

// Writes Document as RTF that rich-edit controls and ReadRtf read back into
// the same document: every paragraph and run property the reader keeps, and
// pictures with the bytes they were read with. The header names the legacy
// code page; characters past ASCII are written as \u escapes.
QByteArray WriteRtf(const QTextDocument& Document);
