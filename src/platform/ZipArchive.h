#pragma once

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"

#include <QString>

#include <cstdint>

// Limits far above any package or update this system unpacks; an archive
// beyond one is refused before anything is written, so a small hostile file
// cannot fill the disk.
constexpr int64_t MaxZipEntries = 100000;
constexpr uint64_t MaxZipEntryBytes = uint64_t{1} << 30;
constexpr uint64_t MaxZipTotalBytes = uint64_t{4} << 30;
// Pictures, workbooks and databases pack at most a few hundred to one; an
// archive unpacking to more than this many times its own size is made of
// filler or repeats its data between entries, as bombs do. Archives that
// unpack to no more than the free bytes are let through whatever their ratio.
constexpr uint64_t MaxZipInflateRatio = 1000;
constexpr uint64_t ZipRatioFreeBytes = uint64_t{16} << 20;

// An archive that reads, whose entries cannot be put in the target folder
// (a folder that cannot be written, a full disk): the archive is not to blame.
class EZipTargetError : public EZipError {
public:
  using EZipError::EZipError;
};

// Unpacks every entry of ZipFile into Folder, creating the entries' folders
// and replacing files that exist. Every entry is checked before anything is
// written; refused are names that are empty or name Folder itself, that land
// outside Folder (an absolute name, a drive, a climb with "..", a symbolic
// link already in Folder that leads out), that name the archive itself, that
// are symbolic links, and archives beyond the limits above. Each entry is
// then read to its end, so its CRC and length are verified, into a temporary
// file beside its target; only when all are whole are they renamed into
// place. Any failure throws an EZipError naming the archive (an
// EZipTargetError when Folder refuses the entries) and leaves Folder as it was. A folder the user keeps has every entry on the disk before it
// is moved into place; a working copy (a staging folder in the temporary
// folder, rebuilt from the archive whenever it is needed) does not wait for
// the disk.
void UnzipArchive(const QString& ZipFile, const QString& Folder,
                  TFileReplacement::TDurability Durability = TFileReplacement::TDurability::OnDisk);

// Adds every file and subfolder of Folder, recursively, to ZipFile under names
// relative to Folder; ZipFile is created when missing and entries of the same
// name are replaced. Failures throw EZipError.
void ZipFolder(const QString& Folder, const QString& ZipFile);
