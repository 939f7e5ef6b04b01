#include "platform/sheet/CompoundFile.h"

#include <QtEndian>

#include <algorithm>
#include <set>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr qint64 DirectoryEntryBytes = 128;
constexpr qint64 HeaderBytes = 512;

// Little-endian reads that give nothing past the end of the bytes.
std::optional<quint32> U32(const QByteArray& Bytes, qint64 At)
{
  if (At < 0 || At + 4 > Bytes.size())
    return std::nullopt;
  return qFromLittleEndian<quint32>(Bytes.constData() + At);
}

std::optional<quint16> U16(const QByteArray& Bytes, qint64 At)
{
  if (At < 0 || At + 2 > Bytes.size())
    return std::nullopt;
  return qFromLittleEndian<quint16>(Bytes.constData() + At);
}

QList<quint32> AsNumbers(const QByteArray& Bytes)
{
  QList<quint32> numbers;
  numbers.reserve(Bytes.size() / 4);
  for (qint64 at = 0; at + 4 <= Bytes.size(); at += 4)
    numbers << *U32(Bytes, at);
  return numbers;
}

// The directory entry of the stream of the first of Names the directory
// holds (Excel 97 files saved for Excel 5 too keep both workbook streams), or -1.
qint64 FindStreamEntry(const QByteArray& Directory, const QStringList& Names)
{
  constexpr char StreamEntry = 2;
  for (const QString& wanted : Names)
    for (qint64 at = 0; at + DirectoryEntryBytes <= Directory.size(); at += DirectoryEntryBytes) {
      const qint64 nameBytes = *U16(Directory, at + 64);
      if (nameBytes < 2 || nameBytes > 64 || Directory.at(at + 66) != StreamEntry)
        continue;
      const QString name =
          QString::fromUtf16(reinterpret_cast<const char16_t*>(Directory.constData() + at), nameBytes / 2 - 1);
      if (name.compare(wanted, Qt::CaseInsensitive) == 0)
        return at;
    }
  return -1;
}

} // namespace

TCompoundFile::TCompoundFile(const QByteArray& File) : FFile(File)
{
  FValid = ReadHeader();
}

std::optional<QByteArray> TCompoundFile::Fail(const QString& Why)
{
  if (FFailure.isEmpty())
    FFailure = Why;
  return std::nullopt;
}

bool TCompoundFile::ReadHeader()
{
  static const QByteArray Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (!FFile.startsWith(Signature)) {
    Fail(QStringLiteral("it is not an OLE compound file"));
    return false;
  }
  if (FFile.size() < HeaderBytes) {
    Fail(QStringLiteral("the file was cut short"));
    return false;
  }
  const quint16 sectorShift = *U16(FFile, 30), miniShift = *U16(FFile, 32);
  if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6) {
    Fail(QStringLiteral("the file is damaged: its header names sectors of an unknown size"));
    return false;
  }
  FSectorBytes = qint64(1) << sectorShift;
  FMiniSectorBytes = qint64(1) << miniShift;
  return ReadAllocationTable();
}

