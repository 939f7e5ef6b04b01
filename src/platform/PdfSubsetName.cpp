/*
 * Continues one CRC-32 from the name, without its slash, over the program's bytes and spells the
 * tag from it.
 */
#include "platform/PdfSubsetName.h"

#include <zlib.h>

QByteArray PdfSubsetName(const QByteArray& FontName, const QByteArray& Program)
{
  const QByteArray Name = FontName.startsWith('/') ? FontName.mid(1) : FontName;
  uLong Sum = crc32(0L, reinterpret_cast<const Bytef*>(Name.constData()), uInt(Name.size()));
  Sum = crc32(Sum, reinterpret_cast<const Bytef*>(Program.constData()), uInt(Program.size()));
  QByteArray Tag(6, 'A');
  for (char& Letter : Tag) {
    // Base 26, lowest digit first: a Sum of 27 gives "BBAAAA".
    Letter = char('A' + Sum % 26);
    Sum /= 26;
  }
  return '/' + Tag + '+' + Name;
}
