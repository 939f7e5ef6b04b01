#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

// Where one page record lies in a design container.
struct TKXPageExtent {
  qint64 Offset = 0;
  qint64 Size = 0;
  bool operator==(const TKXPageExtent&) const = default;
};

// What a design container holds before its page records, with its page
// directory, as read and checked against the file.
struct TKXContainerHead {
  QByteArray Signature;
  // The page version of a file without a version word is the small value
  // found where the word would be.
  uint16_t Version = 0;
  QByteArray VersionText;
  uint32_t PageCount = 0;
  std::vector<TKXPageExtent> Extents;

  bool Linked() const;
  // Pages of a current-format container carry their table names.
  bool VantaMark9() const;
};

// The design container: a signature, the version word, the program's version
// text, the page count, one record per used page and the page directory. The
// page records are the pages' own; this unit writes and checks what is
// around them.
namespace DesignContainer {

constexpr uint16_t CurrentVersion = 430;
// Marks a one-page document linked to a data file, not a count.
constexpr uint32_t LinkedPageCount = 1000;
constexpr uint32_t MaxPages = 10;
constexpr qint64 SignatureBytes = 46;
constexpr qint64 DirectoryBytes = 256;
// The directory's byte count and text end every container.
constexpr qint64 TrailerBytes = 4 + DirectoryBytes;
// Longer than any version text a program writes; a longer one is damage.
constexpr uint32_t MaxVersionTextBytes = 255;

enum class TFileKind : uint8_t { NotDesign, OnePageFile, Container };

// By the signature: version-5 and version-6 files are one-page files, every
// other signature starting with the maker word a container.
TFileKind KindOf(const QByteArray& Signature);

// The directory text of the extents, blank-padded to its 256 characters.
QByteArray PageDirectory(const std::vector<TKXPageExtent>& Extents);
// The first Count items of a directory text; throws EReadError on an item
// that is not two decimal numbers.
std::vector<TKXPageExtent> ParsePageDirectory(const QByteArray& Directory, int Count);

// Writes page PageNo's record at the device's position; false, or EKXError,
// when it could not be written.
using TPageRecordWriter = std::function<bool(int PageNo, QIODevice& Device)>;
// Reads page PageNo's record, which ends at End and was written at Version,
// from the device's position; false when it could not be read.
using TPageRecordReader = std::function<bool(int PageNo, QIODevice& Device, qint64 End, uint16_t Version)>;

// Writes PageCount pages as a container at the device's position. Linked
// writes the page count 1000. False when a page record could not be written;
// the directory of the records before it still ends what was written.
bool Write(QIODevice& Device, int PageCount, bool Linked, const QByteArray& VersionText,
           const TPageRecordWriter& WritePage);

// Reads and checks the head and directory of a container: a page count of 1
// to 10 or 1000, a short version text, and directory items that follow one
// another from the first record to the directory. Throws EReadError otherwise.
TKXContainerHead ReadHead(QIODevice& Device);

// Reads the page records of Head with ReadPage: a linked container's one
// record straight from Device, every other page through its copy
// "veztemp_<n>.$$$" in TempDir. False when a record is not read whole;
// EWriteError, with the cause, when TempDir cannot take a copy.
bool ReadPages(QIODevice& Device, const TKXContainerHead& Head, const QString& TempDir,
               const TPageRecordReader& ReadPage);

} // namespace DesignContainer
