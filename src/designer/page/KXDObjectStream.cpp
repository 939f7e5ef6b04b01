/*
 * Writes design objects and their groups as a stream of records and reads them back, onto the page
 * or into a loose list. A stream is an optional version word followed by records that each start
 * with a type byte. The word decides which readers and numbering apply, and ReadRecords then feeds
 * each object to the page or the list. Objects carry their group's id and are written before the
 * groups, because LoadGroupInfo collects members from objects already on the page. Stored group
 * ids are replaced by new ones during a reading, so they cannot clash with the page's own.
 */
#include "designer/page/KXDObjectStream.h"

#include "designer/page/KXDGroups.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDObject.h"
#include "document/KXDOld6Records.h"
#include "document/KXDRecordBinding.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QtEndian>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint16_t WrittenVersion = 430;
constexpr uint16_t NewestOld6Version = 230;
constexpr uint16_t PlainStreamVersion = 301;
constexpr uint8_t GroupRecordType = static_cast<uint8_t>(TObjectType::otGroupInfo);
constexpr uint8_t LastOld6Type = static_cast<uint8_t>(TObjectType::otCustomWord);
constexpr qint64 GroupEntryBytes = 8;

bool IsOld6Word(uint16_t Word)
{
  return Word == 200 || Word == 220 || Word == 222;
}

bool IsCurrentWord(uint16_t Word)
{
  return Word == 303 || Word == 400 || Word == 410 || Word == 420 || Word == 430;
}

struct TGroupEntry {
  int32_t GroupID = 0;
  int32_t ParentGroupID = 0;
};

[[noreturn]] void ThrowDamagedGroups(const QString& What)
{
  throw EReadError(QStringLiteral("The stored groups are damaged: %1").arg(What));
}

// Each entry is two 32-bit ids. The count is checked against the bytes left before the vector is
// sized, so a damaged count is not used for the allocation.
std::vector<TGroupEntry> ReadGroupEntries(TLittleEndianReader& Reader)
{
  const uint32_t Count = Reader.ReadUInt32();
  Reader.RequireRemaining(Count, GroupEntryBytes);
  std::vector<TGroupEntry> Entries(Count);
  for (TGroupEntry& Entry : Entries) {
    Entry.GroupID = Reader.ReadInt32();
    Entry.ParentGroupID = Reader.ReadInt32();
  }
  return Entries;
}

// The entries must describe groups nested as a forest: distinct ids that are
// not 0, parents inside the record, no cycle and a bounded depth, so that
// walking the groups later always ends.
void CheckGroupEntries(const std::vector<TGroupEntry>& Entries, int MaxNesting)
{
  // Ids are indexed in a first pass, since an entry's parent may come later in the record.
  std::unordered_map<int32_t, size_t> IndexOf;
  for (size_t Index = 0; Index < Entries.size(); ++Index) {
    const TGroupEntry& Entry = Entries[Index];
    if (Entry.GroupID == 0)
      ThrowDamagedGroups(QStringLiteral("a group without an id"));
    if (Entry.ParentGroupID == Entry.GroupID)
      ThrowDamagedGroups(QStringLiteral("group %1 is its own parent").arg(Entry.GroupID));
    if (!IndexOf.emplace(Entry.GroupID, Index).second)
      ThrowDamagedGroups(QStringLiteral("group %1 is listed twice").arg(Entry.GroupID));
  }
  // Depth of each entry, worked out once; a walk that meets an entry still in
  // progress has found a cycle.
  constexpr int InProgress = -1;
  // 0 means not visited, InProgress means on the current walk, and a positive value is the
  // finished depth, with 1 for an outermost group.
  std::vector<int> Depth(Entries.size(), 0);
  for (size_t Start = 0; Start < Entries.size(); ++Start) {
    std::vector<size_t> Path;
    size_t Index = Start;
    int Known = 0;
    while (true) {
      if (Depth[Index] == InProgress)
        ThrowDamagedGroups(QStringLiteral("group %1 contains itself").arg(Entries[Index].GroupID));
      if (Depth[Index] > 0) {
        Known = Depth[Index];
        break;
      }
      Depth[Index] = InProgress;
      Path.push_back(Index);
      const int32_t Parent = Entries[Index].ParentGroupID;
      if (Parent == 0)
        break;
      const auto Found = IndexOf.find(Parent);
      if (Found == IndexOf.end())
        ThrowDamagedGroups(
            QStringLiteral("the parent %1 of group %2 is missing").arg(Parent).arg(Entries[Index].GroupID));
      Index = Found->second;
    }
    // The walk went from inner to outer, so depths are handed out backwards. For group 1 in 2 in
    // 3, group 3 gets 1, group 2 gets 2 and group 1 gets 3. A walk that stopped at a finished
    // entry counts on from that entry's depth.
    for (auto Step = Path.rbegin(); Step != Path.rend(); ++Step) {
      Depth[*Step] = ++Known;
      if (Known > MaxNesting)
        ThrowDamagedGroups(QStringLiteral("groups nested more than %1 deep").arg(MaxNesting));
    }
  }
}

} // namespace

