/*
 * Scans PDF syntax by byte offsets, building no objects. The scanners take a start and an
 * exclusive End and give the position after what they passed, so calls chain; the number and
 * reference readers give -1 on a mismatch. Key lookups search an object's bytes for the key's
 * text, then read its value.
 */
#include "platform/PdfSyntax.h"

#include <algorithm>
#include <cstring>

qsizetype SkipPdfBlanks(const char* Data, qsizetype At, qsizetype End)
{
  while (At < End && IsPdfBlank(Data[At]))
    ++At;
  return At;
}

qsizetype SkipPdfDelimited(const char* Data, qsizetype At, qsizetype End)
{
  // Data[At] is read unchecked, so At must be below End.
  switch (Data[At]) {
  case '(':
    for (int Depth = 0; At < End; ++At) {
      // An escaped parenthesis does not change Depth. A backslash as the last byte moves At past
      // End, so End itself is returned below.
      if (Data[At] == '\\')
        ++At;
      else if (Data[At] == '(')
        ++Depth;
      else if (Data[At] == ')' && --Depth == 0)
        return At + 1;
    }
    return End;
  case '<':
    if (At + 1 < End && Data[At + 1] == '<')
      return At + 2;
    while (At < End && Data[At] != '>')
      ++At;
    return std::min(At + 1, End);
  case '%':
    while (At < End && Data[At] != '\n' && Data[At] != '\r')
      ++At;
    return At;
  case '/':
    // The slash is itself a delimiter, so it is stepped over before the name's end is sought.
    for (++At; !EndsPdfToken(Data, At, End);)
      ++At;
    return At;
  default:
    return At + 1;
  }
}

qsizetype ReadPdfUnsigned(const char* Data, qsizetype At, qsizetype End, int& Value)
{
  const qsizetype Start = At;
  Value = 0;
  // Nine digits at most keep Value within int; a tenth is left at At, ends no token and so gives
  // -1.
  while (At < End && IsPdfDigit(Data[At]) && At - Start < 9)
    Value = Value * 10 + (Data[At++] - '0');
  return At > Start && EndsPdfToken(Data, At, End) ? At : -1;
}

qsizetype ReadPdfReference(const char* Data, qsizetype At, qsizetype End, int& Number)
{
  int Generation = 0;
  At = ReadPdfUnsigned(Data, SkipPdfBlanks(Data, At, End), End, Number);
  if (At < 0)
    return -1;
  At = ReadPdfUnsigned(Data, SkipPdfBlanks(Data, At, End), End, Generation);
  if (At < 0)
    return -1;
  At = SkipPdfBlanks(Data, At, End);
  return At < End && Data[At] == 'R' && EndsPdfToken(Data, At + 1, End) ? At + 1 : -1;
}

qsizetype PdfValueOf(const QByteArray& Bytes, const char* Key)
{
  const qsizetype KeySize = qsizetype(std::strlen(Key));
  // A hit inside a longer name is passed over: "/Type" does not match "/TypeX".
  for (qsizetype At = Bytes.indexOf(Key); At >= 0; At = Bytes.indexOf(Key, At + 1))
    if (EndsPdfToken(Bytes.constData(), At + KeySize, Bytes.size()))
      return At + KeySize;
  return -1;
}

int PdfReferenceOf(const QByteArray& Bytes, const char* Key)
{
  const qsizetype At = PdfValueOf(Bytes, Key);
  int Number = -1;
  return At >= 0 && ReadPdfReference(Bytes.constData(), At, Bytes.size(), Number) >= 0 ? Number : -1;
}

QByteArray PdfTokenOf(const QByteArray& Bytes, const char* Key)
{
  const qsizetype At = PdfValueOf(Bytes, Key);
  if (At < 0)
    return {};
  const char* Data = Bytes.constData();
  const qsizetype Start = SkipPdfBlanks(Data, At, Bytes.size());
  // A value opening with another delimiter, such as "[", gives an empty token.
  qsizetype End = Start < Bytes.size() && Data[Start] == '/' ? Start + 1 : Start;
  while (!EndsPdfToken(Data, End, Bytes.size()))
    ++End;
  return Bytes.mid(Start, End - Start);
}

bool PdfHasType(const QByteArray& Bytes, const char* Type)
{
  return PdfTokenOf(Bytes, "/Type") == Type;
}
