#pragma once

#include <QByteArray>
#include <QStringView>
#include <QTextFormat>

class QTextDocument;

// Char-format property that keeps the RTF underline kind (\uldb, \ulwave, ...)
// as its control word, so a kind Qt draws as a plain line still writes back as read.
constexpr int RtfUnderlineKindProperty = QTextFormat::UserProperty + 1;

// True when Text is RTF rather than plain text.
bool IsRtfText(QStringView Text);

// Reads RTF as rich-edit controls write it into Document, replacing its
// content. Bytes past ASCII are characters of the document's code page
// (\ansicpg, else the legacy code page) or of the font's character set.
// Whatever the input, it returns: damaged RTF gives what could be read.
// Embedded objects are never run; their \result is shown instead.
void ReadRtf(const QByteArray& Rtf, QTextDocument& Document);

// The same for RTF held in a text, where characters past ASCII are taken as they are.
void ReadRtf(QStringView Rtf, QTextDocument& Document);