// An object type without a record binding is written as its type byte alone, which ReadRecords
// passes over in the same way.
void TKXObjectStream::SaveObject(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto Type = static_cast<uint8_t>(Object.ObjectType());
  Writer.WriteByte(Type);
  if (const TKXRecordBinding* Row = RecordBindingOf(Type))
    Row->WriteCurrent(Writer, Object);
}

// One record holds an outermost group and all groups below it; members are not listed, as they
// carry the ids themselves. The group itself comes last, after its nested groups, which gives the
// reader the order TGroups needs. With two nested groups the record is 1 + 4 + 3 x 8 = 29 bytes.
void TKXObjectStream::SaveGroupInfo(TLittleEndianWriter& Writer, const TGroupInfo& Group)
{
  std::vector<TGroupInfo*> Nested;
  Group.GetMemberGroups(Nested);
  Writer.WriteByte(GroupRecordType);
  Writer.WriteUInt32(static_cast<uint32_t>(Nested.size() + 1));
  for (const TGroupInfo* Member : Nested) {
    Writer.WriteInt32(Member->GroupID());
    Writer.WriteInt32(Member->ParentGroupID());
  }
  Writer.WriteInt32(Group.GroupID());
  Writer.WriteInt32(Group.ParentGroupID());
}

int TKXObjectStream::SaveAllObjectToStream(TLittleEndianWriter& Writer) const
{
  Writer.WriteUInt16(WrittenVersion);
  for (const auto& Object : FPage.Objects())
    SaveObject(Writer, *Object);
  // Nested groups are skipped here because SaveGroupInfo writes them with their outermost group;
  // writing them again would make the reading fail as stored twice.
  for (int Index = 0; Index < FPage.Groups().Count(); ++Index)
    if (const TGroupInfo* Group = FPage.Groups().GetItem(Index); Group->ParentGroupID() == 0)
      SaveGroupInfo(Writer, *Group);
  return FPage.ObjectCount();
}

namespace {

// Layer -2 stands for all layers above 10000 and -1 for layers 1 to 10000; other values match one
// layer exactly.
bool InLayer(const TKXGraphic& Object, int Layer)
{
  switch (Layer) {
  case -2:
    return Object.Layer() > 10000;
  case -1:
    return Object.Layer() >= 1 && Object.Layer() <= 10000;
  default:
    return Object.Layer() == Layer;
  }
}

} // namespace

int TKXObjectStream::SaveLayerToStream(TLittleEndianWriter& Writer, int Layer) const
{
  if (Layer == 0)
    return SaveAllObjectToStream(Writer);
  std::vector<TKXGraphic*> Objects;
  for (const auto& Object : FPage.Objects())
    if (InLayer(*Object, Layer))
      Objects.push_back(Object.get());
  std::vector<TGroupInfo*> Groups;
  for (int Index = 0; Index < FPage.Groups().Count(); ++Index) {
    TGroupInfo* Group = FPage.Groups().GetItem(Index);
    if (Group->ParentGroupID() != 0)
      continue;
    std::vector<TKXGraphic*> Members;
    Group->GetMemberObjects(Members);
    // A group is written only if it has objects and all of them, at any depth, are in the layer.
    // The empty test is needed because all_of is true for an empty list.
    if (!Members.empty() &&
        std::all_of(Members.begin(), Members.end(), [Layer](const TKXGraphic* M) { return InLayer(*M, Layer); }))
      Groups.push_back(Group);
  }
  return SaveObjectsToStream(Writer, Objects, Groups);
}

int TKXObjectStream::SaveObjectsToStream(TLittleEndianWriter& Writer, const std::vector<TKXGraphic*>& Objects,
                                         const std::vector<TGroupInfo*>& Groups) const
{
  Writer.WriteUInt16(WrittenVersion);
  const std::unordered_set<const TKXGraphic*> Listed(Objects.begin(), Objects.end());
  int Written = 0;
  // Walking the page instead of the caller's list writes the objects in page order, whatever order
  // they were listed in. Objects that are not on the page are neither written nor counted.
  for (const auto& Object : FPage.Objects())
    if (Listed.contains(Object.get())) {
      SaveObject(Writer, *Object);
      ++Written;
    }
  for (const TGroupInfo* Group : Groups)
    SaveGroupInfo(Writer, *Group);
  return Written;
}

