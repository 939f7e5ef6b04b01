/*
 * Downloads an archive into a temporary folder of its own and, when a hash is given, checks it
 * before reporting the archive as fetched. The folder is made on construction, but a failure there
 * is only reported by Fetch.
 */
#include "launcher/KXArchiveDownload.h"

#include "platform/HttpClient.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>

namespace {

QString PrivateFolderTemplate(const QString& TempFolder)
{
  // QTemporaryDir does not create missing parent folders, so the path has to exist before FFolder
  // is built.
  QDir().mkpath(TempFolder);
  return QDir(TempFolder).filePath(QStringLiteral("package-XXXXXX"));
}

} // namespace

TArchiveDownload::TArchiveDownload(const QString& TempFolder) : FFolder(PrivateFolderTemplate(TempFolder)) {}

QString TArchiveDownload::UnpackFolder() const
{
  return FFolder.filePath(QStringLiteral("unpacked"));
}

TArchiveDownload::TOutcome TArchiveDownload::Fetch(THttpClient& Client, const QUrl& Url, const QString& ArchiveName,
                                                   qint64 MaximumBytes, const QString& ExpectedHash)
{
  if (!FFolder.isValid()) {
    FReason = FFolder.errorString();
    return TOutcome::DownloadFailed;
  }
  FFile = FFolder.filePath(ArchiveName);
  Client.SetSizeLimit(MaximumBytes > 0 ? MaximumBytes : DefaultMaximumBytes);
  const THttpResult Result = Client.Download(Url, FFile);
  if (!Result.Success) {
    FReason = Result.Reason;
    return TOutcome::DownloadFailed;
  }
  // An empty ExpectedHash skips the check, so a caller that needs it must refuse an empty one
  // beforehand.
  if (!ExpectedHash.isEmpty() && Sha256OfFile(FFile) != ExpectedHash) {
    QFile::remove(FFile);
    return TOutcome::NotVerified;
  }
  return TOutcome::Fetched;
}
