#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The code page the user's own texts are in where a file names none (the
// tags of music files): the Windows code page of the user's language, taken
// from the locale. It has nothing to do with the legacy code page that
// design files are read and written in.
int UserCodePage();

// The Windows code page of a locale name such as "de_DE.UTF-8" or "ko_KR":
// 949 for Korean, 932 for Japanese, 1251 for Cyrillic languages and so on,
// 1252 for Western languages and for any locale it cannot place.
int CodePageOfLocale(const QString& LocaleName);

// True where bytes valid in the user's code page are read in it before
// UTF-8 is tried. Korean programs wrote code page 949, and about one Hangul
// syllable in ten there is also a valid UTF-8 character (Latin or Cyrillic),
// while UTF-8 Korean is seldom valid 949. Elsewhere UTF-8 goes first: a
// single-byte code page reads any bytes, and the Chinese ones read most
// UTF-8 texts as well, so that their reading proves nothing.
bool ReadsCodePageBeforeUtf8(int CodePage);

// The text of bytes that a program wrote as UTF-8 where a code page was
// expected: UTF-8 with at least one character beyond ASCII, a character cut
// by a fixed-size field's end dropped; none for any other bytes.
std::optional<QString> RecogniseUtf8(const QByteArray& Bytes);