TKXObjectStream::TListRead TKXObjectStream::CurrentListRead(TLittleEndianReader& Reader,
                                                            const TObjectListSettings& Settings)
{
  TListRead How;
  How.Stream = Settings.Context;
  // Only the stream's own word says which layout its records have.
  How.Stream.SourceStreamVersion = 0;
  const uint16_t Before = Settings.Context.DesignStreamVersion;
  // The word is only peeked at, because a stream without one starts directly with a record whose
  // bytes must not be consumed. The bytes AE 01 read as 430; fewer than two bytes left count as no
  // word.
  const uint16_t Word = Reader.Remaining() >= 2 ? qFromLittleEndian<uint16_t>(Reader.PeekBytes(2).constData()) : 0;
  if (IsOld6Word(Word) || IsCurrentWord(Word)) {
    Reader.Skip(2);
    How.Stream.DesignStreamVersion = Word;
    How.Stream.Old6StreamVersion = Word;
    How.Old6Readers = IsOld6Word(Word);
    How.Old6KvoNumbering = How.Old6Readers && Settings.Old6KvoNumbering;
  } else // streams of versions 301 and 302 carry no word
    How.Stream.DesignStreamVersion = Before == 301 || Before == 302 ? Before : PlainStreamVersion;
  return How;
}

bool TKXObjectStream::Old6ListRead(TLittleEndianReader& Reader, const TObjectListSettings& Settings, TListRead& How)
{
  // A stream with a current version word is read the current way even when it was opened as an old
  // one.
  if (Reader.Remaining() >= 2 && IsCurrentWord(qFromLittleEndian<uint16_t>(Reader.PeekBytes(2).constData()))) {
    How = CurrentListRead(Reader, Settings);
    return true;
  }
  const uint16_t Word = Reader.ReadUInt16();
  // A word above 230 that is not a current one needs the caller's consent; without a callback it
  // is refused, and nothing after the word is read.
  if (Word > NewestOld6Version && !(Settings.ConfirmNewerVersion && Settings.ConfirmNewerVersion()))
    return false;
  How.Stream = Settings.Context;
  How.Stream.SourceStreamVersion = 0;
  How.Stream.DesignStreamVersion = Word;
  How.Stream.Old6StreamVersion = Word;
  How.Old6Readers = true;
  How.Old6KindsOnly = true;
  How.Old6KvoNumbering = Settings.Old6KvoNumbering;
  return true;
}

// The same stored id gives the same new id throughout a reading, so objects, groups and parent
// links still match after the change. ReadOntoPage empties the map before and after, so that two
// readings of one stream make separate groups.
int TKXObjectStream::UniqueGroupID(int StoredID)
{
  const auto Found = FGroupIdMap.find(StoredID);
  if (Found != FGroupIdMap.end())
    return Found->second;
  return FGroupIdMap[StoredID] = FPage.NewGroupID();
}

void TKXObjectStream::ReadRecords(TLittleEndianReader& Reader, const TListRead& How, const TTake& Take)
{
  TRecordReadContext Context{FPage, How.Stream, How.OnPage, [this](int StoredID) { return UniqueGroupID(StoredID); }};
  while (!Reader.AtEnd()) {
    uint8_t Type = Reader.ReadByte();
    // Old type numbers are translated first, as the tests below compare against current ones. A
    // number with no counterpart is passed over.
    if (How.Old6KvoNumbering) {
      const auto Current = Old6KvoObjectType(Type, How.Stream.Old6StreamVersion);
      if (!Current)
        continue;
      Type = *Current;
    }
    if (Type == GroupRecordType) {
      if (How.OnPage)
        LoadGroupInfo(Reader);
      else
        ReadGroupEntries(Reader);
      continue;
    }
    const TKXRecordBinding* Row = RecordBindingOf(Type);
    if (Row == nullptr || (How.Old6KindsOnly && Type > LastOld6Type))
      continue;
    // Old streams use a type's old reader where it has one, and the current reader otherwise.
    const TRecordReader ReadRecord = How.Old6Readers && Row->ReadOld6 ? Row->ReadOld6 : Row->ReadCurrent;
    Take(ReadRecord(Reader, Context));
  }
}

