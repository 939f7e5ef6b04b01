#include "designer/page/KXDOld5Objects.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDOldRecords.h"
#include "document/KXDRecordBinding.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"

#include <memory>

bool TKXOld5ObjectReader::ReadRecords(TLittleEndianReader& Reader)
{
  try {
    while (!Reader.AtEnd()) {
      TOldBox Box;
      Box.Read(Reader);
      const auto Kind = static_cast<TOldRecordKind>(Reader.ReadUInt32());
      if (Kind == okGroup) {
        if (FLevel + 1 >= MaxGroupLevels)
          return false;
        TOldGroupStart Start;
        Start.Read(Reader);
        FLevels[static_cast<size_t>(++FLevel)] = {{}, Start.Count, 0};
        continue;
      }
      std::vector<TObjectOrGroup> Made;
      if (const TKXRecordBinding* Row = Old5BindingOf(Kind)) {
        std::vector<TKXGraphic*> Objects;
        for (auto& Object : Row->MakeOld5(Reader, Kind, Box, FPage))
          Objects.push_back(FPage.AdoptObject(std::move(Object)));
        // The lines of one polyline are one group.
        if (Objects.size() > 1)
          Made.push_back(NewGroup({Objects.begin(), Objects.end()}));
        else if (Objects.size() == 1)
          Made.push_back(Objects.front());
      } else if (!PassOverOldRecord(Reader, Kind))
        return true;
      AddMember(Made);
    }
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

TGroupInfo* TKXOld5ObjectReader::NewGroup(const std::vector<TObjectOrGroup>& Members)
{
  return FPage.Groups().AddNew(FPage.NewGroupID(), Members);
}

// A record that makes nothing (a shape that is not imported, a polyline of
// one point) still counts as one of its group's members; a group that ends
// up without members is not made.
void TKXOld5ObjectReader::AddMember(const std::vector<TObjectOrGroup>& Made)
{
  std::vector<TObjectOrGroup> Member = Made;
  while (FLevel >= 0) {
    TLevel& Level = FLevels[static_cast<size_t>(FLevel)];
    Level.Members.insert(Level.Members.end(), Member.begin(), Member.end());
    if (++Level.Received != Level.Expected)
      return;
    Member.clear();
    if (!Level.Members.empty())
      Member.push_back(NewGroup(Level.Members));
    Level = {};
    --FLevel;
  }
}
