// Mutations that know a metafile's records: byte flips seldom make a valid
// record with a large count, so most inputs are changed a record at a time
// (a field set to a count or an edge value, a record repeated, grown,
// dropped or moved) and framed again, sizes and the header's totals
// included, so that the player reads what was meant. Inputs that are no
// metafile, and one change in eight, go to libFuzzer's own mutations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* Data, size_t Size, size_t MaxSize);

namespace {

constexpr size_t EmfHeaderFloor = 88;
constexpr uint32_t EmfSignature = 0x464D4520;
constexpr size_t WmfHeaderBytes = 18;
constexpr size_t PlaceableBytes = 22;
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// A record is repeated at most this many times in one change.
constexpr int MaxRepeats = 64;

uint32_t Get32(const uint8_t* At)
{
  return uint32_t(At[0]) | uint32_t(At[1]) << 8 | uint32_t(At[2]) << 16 | uint32_t(At[3]) << 24;
}

void Put32(uint8_t* At, uint32_t Value)
{
  for (int i = 0; i < 4; ++i)
    At[i] = uint8_t(Value >> (8 * i));
}

using TRecord = std::vector<uint8_t>;

// A value worth trying in a field: edges of the integer ranges, counts that
// ask for much work, small numbers, and nearby values of the one there.
uint32_t Interesting(std::mt19937& Random, uint32_t Was)
{
  static const uint32_t Values[] = {0,          1,          2,          3,          4,          5,
                                    8,          255,        256,        1000,       4096,       65535,
                                    65536,      1 << 20,    1 << 24,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                    0xFFFFFFFE, 0x00660046, 0x008800C6, 0x00EE0086};
  switch (Random() % 3) {
  case 0:
    return Values[Random() % std::size(Values)];
  case 1:
    return Was + uint32_t(int(Random() % 17) - 8);
  default:
    return Was * (1 + Random() % 16);
  }
}

class TFramedMetafile {
public:
  // Splits Data into its header and records; false when it is no metafile
  // whose records can be walked.
  bool Parse(const uint8_t* Data, size_t Size)
  {
    if (Size >= EmfHeaderFloor && Get32(Data) == 1 && Get32(Data + 40) == EmfSignature) {
      FEnhanced = true;
      const size_t HeaderBytes = Get32(Data + 4);
      if (HeaderBytes < EmfHeaderFloor || HeaderBytes > Size)
        return false;
      FHeader.assign(Data, Data + HeaderBytes);
      return Split(Data, Size, HeaderBytes);
    }
    const size_t Start = Size >= PlaceableBytes && Get32(Data) == PlaceableKey ? PlaceableBytes : 0;
    if (Size < Start + WmfHeaderBytes)
      return false;
    FEnhanced = false;
    FHeader.assign(Data, Data + Start + WmfHeaderBytes);
    return Split(Data, Size, Start + WmfHeaderBytes);
  }

  void Mutate(std::mt19937& Random)
  {
    if (FRecords.empty())
      return;
    const size_t Which = Random() % FRecords.size();
    TRecord& Record = FRecords[Which];
    // The first field after the record's own header.
    const size_t FieldsFrom = FEnhanced ? 8 : 6;
    switch (Random() % 6) {
    case 0:
    case 1: {
      if (Record.size() < FieldsFrom + 4)
        break;
      const size_t At = FieldsFrom + (Random() % ((Record.size() - FieldsFrom) / 2)) * 2;
      if (At + 4 <= Record.size())
        Put32(Record.data() + At, Interesting(Random, Get32(Record.data() + At)));
      break;
    }
    case 2: {
      const int Repeats = 1 + int(Random() % MaxRepeats);
      const TRecord Copy = Record;
      FRecords.insert(FRecords.begin() + std::ptrdiff_t(Which), size_t(Repeats), Copy);
      break;
    }
    case 3: {
      // Grown by repeating its own last fields, as a poly-record's points or
      // a gradient's shapes repeat.
      const size_t Tail = std::min<size_t>(Record.size() - FieldsFrom, 4 * (1 + Random() % 8));
      const TRecord Fields(Record.end() - std::ptrdiff_t(Tail), Record.end());
      for (uint32_t i = 0, Times = 1 + Random() % 256; i < Times; ++i)
        Record.insert(Record.end(), Fields.begin(), Fields.end());
      break;
    }
    case 4:
      FRecords.erase(FRecords.begin() + std::ptrdiff_t(Which));
      break;
    default:
      std::swap(Record, FRecords[Random() % FRecords.size()]);
      break;
    }
  }

  // The file framed again; 0 when it does not fit MaxSize.
  size_t Write(uint8_t* Data, size_t MaxSize)
  {
    std::vector<uint8_t> File = FHeader;
    for (TRecord& Record : FRecords) {
      const size_t Unit = FEnhanced ? 4 : 2;
      Record.resize((Record.size() + Unit - 1) / Unit * Unit);
      FEnhanced ? Put32(Record.data() + 4, uint32_t(Record.size())) : Put32(Record.data(), uint32_t(Record.size() / 2));
      File.insert(File.end(), Record.begin(), Record.end());
    }
    File.insert(File.end(), FEnd.begin(), FEnd.end());
    if (File.size() > MaxSize)
      return 0;
    if (FEnhanced) {
      Put32(File.data() + 48, uint32_t(File.size()));
      Put32(File.data() + 52, uint32_t(FRecords.size() + 2));
    } else {
      const size_t Start = FHeader.size() - WmfHeaderBytes;
      Put32(File.data() + Start + 6, uint32_t((File.size() - Start) / 2));
    }
    std::memcpy(Data, File.data(), File.size());
    return File.size();
  }

private:
  bool Split(const uint8_t* Data, size_t Size, size_t Offset)
  {
    while (Offset < Size) {
      const size_t Left = Size - Offset;
      const size_t Bytes =
          FEnhanced ? (Left >= 8 ? Get32(Data + Offset + 4) : 0) : (Left >= 6 ? size_t(Get32(Data + Offset)) * 2 : 0);
      if (Bytes < (FEnhanced ? 8U : 6U) || Bytes > Left)
        break;
      const bool End =
          FEnhanced ? Get32(Data + Offset) == 14 : Bytes == 6 && Data[Offset + 4] == 0 && Data[Offset + 5] == 0;
      (End ? FEnd : FRecords.emplace_back()).assign(Data + Offset, Data + Offset + Bytes);
      Offset += Bytes;
      if (End)
        break;
    }
    return !FRecords.empty();
  }

  bool FEnhanced = false;
  std::vector<uint8_t> FHeader;
  std::vector<TRecord> FRecords;
  TRecord FEnd;
};

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* Data, size_t Size, size_t MaxSize, unsigned int Seed)
{
  std::mt19937 Random(Seed);
  TFramedMetafile Metafile;
  if (Random() % 8 != 0 && Metafile.Parse(Data, Size)) {
    for (uint32_t i = 0, Changes = 1 + Random() % 3; i < Changes; ++i)
      Metafile.Mutate(Random);
    if (const size_t Written = Metafile.Write(Data, MaxSize))
      return Written;
  }
  return LLVMFuzzerMutate(Data, Size, MaxSize);
}
