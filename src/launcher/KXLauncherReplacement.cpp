/*
 * Replaces the launcher's program file with the one a differing release publishes. Run compares
 * the two version files, fetches the archive against its hash, unpacks it and has Install put the
 * new file in place. Only after that are the launcher entries copied into Local, so a refused or
 * failed run leaves them as they were. FReason then tells why it was refused or failed.
 */
#include "launcher/KXLauncherReplacement.h"

#include "common/UpdateCheck.h"
#include "common/uCommon.h"
#include "launcher/KXArchiveDownload.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {

const QString LauncherArchiveName = QStringLiteral("VantaMark9_Launcher.zip");
const QString LauncherArchivePath = QStringLiteral("/update/VantaMark9/PG/") + LauncherArchiveName;
constexpr int LauncherFileKey = 1;

} // namespace

TLauncherReplacement::TLauncherReplacement(QString ProgramFile, QString TempFolder, QString ServerRoot)
    : FProgramFile(std::move(ProgramFile)), FTempFolder(std::move(TempFolder)), FServerRoot(std::move(ServerRoot))
{
}

TLauncherReplacement::TOutcome TLauncherReplacement::Refuse(const QString& Reason)
{
  // Both texts go in with one arg call, so a percent sign in Reason is not taken for a place
  // marker.
  FReason = QStringLiteral("%1: %2").arg(LauncherProgramName, Reason);
  return TOutcome::Refused;
}

TLauncherReplacement::TOutcome TLauncherReplacement::Run(THttpClient& Client, TVersionFile& Local,
                                                         const TVersionFile& Downloaded)
{
  // A release without a launcher entry keeps the launcher there is.
  if (!Downloaded.LauncherDiffers(Local) || Downloaded.LauncherKey(LauncherFileKey).trimmed().isEmpty())
    return TOutcome::Current;
  if (Downloaded.LauncherKey(LauncherFileKey).trimmed() != LauncherProgramName)
    return Refuse(QStringLiteral("skipped, the version file names another program file."));
  const QString Expected = Downloaded.LauncherHash();
  // TArchiveDownload skips its check for an empty hash, so an entry without one has to stop here.
  if (Expected.isEmpty())
    return Refuse(QStringLiteral("not verified, not installed."));

  // Its folder goes when Run returns, by whatever path, so Install has to copy the program out
  // before that.
  TArchiveDownload Archive(FTempFolder);
  switch (Archive.Fetch(Client, QUrl(ServerUrl(FServerRoot, LauncherArchivePath)), LauncherArchiveName,
                        Downloaded.LauncherArchiveSize(), Expected)) {
  case TArchiveDownload::TOutcome::DownloadFailed:
    FReason = Archive.Reason();
    return TOutcome::DownloadFailed;
  case TArchiveDownload::TOutcome::NotVerified:
    return Refuse(QStringLiteral("not verified, its download differs from the published one; not installed."));
  case TArchiveDownload::TOutcome::Fetched:
    break;
  }
  try {
    if (!QDir().mkpath(Archive.UnpackFolder()))
      return Refuse(QStringLiteral("its archive cannot be unpacked."));
    UnzipToFolder(Archive.UnpackFolder(), Archive.File());
  } catch (const EZipError& Error) {
    return Refuse(Error.Message());
  }
  const QString Unpacked = QDir(Archive.UnpackFolder()).filePath(LauncherProgramName);
  if (!QFileInfo(Unpacked).isFile())
    return Refuse(QStringLiteral("its archive holds no program file of that name."));
  if (!Install(Unpacked))
    return Refuse(QStringLiteral("'%1' cannot be replaced.").arg(QDir::toNativeSeparators(FProgramFile)));
  for (int Key = 1; Key <= TVersionFile::PackageKeyCount; ++Key) {
    const QString Value = Downloaded.LauncherKey(Key).trimmed();
    // Compared and stored trimmed, so surrounding spaces alone cause no write.
    if (Value != Local.LauncherKey(Key).trimmed())
      Local.SetLauncherKey(Key, Value);
  }
  if (Downloaded.LauncherHash() != Local.LauncherHash())
    Local.SetLauncherHash(Downloaded.LauncherHash());
  return TOutcome::Replaced;
}

bool TLauncherReplacement::Install(const QString& Source)
{
  // Staged beside the program file, because a rename cannot cross file systems.
  const QString Staging = FProgramFile + QStringLiteral(".new");
  // QFile::copy refuses to overwrite, so a copy left by an interrupted run has to go first.
  QFile::remove(Staging);
  if (!QFile::copy(Source, Staging))
    return false;
  // Read and execute for everyone, write for the owner only (0755). Set before the rename, so that
  // the program can be started as soon as it has its name.
  QFile::setPermissions(Staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
  // rename() replaces the name in one step; the running launcher keeps its
  // old file open until it ends.
  std::error_code Error;
  std::filesystem::rename(QFile::encodeName(Staging).toStdString(), QFile::encodeName(FProgramFile).toStdString(),
                          Error);
  // A failed rename leaves the old program file in place, and only the staged copy is cleared
  // away.
  if (Error)
    QFile::remove(Staging);
  return !Error;
}