// The table's sectors are listed in the header, then in a chain of list
// sectors each ending with the next one's number.
bool TCompoundFile::ReadAllocationTable()
{
  const quint32 declaredSectors = *U32(FFile, 44);
  // No more of the table is read than the sectors of the file need, so a
  // list naming one table sector over and over costs nothing.
  const qint64 entriesPerSector = FSectorBytes / 4;
  const qint64 tableSectors = std::min<qint64>(declaredSectors, FFile.size() / FSectorBytes / entriesPerSector + 1);
  QList<quint32> sectors;
  for (int i = 0; i < 109 && sectors.size() < tableSectors; ++i)
    sectors << *U32(FFile, 76 + 4 * i);
  const qint64 perList = entriesPerSector - 1;
  std::set<quint32> seenLists;
  for (quint32 list = *U32(FFile, 68); sectors.size() < tableSectors;) {
    if (!seenLists.insert(list).second) {
      Fail(QStringLiteral("the file is damaged: its sector list loops"));
      return false;
    }
    const qint64 at = FSectorBytes + qint64(list) * FSectorBytes;
    if (at + FSectorBytes > FFile.size()) {
      Fail(QStringLiteral("the file was cut short"));
      return false;
    }
    for (qint64 i = 0; i < perList && sectors.size() < tableSectors; ++i)
      sectors << *U32(FFile, at + 4 * i);
    list = *U32(FFile, at + 4 * perList);
  }
  for (const quint32 sector : std::as_const(sectors)) {
    const qint64 at = FSectorBytes + qint64(sector) * FSectorBytes;
    if (at >= FFile.size()) {
      Fail(QStringLiteral("the file was cut short"));
      return false;
    }
    // Of a table sector that is the file's partial last one, the entries
    // past the end are unknown: a chain that reaches one is cut short.
    QList<quint32> entries = AsNumbers(FFile.mid(at, FSectorBytes));
    entries.resize(entriesPerSector, FreeSector);
    FTable << entries;
  }
  return true;
}

// The bytes of the chain starting at First, in sectors of SectorBytes taken
// from Area (the file, or the mini stream); nothing when it leaves the area,
// repeats a sector or breaks off. Writers leave the area's last sector
// partial when it holds no more: the chain's bytes then end with what of it
// is there, and the caller refuses a stream only if it needs more.
std::optional<QByteArray> TCompoundFile::Chain(quint32 First, const QList<quint32>& Table, const QByteArray& Area,
                                               qint64 SectorBytes, qint64 AreaStart)
{
  QByteArray bytes;
  std::set<quint32> seen;
  for (quint32 sector = First; sector != EndOfChain;) {
    const qint64 at = AreaStart + qint64(sector) * SectorBytes;
    if (!seen.insert(sector).second)
      return Fail(QStringLiteral("the file is damaged: a chain of its sectors loops"));
    if (sector >= Table.size() || at >= Area.size())
      return Fail(QStringLiteral("the file was cut short"));
    bytes += QByteArrayView(Area).sliced(at, std::min(SectorBytes, Area.size() - at));
    if (at + SectorBytes > Area.size())
      break;
    sector = Table[sector];
  }
  return bytes;
}

std::optional<QByteArray> TCompoundFile::Chain(quint32 First)
{
  return Chain(First, FTable, FFile, FSectorBytes, FSectorBytes);
}

std::optional<QByteArray> TCompoundFile::Directory()
{
  if (!FValid)
    return std::nullopt;
  const auto directory = Chain(*U32(FFile, 48));
  if (!directory || directory->size() < DirectoryEntryBytes)
    return Fail(QStringLiteral("the file is damaged: its directory cannot be read"));
  return directory;
}

bool TCompoundFile::Holds(const QString& Name)
{
  const auto directory = Directory();
  return directory && FindStreamEntry(*directory, {Name}) >= 0;
}

std::optional<QByteArray> TCompoundFile::Stream(const QStringList& Names)
{
  const auto directory = Directory();
  if (!directory)
    return std::nullopt;
  const qint64 entry = FindStreamEntry(*directory, Names);
  if (entry < 0)
    return Fail(QStringLiteral("it holds no %1 stream").arg(Names.value(0)));
  const quint32 start = *U32(*directory, entry + 116);
  const qint64 size = *U32(*directory, entry + 120);
  std::optional<QByteArray> stream;
  if (size >= *U32(FFile, 56)) {
    stream = Chain(start);
  } else {
    // Small streams live in the mini stream, which the root entry holds.
    const auto miniTable = Chain(*U32(FFile, 60));
    const auto miniStream = miniTable ? Chain(*U32(*directory, 116)) : std::nullopt;
    if (!miniTable || !miniStream)
      return std::nullopt;
    stream = Chain(start, AsNumbers(*miniTable), *miniStream, FMiniSectorBytes, 0);
  }
  if (!stream)
    return std::nullopt;
  if (stream->size() < size)
    return Fail(QStringLiteral("the file was cut short"));
  return stream->left(size);
}
