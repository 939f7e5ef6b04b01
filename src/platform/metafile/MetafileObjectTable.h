#pragma once

#include "platform/metafile/WmfObjects.h"

#include <QtGlobal>

#include <map>
#include <set>

// The object table of a metafile's playback: the pens, brushes, fonts and
// regions its records create, each in a numbered slot until a record deletes
// it. A Windows metafile numbers its objects by the slot they take, an
// enhanced one names each slot in the creating record.
class TMetafileObjectTable {
public:
  // A table of Slots empty slots that adding to a free slot may grow to
  // MaxSlots.
  explicit TMetafileObjectTable(quint32 Slots = 0, quint32 MaxSlots = 0);

  // Object in the lowest empty slot; when every slot is taken, in a new one
  // past them, or nowhere once the table has MaxSlots.
  void AddToFreeSlot(const TWmfObject& Object);
  // Object in slot Index, in place of what the slot held.
  void Put(quint32 Index, const TWmfObject& Object);
  void Delete(quint32 Index);
  // The object in slot Index; null for an empty slot.
  const TWmfObject* Find(quint32 Index) const;

private:
  std::map<quint32, TWmfObject> FObjects;
  // The slots emptied by a deletion, all below FFirstUnused, from which on
  // no slot has held an object yet.
  std::set<quint32> FEmptied;
  quint32 FFirstUnused = 0;
  quint32 FSlotLimit;
};
