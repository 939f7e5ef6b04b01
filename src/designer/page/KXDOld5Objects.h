#pragma once

#include "designer/page/KXDGroups.h"

#include <array>
#include <cstdint>
#include <vector>

class TKXPageModel;
class TLittleEndianReader;

// Reads the records of a version-5 design file onto a page, after its sheet
// header: each a box, a kind and the kind's data, made into objects by the
// kinds' rows, with group starts nesting what follows them. The layout nests
// groups at most ten levels deep.
class TKXOld5ObjectReader {
public:
  explicit TKXOld5ObjectReader(TKXPageModel& Page) : FPage(Page) {}

  static constexpr int MaxGroupLevels = 10;

  // Reads to the end of the stream, to a kind that ends the file or to an
  // eleventh group level; a record that cannot be read ends the file too.
  // Objects made before stay either way. True when the stream was read to
  // its end or to a kind that ends it.
  bool ReadRecords(TLittleEndianReader& Reader);

private:
  struct TLevel {
    std::vector<TObjectOrGroup> Members;
    uint32_t Expected = 0;
    uint32_t Received = 0;
  };

  // Adds a record's outcome to the innermost open group, closing every group that is then complete.
  void AddMember(const std::vector<TObjectOrGroup>& Made);
  TGroupInfo* NewGroup(const std::vector<TObjectOrGroup>& Members);

  TKXPageModel& FPage;
  std::array<TLevel, MaxGroupLevels> FLevels;
  int FLevel = -1;
};
