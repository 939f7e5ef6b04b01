/*
 * Splits a TrueType program into a list of tables and joins such a list into a program again.
 * Between the two, callers find a table by its tag and read or patch its numbers in place. Reading
 * and joining both keep the order of the tables.
 */
#include "platform/TrueTypeTables.h"

#include <QtEndian>

#include <algorithm>

namespace {

// The last word is filled with zeros without copying the table: bytes 00 00 00 01 80 sum to
// 0x80000001.
quint32 CheckSum(const QByteArray& Data)
{
  quint32 Sum = 0;
  for (qsizetype At = 0; At < Data.size(); At += 4) {
    char Word[4] = {};
    std::copy_n(Data.constData() + At, std::min<qsizetype>(4, Data.size() - At), Word);
    Sum += qFromBigEndian<quint32>(Word);
  }
  return Sum;
}

} // namespace

quint16 TrueTypeU16(const QByteArray& Data, qsizetype At)
{
  return At >= 0 && At + 2 <= Data.size() ? qFromBigEndian<quint16>(Data.constData() + At) : 0;
}

quint32 TrueTypeU32(const QByteArray& Data, qsizetype At)
{
  return At >= 0 && At + 4 <= Data.size() ? qFromBigEndian<quint32>(Data.constData() + At) : 0;
}

// Neither of the Put functions checks the range: the caller must know that the whole number fits
// at At.
void PutTrueType16(QByteArray& Data, qsizetype At, quint16 Value)
{
  qToBigEndian(Value, Data.data() + At);
}

void PutTrueType32(QByteArray& Data, qsizetype At, quint32 Value)
{
  qToBigEndian(Value, Data.data() + At);
}

// Keeps the low 16 bits, so signed values can be passed: -1 is written as FF FF.
void AppendTrueType16(QByteArray& Data, qint32 Value)
{
  char Bytes[2];
  qToBigEndian(static_cast<quint16>(Value), Bytes);
  Data.append(Bytes, 2);
}

void AppendTrueType32(QByteArray& Data, quint32 Value)
{
  char Bytes[4];
  qToBigEndian(Value, Bytes);
  Data.append(Bytes, 4);
}

std::vector<TTrueTypeTable> ReadTrueTypeTables(const QByteArray& Font)
{
  std::vector<TTrueTypeTable> Tables;
  const int Count = TrueTypeU16(Font, 4);
  // Tables do not overlap: together they hold no more than the font, however
  // a damaged directory names them.
  qsizetype Held = 0;
  for (int n = 0; n < Count; ++n) {
    const qsizetype Entry = 12 + 16 * qsizetype(n);
    const quint32 Offset = TrueTypeU32(Font, Entry + 8);
    const quint32 Length = TrueTypeU32(Font, Entry + 12);
    // In a font of 1000 bytes two tables of 600 may each lie inside it, yet Held reaches 1200 and
    // the font is refused. One bad entry discards the tables already read.
    Held += qsizetype(Length);
    if (Entry + 16 > Font.size() || qsizetype(Offset) + qsizetype(Length) > Font.size() || Held > Font.size())
      return {};
    Tables.push_back({Font.mid(Entry, 4), Font.mid(Offset, Length)});
  }
  return Tables;
}

// The first table of that tag, or null. The pointer leads into Tables, so adding or removing
// tables may leave it dangling.
QByteArray* FindTrueTypeTable(std::vector<TTrueTypeTable>& Tables, const char* Tag)
{
  const auto Found =
      std::find_if(Tables.begin(), Tables.end(), [&](const TTrueTypeTable& Table) { return Table.Tag == Tag; });
  return Found == Tables.end() ? nullptr : &Found->Data;
}

const QByteArray* FindTrueTypeTable(const std::vector<TTrueTypeTable>& Tables, const char* Tag)
{
  const auto Found =
      std::find_if(Tables.begin(), Tables.end(), [&](const TTrueTypeTable& Table) { return Table.Tag == Tag; });
  return Found == Tables.end() ? nullptr : &Found->Data;
}

// Each Tag must be four bytes long, or the directory entries after it shift.
QByteArray AssembleTrueType(const std::vector<TTrueTypeTable>& Tables, quint32 Version)
{
  QByteArray Font;
  AppendTrueType32(Font, Version);
  const int Count = static_cast<int>(Tables.size());
  int Power = 1;
  int Log = 0;
  while (Power * 2 <= Count) {
    Power *= 2;
    ++Log;
  }
  AppendTrueType16(Font, Count);
  AppendTrueType16(Font, Power * 16);
  AppendTrueType16(Font, Log);
  AppendTrueType16(Font, Count * 16 - Power * 16);
  quint32 Offset = 12 + 16 * static_cast<quint32>(Count);
  for (const TTrueTypeTable& Table : Tables) {
    Font += Table.Tag;
    AppendTrueType32(Font, CheckSum(Table.Data));
    AppendTrueType32(Font, Offset);
    AppendTrueType32(Font, static_cast<quint32>(Table.Data.size()));
    // Rounds up to a multiple of four, 5 to 8, and must agree with the padding written below, or
    // the offsets miss their tables.
    Offset += (static_cast<quint32>(Table.Data.size()) + 3) & ~3U;
  }
  for (const TTrueTypeTable& Table : Tables) {
    Font += Table.Data;
    while (Font.size() % 4 != 0)
      Font.append('\0');
  }
  return Font;
}
