#include "platform/sheet/XlsRecordScan.h"

#include <QtEndian>

#include <algorithm>
#include <set>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr int DirectoryEntryBytes = 128;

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

// The compound file's sectors and their allocation table.
class TCompoundFile {
public:
  explicit TCompoundFile(const QByteArray& File) : FFile(File) {}

  bool ReadHeader()
  {
    static const QByteArray Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const auto sectorShift = U16(FFile, 30), miniShift = U16(FFile, 32);
    if (!FFile.startsWith(Signature) || !sectorShift || !miniShift || (*sectorShift != 9 && *sectorShift != 12) ||
        *miniShift != 6)
      return false;
    FSectorBytes = qint64(1) << *sectorShift;
    FMiniSectorBytes = qint64(1) << *miniShift;
    return ReadAllocationTable();
  }

  // The bytes of the chain starting at First, in sectors of SectorBytes taken
  // from Area (the file, or the mini stream); nothing when it leaves the
  // area, repeats a sector or breaks off.
  std::optional<QByteArray> Chain(quint32 First, const QList<quint32>& Table, const QByteArray& Area,
                                  qint64 SectorBytes, qint64 HeaderBytes) const
  {
    QByteArray bytes;
    std::set<quint32> seen;
    for (quint32 sector = First; sector != EndOfChain;) {
      const qint64 at = HeaderBytes + qint64(sector) * SectorBytes;
      if (sector >= Table.size() || !seen.insert(sector).second || at + SectorBytes > Area.size())
        return std::nullopt;
      bytes += Area.mid(at, SectorBytes);
      sector = Table[sector];
    }
    return bytes;
  }

  std::optional<QByteArray> Chain(quint32 First) const
  {
    return Chain(First, FTable, FFile, FSectorBytes, FSectorBytes);
  }

  qint64 MiniSectorBytes() const { return FMiniSectorBytes; }
  const QByteArray& File() const { return FFile; }

private:
  // The table's sectors are listed in the header, then in a chain of list
  // sectors each ending with the next one's number.
  bool ReadAllocationTable()
  {
    const auto declaredSectors = U32(FFile, 44), firstList = U32(FFile, 68);
    if (!declaredSectors || !firstList)
      return false;
    // No more of the table is read than the sectors of the file need, so a
    // list naming one table sector over and over costs nothing.
    const qint64 entriesPerSector = FSectorBytes / 4;
    const qint64 tableSectors = std::min<qint64>(*declaredSectors, FFile.size() / FSectorBytes / entriesPerSector + 1);
    QList<quint32> sectors;
    for (int i = 0; i < 109 && sectors.size() < tableSectors; ++i)
      sectors << *U32(FFile, 76 + 4 * i);
    const qint64 perList = entriesPerSector - 1;
    std::set<quint32> seenLists;
    for (quint32 list = *firstList; sectors.size() < tableSectors;) {
      if (!seenLists.insert(list).second)
        return false;
      const qint64 at = FSectorBytes + qint64(list) * FSectorBytes;
      for (qint64 i = 0; i < perList && sectors.size() < tableSectors; ++i) {
        const auto sector = U32(FFile, at + 4 * i);
        if (!sector)
          return false;
        sectors << *sector;
      }
      const auto next = U32(FFile, at + 4 * perList);
      if (!next)
        return false;
      list = *next;
    }
    for (const quint32 sector : std::as_const(sectors)) {
      const qint64 at = FSectorBytes + qint64(sector) * FSectorBytes;
      if (at + FSectorBytes > FFile.size())
        return false;
      for (qint64 i = 0; i < entriesPerSector; ++i)
        FTable << *U32(FFile, at + 4 * i);
    }
    return true;
  }

  const QByteArray& FFile;
  qint64 FSectorBytes = 512;
  qint64 FMiniSectorBytes = 64;
  QList<quint32> FTable;
};

QList<quint32> AsNumbers(const QByteArray& Bytes)
{
  QList<quint32> numbers;
  for (qint64 at = 0; at + 4 <= Bytes.size(); at += 4)
    numbers << *U32(Bytes, at);
  return numbers;
}

