#pragma once

#include <QString>
#include <QTemporaryDir>

class THttpClient;
class QUrl;

// One package archive fetched into a private folder below the temp folder,
// bounded by the size the verified version file gives it and checked
// against its SHA-256 there. The folder and everything in it go with the
// object, so that no archive, whole or refused, stays in temp.
class TArchiveDownload {
public:
  // Archives whose version file gives no size are held to this.
  static constexpr qint64 DefaultMaximumBytes = qint64{512} << 20;

  enum class TOutcome { Fetched, DownloadFailed, NotVerified };

  explicit TArchiveDownload(const QString& TempFolder);

  // Downloads Url as ArchiveName, at most MaximumBytes (DefaultMaximumBytes
  // when 0); ExpectedHash, when not empty, must be the archive's SHA-256.
  TOutcome Fetch(THttpClient& Client, const QUrl& Url, const QString& ArchiveName, qint64 MaximumBytes,
                 const QString& ExpectedHash);

  // The downloaded archive, and a folder beside it to unpack into.
  const QString& File() const { return FFile; }
  QString UnpackFolder() const;
  // Why the download failed, for the list.
  const QString& Reason() const { return FReason; }

private:
  QTemporaryDir FFolder;
  QString FFile;
  QString FReason;
};
