/*
 * Keeps objects in a map keyed by slot, so a huge index costs one entry, not a table that long.
 */
#include "platform/metafile/MetafileObjectTable.h"

#include <algorithm>

TMetafileObjectTable::TMetafileObjectTable(quint32 Slots, quint32 MaxSlots) : FSlotLimit(std::max(Slots, MaxSlots)) {}

void TMetafileObjectTable::AddToFreeSlot(const TWmfObject& Object)
{
  quint32 Slot = FFirstUnused;
  // With slots 0 to 2 taken and 1 deleted, the next object takes 1, the one after it 3.
  if (!FEmptied.empty())
    Slot = FEmptied.extract(FEmptied.begin()).value();
  else if (FFirstUnused < FSlotLimit)
    ++FFirstUnused;
  else
    return;
  FObjects[Slot] = Object;
}

void TMetafileObjectTable::Put(quint32 Index, const TWmfObject& Object)
{
  FObjects[Index] = Object;
}

void TMetafileObjectTable::Delete(quint32 Index)
{
  // Slots from FFirstUnused on are not noted, as counting up reaches them anyway.
  if (FObjects.erase(Index) != 0 && Index < FFirstUnused)
    FEmptied.insert(Index);
}

const TWmfObject* TMetafileObjectTable::Find(quint32 Index) const
{
  const auto Found = FObjects.find(Index);
  return Found == FObjects.end() ? nullptr : &Found->second;
}