void TKXObjectStream::ReadOntoPage(TLittleEndianReader& Reader, const TListRead& How, std::vector<TKXGraphic*>& Read)
{
  FGroupIdMap.clear();
  // Runs on failure too: objects read before the damage stay on the page, so they also need the
  // current layer and visibility. It covers everything in Read, including what the caller had put
  // there.
  const auto Finish = [&] {
    for (TKXGraphic* Object : Read) {
      Object->SetLayer(FPage.CurrentLayer());
      Object->SetVisible(true);
    }
    FGroupIdMap.clear();
  };
  try {
    // Each object is adopted at once, so that a group record later in the stream finds it on the
    // page.
    ReadRecords(Reader, How,
                [&](std::unique_ptr<TKXGraphic> Object) { Read.push_back(FPage.AdoptObject(std::move(Object))); });
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  FPage.SetModified(true);
}

std::vector<std::unique_ptr<TKXGraphic>> TKXObjectStream::ReadIntoList(TLittleEndianReader& Reader,
                                                                       const TListRead& How)
{
  std::vector<std::unique_ptr<TKXGraphic>> Objs;
  ReadRecords(Reader, How, [&](std::unique_ptr<TKXGraphic> Object) { Objs.push_back(std::move(Object)); });
  return Objs;
}

void TKXObjectStream::LoadObject(TLittleEndianReader& Reader, const TObjectListSettings& Settings,
                                 std::vector<TKXGraphic*>& Read)
{
  TListRead How = CurrentListRead(Reader, Settings);
  How.OnPage = true;
  ReadOntoPage(Reader, How, Read);
}

std::vector<std::unique_ptr<TKXGraphic>> TKXObjectStream::LoadObjectList(TLittleEndianReader& Reader,
                                                                         const TObjectListSettings& Settings)
{
  return ReadIntoList(Reader, CurrentListRead(Reader, Settings));
}

void TKXObjectStream::LoadObject6(TLittleEndianReader& Reader, const TObjectListSettings& Settings,
                                  std::vector<TKXGraphic*>& Read)
{
  TListRead How;
  if (!Old6ListRead(Reader, Settings, How)) {
    FPage.SetModified(true);
    return;
  }
  How.OnPage = true;
  ReadOntoPage(Reader, How, Read);
}

std::vector<std::unique_ptr<TKXGraphic>> TKXObjectStream::LoadObject6List(TLittleEndianReader& Reader,
                                                                          const TObjectListSettings& Settings)
{
  TListRead How;
  if (!Old6ListRead(Reader, Settings, How))
    return {};
  return ReadIntoList(Reader, How);
}

// Builds and checks the groups off the page and lists them at the very end, so a damaged record
// leaves the page's groups as they were.
void TKXObjectStream::LoadGroupInfo(TLittleEndianReader& Reader)
{
  const std::vector<TGroupEntry> Entries = ReadGroupEntries(Reader);
  CheckGroupEntries(Entries, MaxGroupNesting);
  std::unordered_set<int> PageIDs;
  for (int Index = 0; Index < FPage.Groups().Count(); ++Index)
    PageIDs.insert(FPage.Groups().GetItem(Index)->GroupID());
  std::vector<std::unique_ptr<TGroupInfo>> Made;
  for (const TGroupEntry& Entry : Entries) {
    auto Group = std::make_unique<TGroupInfo>();
    Group->SetGroupID(UniqueGroupID(Entry.GroupID));
    Group->SetParentGroupID(Entry.ParentGroupID == 0 ? 0 : UniqueGroupID(Entry.ParentGroupID));
    // New ids are handed out per reading, so a match here means that an earlier record of this
    // stream already stored the same group.
    if (PageIDs.contains(Group->GroupID()))
      ThrowDamagedGroups(QStringLiteral("group %1 is stored twice").arg(Entry.GroupID));
    Made.push_back(std::move(Group));
  }
  // Members by the ids they point at, each list in page or record order.
  std::unordered_map<int, std::vector<TKXGraphic*>> ObjectsOf;
  for (const auto& Object : FPage.Objects())
    if (Object->GroupID() != 0)
      ObjectsOf[Object->GroupID()].push_back(Object.get());
  std::unordered_map<int, std::vector<TGroupInfo*>> GroupsOf;
  for (const auto& Group : Made)
    GroupsOf[Group->ParentGroupID()].push_back(Group.get());
  // Each group gets its objects first and then its nested groups. Add writes the ids again, with
  // the values they already have.
  for (const auto& Group : Made) {
    for (TKXGraphic* Object : ObjectsOf[Group->GroupID()])
      Group->Add(Object);
    for (TGroupInfo* Nested : GroupsOf[Group->GroupID()])
      Group->Add(Nested);
  }
  // Moving the owners leaves the groups in place, so the member pointers stay valid. Record order
  // is kept, which puts nested groups before the ones that contain them as SaveGroupInfo wrote
  // them.
  for (auto& Group : Made)
    FPage.Groups().Add(std::move(Group));
}
