/*
 * Builds a compound file in memory. The header comes first, followed by sector 0 with the
 * allocation table, the directory sectors, and then the streams in sorted order. Sector numbers do
 * not count the header, so sector n starts at byte (n + 1) * 512. Directory entries and table
 * chains must agree on where each stream starts, which is why both are filled in the same loop.
 */
#include "support/CompoundFiles.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype SectorBytes = 512;
constexpr qsizetype EntryBytes = 128;
constexpr qsizetype SmallestRegularStream = 4096;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 TableSector = 0xFFFFFFFD;

void Put32(QByteArray& Bytes, qsizetype At, quint32 Value)
{
  qToLittleEndian(Value, Bytes.data() + At);
}

void Put16(QByteArray& Bytes, qsizetype At, quint16 Value)
{
  qToLittleEndian(Value, Bytes.data() + At);
}

QByteArray DirectoryEntry(const QString& Name, char Type, quint32 RightSibling, quint32 Child, quint32 Start,
                          quint32 Size)
{
  QByteArray entry(EntryBytes, '\0');
  for (qsizetype i = 0; i < Name.size(); ++i)
    Put16(entry, 2 * i, Name[i].unicode());
  // The length is in bytes and counts the terminating zero: "Root Entry" has 10 characters and
  // gives 22. A name may have at most 31 characters, or it would run into this field.
  Put16(entry, 64, quint16(2 * (Name.size() + 1)));
  entry[66] = Type;
  entry[67] = 1; // black
  Put32(entry, 68, NoStream);
  Put32(entry, 72, RightSibling);
  Put32(entry, 76, Child);
  Put32(entry, 116, Start);
  Put32(entry, 120, Size);
  return entry;
}

} // namespace

QByteArray CompoundFile(QList<TCompoundStream> Streams)
{
  // Siblings are kept in a tree ordered by name length, then by the names in
  // capitals; each stream's right sibling is the next, which is such a tree.
  std::sort(Streams.begin(), Streams.end(), [](const TCompoundStream& A, const TCompoundStream& B) {
    return A.Name.size() != B.Name.size() ? A.Name.size() < B.Name.size() : A.Name.toUpper() < B.Name.toUpper();
  });
  qsizetype streamBytes = 0;
  for (TCompoundStream& stream : Streams) {
    // The padded length is also the size written to the directory, so a reader sees the added
    // zeros as part of the stream.
    stream.Bytes.resize(std::max(stream.Bytes.size(), SmallestRegularStream), '\0');
    streamBytes += (stream.Bytes.size() + SectorBytes - 1) / SectorBytes * SectorBytes;
  }
  // One entry more than the streams, for the root.
  const qsizetype entries = Streams.size() + 1;
  const quint32 directorySectors = quint32((entries * EntryBytes + SectorBytes - 1) / SectorBytes);
  QList<quint32> table(SectorBytes / 4, FreeSector);
  // The single table has 128 entries, one per sector, and must cover its own sector and the
  // directory as well as the streams.
  if (1 + directorySectors + streamBytes / SectorBytes > table.size())
    qFatal("a compound file of one allocation sector holds no more than 64 KB");
  table[0] = TableSector;
  // Links consecutive sectors: chain(2, 8) makes entries 2 to 8 point to 3 to 9 and ends the chain
  // at entry 9.
  const auto chain = [&](quint32 First, quint32 Count) {
    for (quint32 i = 0; i < Count; ++i)
      table[First + i] = i + 1 == Count ? EndOfChain : First + i + 1;
  };
  chain(1, directorySectors);
  QByteArray directory =
      DirectoryEntry(QStringLiteral("Root Entry"), 5, NoStream, Streams.isEmpty() ? NoStream : 1, EndOfChain, 0);
  QByteArray data;
  quint32 next = 1 + directorySectors;
  for (qsizetype i = 0; i < Streams.size(); ++i) {
    QByteArray bytes = Streams[i].Bytes;
    const quint32 size = quint32(bytes.size());
    bytes.resize((bytes.size() + SectorBytes - 1) / SectorBytes * SectorBytes, '\0');
    const quint32 sectors = quint32(bytes.size() / SectorBytes);
    chain(next, sectors);
    // Stream i is directory entry i + 1, the root being entry 0, so its right sibling is entry i +
    // 2.
    directory +=
        DirectoryEntry(Streams[i].Name, 2, i + 1 < Streams.size() ? quint32(i + 2) : NoStream, NoStream, next, size);
    data += bytes;
    next += sectors;
  }
  // Fills the last directory sector with empty entries; three used entries, for instance, leave
  // room for one.
  while (directory.size() < qsizetype(directorySectors) * SectorBytes) {
    QByteArray unused(EntryBytes, '\0');
    Put32(unused, 68, NoStream);
    Put32(unused, 72, NoStream);
    Put32(unused, 76, NoStream);
    directory += unused;
  }

  QByteArray header(SectorBytes, '\0');
  header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  Put16(header, 24, 0x003E);
  Put16(header, 26, 3);
  Put16(header, 28, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 for 512 bytes and, on the next line, 6 for the 64
  // bytes of a mini sector.
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  Put32(header, 44, 1);
  Put32(header, 48, 1);
  Put32(header, 56, SmallestRegularStream);
  Put32(header, 60, EndOfChain);
  Put32(header, 68, EndOfChain);
  // The header's list of table sectors has 109 places; just the first is used and names sector 0.
  for (qsizetype i = 0; i < 109; ++i)
    Put32(header, 76 + 4 * i, i == 0 ? 0 : FreeSector);
  QByteArray tableBytes(SectorBytes, '\0');
  for (qsizetype i = 0; i < table.size(); ++i)
    Put32(tableBytes, 4 * i, table[i]);
  return header + tableBytes + directory + data;
}

QByteArray EncryptedWorkbook()
{
  // The explicit length is needed because the literal holds zero bytes, at the first of which the
  // data would otherwise end.
  return CompoundFile({{QStringLiteral("EncryptionInfo"), QByteArray("\x04\x00\x04\x00\x40\x00\x00\x00", 8)},
                       {QStringLiteral("EncryptedPackage"), QByteArray(64, '\x5A')}});
}
