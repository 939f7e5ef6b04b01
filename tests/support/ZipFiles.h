#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

struct TCraftedEntry {
  QByteArray Name;
  QByteArray Data;
  bool IsSymbolicLink = false;
};

// The time every crafted entry carries: 2026-01-01 00:00:00 UTC.
constexpr time_t CraftedEntryTime = 1767225600;

// Builds an archive entry by entry, with names no honest packer would write.
inline void WriteCraftedArchive(const QString& ZipFile, const QList<TCraftedEntry>& Entries)
{
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const TCraftedEntry& entry : Entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.Data.constData(), entry.Data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.Name.constData(), source, 0);
    ASSERT_GE(index, 0);
    // A fixed time makes the same entries the same bytes, as a release
    // server's archive of unchanged files is.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), CraftedEntryTime, 0);
    // An empty entry is stored: a deflate stream per entry makes an archive
    // of many of them take minutes under AddressSanitizer.
    if (entry.Data.isEmpty())
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (entry.IsSymbolicLink)
      zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}
