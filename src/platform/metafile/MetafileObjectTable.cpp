#include "platform/metafile/MetafileObjectTable.h"

TMetafileObjectTable::TMetafileObjectTable(quint32 Slots, quint32 MaxSlots) : FSlots(Slots), FMaxSlots(MaxSlots) {}

void TMetafileObjectTable::AddToFreeSlot(const TWmfObject& Object)
{
  // The slots are kept in order, so the first gap in their numbers is the
  // lowest empty one.
  quint32 Free = 0;
  for (const auto& Taken : FObjects) {
    if (Taken.first != Free)
      break;
    ++Free;
  }
  if (Free == FSlots) {
    if (FSlots >= FMaxSlots)
      return;
    ++FSlots;
  }
  FObjects[Free] = Object;
}

void TMetafileObjectTable::Put(quint32 Index, const TWmfObject& Object)
{
  FObjects[Index] = Object;
}

void TMetafileObjectTable::Delete(quint32 Index)
{
  FObjects.erase(Index);
}

const TWmfObject* TMetafileObjectTable::Find(quint32 Index) const
{
  const auto Found = FObjects.find(Index);
  return Found == FObjects.end() ? nullptr : &Found->second;
}
