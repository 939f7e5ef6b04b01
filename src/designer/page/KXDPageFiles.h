#pragma once

#include "designer/page/KXDPageHeader.h"
#include "document/KXDFileStream.h"
#include "document/KXDSurface.h"

#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;
class TKXPageModel;
class TLittleEndianReader;

// What reading a page record gave: whether it was read whole, and whether
// it held the per-label form.
struct TKXPageRecordRead {
  bool Read = false;
  bool PerLabel = false;
};

// Reads and writes one page: its records in design containers and streams,
// and the design files of one page of every version. A view showing the
// page has the strip's pictures made again after a read; the page is read
// and written the same without one.
class TKXPageFiles {
public:
  explicit TKXPageFiles(TKXPageModel& Page) : FPage(Page) {}

  // The database-linked page record: kind 1, the sheet header and the page's
  // object list; the stream's size after it, as decimal text.
  QString SaveToKXStream_KVN(QIODevice& Stream);
  // The per-label page record: the design kind, the sheet header and one
  // entry (label number, size, bytes of its file) per label with content;
  // the total of the entries' sizes, as decimal text.
  QString SaveToKXStream_KVM(QIODevice& Stream);
  // Writes the page's record at the stream's position, the database-linked
  // form when UsedDB is set and the per-label form otherwise. A stream or a
  // label file that fails raises EKXError, the bytes written so far staying.
  bool SaveToKXStream(QIODevice& Stream);
  // Reads one page record that ends at the absolute position End of Stream,
  // written at version wVer: kind 1 the database-linked form, kinds 2 to 6
  // the per-label form whose label entries go to the label files. False
  // for another kind and for a damaged record, whose objects read so far stay.
  bool LoadFromKXStream(QIODevice& Stream, uint16_t wVer, qint64 End);
  // A design container's page: the record is read as LoadFromKXStream reads
  // it, for a page of the container's format, and the page starts without
  // undo steps.
  bool ReadContainerRecord(QIODevice& Stream, qint64 End, uint16_t Version, bool VantaMark9);
  // Writes the page's record into a design container: a page that names a
  // data file is written in the database-linked form.
  bool WriteContainerRecord(QIODevice& Stream);
  // Reads a design file of one page into the page, of any version before
  // the design container, which ReadDesignFile reads. False for a container,
  // a file that is no design file, a newer version the user declines, or a
  // file damaged after its head (the objects read so far stay).
  bool LoadFromFile(const QString& FileName);
  bool ConvertOld6VersionKvnFile(const QString& FileName);
  bool ConvertOldVersionKvnFile(const QString& FileName);

  // The page record alone, onto the page as it is: nothing is cleared and
  // the view hears nothing. Not read for another kind and for a damaged
  // record, whose objects read so far stay.
  TKXPageRecordRead ReadPageRecord(QIODevice& Stream, uint16_t wVer, qint64 End);

private:
  // Reads label entries to the end of a per-label record into the label
  // files, then the master's and the current label's objects onto the page;
  // Old6 reads the stored lists with the version-6 readers.
  void ReadLabelEntries(TLittleEndianReader& Reader, bool Old6);
  // Adds label LabelNo's stored objects to the page on the current layer;
  // damage in the file leaves what was read of it.
  void LoadStoredObjects(int LabelNo, bool Old6);
  // Reads a one-page file after its head, a whole page or its label
  // entries; false when the file was damaged.
  bool ReadOnePage(TLittleEndianReader& Reader, bool WholePage, bool PerLabel, bool Old6);
  // Takes the kind a read page takes: the page's ReadPagesAs, else Stored.
  void SetDesignTypeOnReading(TDesignType Stored);
  void TakeSheetHeader(const TSheetHeaderRecord& Header);
  // The label files of a page converted from a version-6 .kvo file, other
  // than the current label's, written again in the current layout, so that
  // the page keeps its objects wherever it is read next.
  void ReencodeOld6KvoLabels(uint16_t Old6Version, int LabelCount);

  TKXPageModel& FPage;
  // The version of the version-6 .kvo file converted into the page, until
  // its labels were written again; reading never takes it for the version
  // of another stream.
  std::optional<uint16_t> FOld6KvoVersion;
};
