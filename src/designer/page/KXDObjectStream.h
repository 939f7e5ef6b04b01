#pragma once

#include "document/KXDFileStream.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TGroupInfo;
class TKXGraphic;
class TKXPageModel;
class TLittleEndianReader;
class TLittleEndianWriter;
struct TKXRecordBinding;
struct TRecordReadContext;

// How an object list is read: the version words in effect before reading
// (a stream without a word of its own is read at 301 or 302 by them), and
// what the page says about its type numbering.
struct TObjectListSettings {
  TDesignStreamContext Context;
  // A label of a version-6 .kvo page that was not written again since: the
  // type bytes of its version-6 lists follow the old numbering of the
  // stream's version, whichever reader meets them.
  bool Old6KvoNumbering = false;
  // Asked before a version-6 stream of a newer version is read; without an
  // answer of yes nothing is read.
  std::function<bool()> ConfirmNewerVersion;
};

// Writes and reads object list streams for one page: an optional version
// word, then object records and group records to the end. Clip files, label
// files, the clipboard and database-linked page records hold one. Writers
// always write the version word 430 and the current layout; a reader follows
// the version word of the stream it reads, never one left by another read.
class TKXObjectStream {
public:
  explicit TKXObjectStream(TKXPageModel& Page) : FPage(Page) {}

  // The type byte and the kind's record; a kind without a record is its type byte alone.
  static void SaveObject(TLittleEndianWriter& Writer, const TKXGraphic& Object);
  // One record for an outermost group: its nested groups at any depth, then itself.
  static void SaveGroupInfo(TLittleEndianWriter& Writer, const TGroupInfo& Group);
  // The version word, every object of the page and its outermost groups.
  // Each writer answers how many object records it wrote.
  int SaveAllObjectToStream(TLittleEndianWriter& Writer) const;
  // Part of the page: layer -2 the label's own objects, -1 the master
  // layer's, 0 the whole page, any other value the objects of that layer.
  // The outermost groups whose objects all belong to the part are written
  // with it, so that grouping survives a label switch.
  int SaveLayerToStream(TLittleEndianWriter& Writer, int Layer) const;
  // The given objects in the page's z-order, then the records of the given groups.
  int SaveObjectsToStream(TLittleEndianWriter& Writer, const std::vector<TKXGraphic*>& Objects,
                          const std::vector<TGroupInfo*>& Groups) const;

  // Reads onto the page, stored groups given new ids. Read receives the
  // objects in reading order; each gets the current layer and is shown, also
  // when an error ends the reading and passes on. The page is marked modified
  // only when the whole stream was read.
  void LoadObject(TLittleEndianReader& Reader, const TObjectListSettings& Settings, std::vector<TKXGraphic*>& Read);
  // Reads the objects into a list, ungrouped; group records are passed over
  // and the page is not changed.
  std::vector<std::unique_ptr<TKXGraphic>> LoadObjectList(TLittleEndianReader& Reader,
                                                          const TObjectListSettings& Settings);
  // The same for version-6 object lists, whose first two bytes are always
  // their version word. A list of the current layout (a label written again
  // since its page was converted) is read as LoadObject reads it.
  void LoadObject6(TLittleEndianReader& Reader, const TObjectListSettings& Settings, std::vector<TKXGraphic*>& Read);
  std::vector<std::unique_ptr<TKXGraphic>> LoadObject6List(TLittleEndianReader& Reader,
                                                           const TObjectListSettings& Settings);
  // A group record after its type byte. Ids of one record are distinct and
  // non-zero, each parent is 0 or a group of the record, without cycles and
  // at most MaxGroupNesting deep; anything else is damage.
  void LoadGroupInfo(TLittleEndianReader& Reader);

  static constexpr int MaxGroupNesting = 1000;

private:
  // How the records of one stream are read.
  struct TListRead {
    TDesignStreamContext Stream;
    bool Old6Readers = false;
    // A version-6 list holds only the kinds version 6 had; later type bytes
    // are passed over.
    bool Old6KindsOnly = false;
    bool Old6KvoNumbering = false;
    bool OnPage = false;
  };
  using TTake = std::function<void(std::unique_ptr<TKXGraphic>)>;

  // Reads records to the end; each object made is handed to Take.
  void ReadRecords(TLittleEndianReader& Reader, const TListRead& How, const TTake& Take);
  // The list reader after its version word: a whole reading onto the page.
  void ReadOntoPage(TLittleEndianReader& Reader, const TListRead& How, std::vector<TKXGraphic*>& Read);
  std::vector<std::unique_ptr<TKXGraphic>> ReadIntoList(TLittleEndianReader& Reader, const TListRead& How);
  // How a stream of the current layout is read, after its version word if it has one.
  static TListRead CurrentListRead(TLittleEndianReader& Reader, const TObjectListSettings& Settings);
  // How a version-6 stream is read after its version word; false when the reading was declined.
  static bool Old6ListRead(TLittleEndianReader& Reader, const TObjectListSettings& Settings, TListRead& How);
  int UniqueGroupID(int StoredID);

  TKXPageModel& FPage;
  // Stored group id to the page's new id, for one reading.
  std::map<int, int> FGroupIdMap;
};