// The workbook stream ("Workbook", or "Book" in files of Excel 5).
std::optional<QByteArray> WorkbookStream(const TCompoundFile& Compound)
{
  const QByteArray& file = Compound.File();
  const auto directory = Compound.Chain(*U32(file, 48));
  if (!directory || directory->size() < DirectoryEntryBytes)
    return std::nullopt;
  for (qint64 entry = 0; entry + DirectoryEntryBytes <= directory->size(); entry += DirectoryEntryBytes) {
    const qint64 nameBytes = *U16(*directory, entry + 64);
    if (nameBytes < 2 || nameBytes > 64)
      continue;
    const QString name =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(directory->constData() + entry), nameBytes / 2 - 1);
    if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
      continue;
    const quint32 start = *U32(*directory, entry + 116);
    const qint64 size = *U32(*directory, entry + 120);
    std::optional<QByteArray> stream;
    if (size >= *U32(file, 56)) {
      stream = Compound.Chain(start);
    } else {
      // Small streams live in the mini stream, which the root entry holds.
      const auto miniTable = Compound.Chain(*U32(file, 60));
      const auto miniStream = Compound.Chain(*U32(*directory, 116));
      if (!miniTable || !miniStream)
        return std::nullopt;
      stream = Compound.Chain(start, AsNumbers(*miniTable), *miniStream, Compound.MiniSectorBytes(), 0);
    }
    if (!stream || stream->size() < size)
      return std::nullopt;
    return stream->left(size);
  }
  return std::nullopt;
}

bool IsValueRecord(quint16 Type)
{
  switch (Type) {
  case 0x0006: // FORMULA
  case 0x00BD: // MULRK
  case 0x00D6: // RSTRING
  case 0x00FD: // LABELSST
  case 0x0203: // NUMBER
  case 0x0204: // LABEL
  case 0x0205: // BOOLERR
  case 0x027E: // RK
    return true;
  default:
    return false;
  }
}

bool IsBlankRecord(quint16 Type)
{
  return Type == 0x0201 /* BLANK */ || Type == 0x00BE /* MULBLANK */;
}

// The range a DIMENSION record names: rows first to one past the last, then
// columns; 32-bit rows in Excel 97 and later, 16-bit ones before.
bool NamesCells(const QByteArray& Stream, quint16 Type, qint64 Data, quint16 Length)
{
  constexpr quint16 Dimension = 0x0200;
  if (Type == Dimension && Length == 14)
    return *U32(Stream, Data + 4) > *U32(Stream, Data) && *U16(Stream, Data + 10) > *U16(Stream, Data + 8);
  if (Type == Dimension && Length == 10)
    return *U16(Stream, Data + 2) > *U16(Stream, Data) && *U16(Stream, Data + 6) > *U16(Stream, Data + 4);
  return false;
}

// The records of the sheet whose BOF record starts at Offset, up to its EOF
// or the end of the stream; charts embedded in it are substreams of their own
// and skipped.
std::optional<TXlsSheetRecords> ReadSheet(const QByteArray& Stream, qint64 Offset)
{
  constexpr quint16 Bof = 0x0809, Eof = 0x000A;
  if (U16(Stream, Offset) != Bof)
    return std::nullopt;
  TXlsSheetRecords sheet;
  int depth = 0;
  for (qint64 at = Offset; at < Stream.size();) {
    const auto type = U16(Stream, at), length = U16(Stream, at + 2);
    if (!type || !length || at + 4 + *length > Stream.size())
      return std::nullopt;
    if (*type == Bof)
      ++depth;
    else if (*type == Eof && --depth == 0)
      break;
    else if (depth == 1 && IsValueRecord(*type))
      ++sheet.ValueCells;
    else if (depth == 1 && IsBlankRecord(*type))
      ++sheet.BlankCells;
    else if (depth == 1 && NamesCells(Stream, *type, at + 4, *length))
      sheet.DeclaresCells = true;
    at += 4 + *length;
  }
  return sheet;
}

} // namespace

std::optional<QList<TXlsSheetRecords>> ScanXlsSheets(const QByteArray& File)
{
  TCompoundFile compound(File);
  if (!compound.ReadHeader())
    return std::nullopt;
  const auto stream = WorkbookStream(compound);
  if (!stream)
    return std::nullopt;
  // The workbook's own substream lists each sheet (BOUNDSHEET) with the
  // place of its BOF record; it ends at its EOF. Sheets of every kind count,
  // as freexl lists them all.
  constexpr quint16 BoundSheet = 0x0085, Eof = 0x000A;
  QList<TXlsSheetRecords> sheets;
  for (qint64 at = 0;;) {
    const auto type = U16(*stream, at), length = U16(*stream, at + 2);
    if (!type || !length || at + 4 + *length > stream->size())
      return std::nullopt;
    if (*type == Eof)
      return sheets;
    if (*type == BoundSheet && *length >= 6) {
      const auto sheet = ReadSheet(*stream, *U32(*stream, at + 4));
      if (!sheet)
        return std::nullopt;
      sheets << *sheet;
    }
    at += 4 + *length;
  }
}
