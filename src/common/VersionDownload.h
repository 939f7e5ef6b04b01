#pragma once

#include "common/UpdateCheck.h"

#include <QByteArray>
#include <QString>

#include <optional>

class THttpClient;

// The version archive on the download server, its detached Ed25519
// signature beside it, and the bounds of both.
extern const QString VersionArchivePath;
extern const QString VersionSignaturePath;
constexpr qint64 MaxVersionArchiveBytes = qint64{1} << 20;
constexpr qint64 MaxVersionFileBytes = qint64{1} << 20;
constexpr qint64 MaxSignatureBytes = 1024;

// The server's version file, present only when its signature verified and
// it lies within its bounds; otherwise why not, for the user.
struct TVerifiedVersion {
  std::optional<TVersionFile> File;
  QString Problem;
  // The server could not be reached or did not send the file whole.
  bool DownloadFailed = false;
};

// Downloads the version archive and its signature into a private folder below
// TempFolder, checks the signature with PublicKey before anything in the
// archive is read, unpacks the version file and checks its bounds. Nothing
// downloaded stays in TempFolder afterwards.
TVerifiedVersion DownloadVerifiedVersion(THttpClient& Client, const QString& ServerRoot, const QString& TempFolder,
                                         const QByteArray& PublicKey);
