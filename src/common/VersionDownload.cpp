/*
 * Fetches the server's version archive and its signature and hands back the version file only
 * after signature, size and bounds have passed. The steps run in a fixed order inside a temporary
 * folder: download both, verify the archive's bytes, unpack, measure, check the bounds. The first
 * step that fails ends the run with a text for the user, built by Refused or, for a failed
 * transfer, by DownloadFailed, which also marks the result as a download failure.
 */
#include "common/VersionDownload.h"

#include "common/uCommon.h"
#include "platform/Exceptions.h"
#include "platform/HttpClient.h"
#include "platform/SignatureCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

const QString VersionArchivePath = QStringLiteral("/update/VantaMark9/version/VantaMark9_ver.zip");
// Built from VersionArchivePath, so it must stay below it: these globals are initialised from top
// to bottom.
const QString VersionSignaturePath = VersionArchivePath + QStringLiteral(".sig");

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");

TVerifiedVersion Refused(const QString& Problem)
{
  return {std::nullopt, Problem, false};
}

// The reason names the address and what went wrong there (where a refused
// redirect led, or why the transfer ended), besides the status it answered.
TVerifiedVersion DownloadFailed(const THttpResult& Result)
{
  // The status is shown only when it is an error by itself: a 404 adds ' (HTTP 404)', while a
  // transfer that broke off after a 200, or got no status, gives the reason alone.
  const bool Answered = Result.HttpStatus > 0 && (Result.HttpStatus < 200 || Result.HttpStatus > 299);
  return {std::nullopt,
          QStringLiteral("The version information cannot be downloaded%1: %2")
              .arg(Answered ? QStringLiteral(" (HTTP %1)").arg(Result.HttpStatus) : QString(), Result.Reason),
          true};
}

QByteArray ReadWhole(const QString& FileName)
{
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TVerifiedVersion DownloadVerifiedVersion(THttpClient& Client, const QString& ServerRoot, const QString& TempFolder,
                                         const QByteArray& PublicKey)
{
  if (!QDir().mkpath(TempFolder))
    return Refused(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(TempFolder)));
  // Deletes itself and its contents when the function returns, on the failure paths too.
  const QTemporaryDir work(QDir(TempFolder).filePath(QStringLiteral("version-XXXXXX")));
  if (!work.isValid())
    return Refused(
        QStringLiteral("No folder for the download can be made in '%1'.").arg(QDir::toNativeSeparators(TempFolder)));
  const QString archive = work.filePath(QStringLiteral("VantaMark9_ver.zip"));

  Client.SetSizeLimit(MaxVersionArchiveBytes);
  const THttpResult download = Client.Download(QUrl(ServerUrl(ServerRoot, VersionArchivePath)), archive);
  if (!download.Success)
    return DownloadFailed(download);
  Client.SetSizeLimit(MaxSignatureBytes);
  const THttpResult signature = Client.Get(QUrl(ServerUrl(ServerRoot, VersionSignaturePath)));
  if (!signature.Success)
    return DownloadFailed(signature);
  Client.SetSizeLimit(THttpClient::DefaultSizeLimit);
  if (!VerifyEd25519(ReadWhole(archive), signature.Body, PublicKey))
    return Refused(QStringLiteral("The version information from the download server does not carry a valid "
                                  "signature of the release key; nothing from it is used."));

  const QString unpacked = work.filePath(QStringLiteral("unpacked"));
  try {
    if (!QDir().mkpath(unpacked))
      throw EZipError(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(unpacked)));
    UnzipToFolder(unpacked, archive);
  } catch (const EZipError& error) {
    return Refused(error.Message());
  }
  const QFileInfo versionFile(QDir(unpacked).filePath(VersionFileName));
  if (!versionFile.isFile())
    return Refused(QStringLiteral("The downloaded version information holds no version file."));
  // The download limit covers only the packed bytes, and a small archive can unpack to much more,
  // so the size is measured again before TVersionFile gets the file. Exactly 1048576 bytes still
  // pass.
  if (versionFile.size() > MaxVersionFileBytes)
    return Refused(
        QStringLiteral("The server's version file is damaged: it is larger than %1 bytes.").arg(MaxVersionFileBytes));
  TVersionFile file(versionFile.filePath());
  if (const QString problem = file.BoundsProblem(); !problem.isEmpty())
    return Refused(problem);
  return {std::move(file), {}, false};
}
