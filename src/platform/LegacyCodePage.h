#pragma once

#include <QByteArray>
#include <QString>

// Single-byte ("ANSI") texts of old design streams and data files are decoded
// and encoded with one legacy code page. It is a setting (Windows code-page
// number); the default is 949, Korean.
constexpr int DefaultLegacyCodePage = 949;

int LegacyCodePage();
// Throws EConvertError for a code page with no converter; the setting stays.
void SetLegacyCodePage(int CodePage);

// Both throw EConvertError for bytes or characters the code page cannot carry,
// a truncated double-byte sequence included; they never return garbage.
QString DecodeCodePage(const QByteArray& Bytes, int CodePage);
QByteArray EncodeCodePage(const QString& Text, int CodePage);
// Puts the code page's default character '?' in place of each character it
// cannot carry, as stored texts that must always be written are.
QByteArray EncodeCodePageReplacing(const QString& Text, int CodePage);

// Decodes what it can with one converter: a byte or pair the code page
// cannot carry becomes U+FFFD instead of failing the whole text, so damaged
// texts still show; every byte is one U+FFFD for a code page with no converter.
QString DecodeCodePageLeniently(const QByteArray& Bytes, int CodePage);

// True when Byte starts a two-byte character in a double-byte code page.
bool IsLeadByte(unsigned char Byte, int CodePage);

// The same with the legacy code page.
QString DecodeAnsi(const QByteArray& Bytes);
QByteArray EncodeAnsi(const QString& Text);
QByteArray EncodeAnsiReplacing(const QString& Text);

// The text of a data file that names no character set: UTF-8 (its mark
// dropped) when the bytes are valid UTF-8, as most programs write now, else
// the legacy code page as older ones did, damaged bytes shown as U+FFFD.
QString DecodeUtf8OrAnsi(const QByteArray& Bytes);
