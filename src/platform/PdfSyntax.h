#pragma once

#include <QByteArray>

// Reading the few pieces of PDF syntax that Qt's writer gives an object:
// blanks, delimiters, unsigned numbers, references and dictionary keys.

// Inline: a page's content is read a byte at a time.
inline bool IsPdfBlank(char Byte)
{
  return Byte == ' ' || Byte == '\n' || Byte == '\r' || Byte == '\t' || Byte == '\f' || Byte == '\0';
}

inline bool IsPdfDelimiter(char Byte)
{
  switch (Byte) {
  case '(':
  case ')':
  case '<':
  case '>':
  case '[':
  case ']':
  case '{':
  case '}':
  case '/':
  case '%':
    return true;
  default:
    return false;
  }
}

inline bool IsPdfDigit(char Byte)
{
  return Byte >= '0' && Byte <= '9';
}

// Whether a token ends at At: the end, a blank or a delimiter stands there.
inline bool EndsPdfToken(const char* Data, qsizetype At, qsizetype End)
{
  return At >= End || IsPdfBlank(Data[At]) || IsPdfDelimiter(Data[At]);
}
qsizetype SkipPdfBlanks(const char* Data, qsizetype At, qsizetype End);
// Past the delimited token at At: a string, a hex string, a name, a comment or a bracket.
qsizetype SkipPdfDelimited(const char* Data, qsizetype At, qsizetype End);

// The unsigned integer token at At; where it ends, or -1 when none stands
// there or it is too long to be an object's number or a count.
qsizetype ReadPdfUnsigned(const char* Data, qsizetype At, qsizetype End, int& Value);
// The reference "n g R" at At: where it ends, or -1 when none stands there.
qsizetype ReadPdfReference(const char* Data, qsizetype At, qsizetype End, int& Number);

// Where the value of the dictionary key Key ("/Pages") starts in Bytes; -1 when it is absent.
qsizetype PdfValueOf(const QByteArray& Bytes, const char* Key);
// The object a key refers to; -1 when the key is absent or holds no reference.
int PdfReferenceOf(const QByteArray& Bytes, const char* Key);
// The token (a name, a number) that a key holds; empty when the key is absent.
QByteArray PdfTokenOf(const QByteArray& Bytes, const char* Key);
bool PdfHasType(const QByteArray& Bytes, const char* Type);
