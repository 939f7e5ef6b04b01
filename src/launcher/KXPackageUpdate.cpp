#include "launcher/KXPackageUpdate.h"

#include "common/UpdateCheck.h"
#include "common/VersionDownload.h"
#include "common/uCommon.h"
#include "launcher/KXArchiveDownload.h"
#include "launcher/KXLauncherReplacement.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");
const QString PackagePath = QStringLiteral("/update/VantaMark9/PG/");
const QString DownloadFailed = QString::fromUtf8("다운로드 실패");
const QString ProgramFolderKind = QStringLiteral("KXBaseDir");
const QString VersionFolderKind = QStringLiteral("KXDocDir");

enum TPackageKey { DeliveredFileKey = 1, ArchiveKey = 5, TargetKindKey = 6 };

} // namespace

QString PackageTargetFolder(const TLauncherFolders& Folders, const QString& Kind)
{
  const struct {
    const char* Kind;
    QString Folder;
  } Targets[] = {
      {"KXBaseDir", Folders.ProgramFolder},
      {"KXDocDir", Folders.VersionFolder},
      {"KXDocImageDir", QDir(Folders.DesignerDataFolder).filePath(QStringLiteral("Image"))},
      {"KXDocClipArtDir", QDir(Folders.DesignerDataFolder).filePath(QStringLiteral("ClipArt"))},
      {"KXDocTemplateDir", QDir(Folders.DesignerDataFolder).filePath(QStringLiteral("Template"))},
  };
  for (const auto& Target : Targets) {
    if (Kind == QLatin1String(Target.Kind))
      return Target.Folder;
  }
  return {};
}

TPackageUpdate::TPackageUpdate(TLauncherFolders Folders) : FFolders(std::move(Folders))
{
  FClient.SetOnProgress([this](qint64 Received, qint64) {
    if (OnProgress && FMaximum > 0)
      OnProgress(FCompleted + Received, FMaximum);
  });
}

QString TPackageUpdate::LocalVersionFile() const
{
  return QDir(FFolders.VersionFolder).filePath(VersionFileName);
}

QString TPackageUpdate::TempFolder() const
{
  return QDir(FFolders.VersionFolder).filePath(QStringLiteral("temp"));
}

void TPackageUpdate::Say(const QString& Line) const
{
  if (OnListLine)
    OnListLine(Line);
}

void TPackageUpdate::Refuse(const QString& Line)
{
  FAllInstalled = false;
  Say(Line);
}

void TPackageUpdate::Cancel()
{
  FCancelled = true;
  FClient.Abort();
}

bool TPackageUpdate::Run()
{
  FCancelled = false;
  FAllInstalled = true;
  FMaximum = 0;
  FCompleted = 0;
  FClient.SetDeadlineMs(THttpClient::DefaultDeadlineMs);
  const TVerifiedVersion Downloaded =
      DownloadVerifiedVersion(FClient, FFolders.ServerRoot, TempFolder(), FFolders.PublicKey);
  if (!Downloaded.File) {
    if (!FCancelled)
      Say(Downloaded.DownloadFailed ? DownloadFailed : Downloaded.Problem);
    return false;
  }
  TVersionFile Local(LocalVersionFile());
  if (!Local.DamageText().isEmpty()) {
    Say(Local.DamageText());
    return false;
  }
  try {
    return RunVerified(Local, *Downloaded.File);
  } catch (const EWriteError& Error) {
    Say(Error.Message());
    return false;
  }
}

bool TPackageUpdate::RunVerified(TVersionFile& Local, const TVersionFile& Downloaded)
{
  FClient.SetDeadlineMs(FPackageDeadlineMs);
  TLauncherReplacement Launcher(QDir(FFolders.ProgramFolder).filePath(LauncherProgramName), TempFolder(),
                                FFolders.ServerRoot);
  switch (Launcher.Run(FClient, Local, Downloaded)) {
  case TLauncherReplacement::TOutcome::DownloadFailed:
    if (!FCancelled)
      Say(DownloadFailed);
    return false;
  case TLauncherReplacement::TOutcome::Refused:
    Refuse(Launcher.Reason());
    break;
  case TLauncherReplacement::TOutcome::Replaced:
    Say(LauncherProgramName);
    break;
  case TLauncherReplacement::TOutcome::Current:
    break;
  }

  const QStringList Changed = ChangedPackages(Local, Downloaded);
  CopyPackageList(Local, Downloaded, Downloaded.PackageCount().value_or(0));
  for (const QString& Section : Changed)
    FMaximum += Downloaded.PackageArchiveSize(Section);
  if (OnProgress)
    OnProgress(0, FMaximum);
  for (const QString& Section : Changed) {
    if (!InstallPackage(Section, Local, Downloaded))
      return false;
  }
  if (FAllInstalled)
    Local.SetSummary(Downloaded.SummaryMark().trimmed(), Downloaded.SummaryVersion().trimmed());
  return true;
}

QStringList TPackageUpdate::ChangedPackages(const TVersionFile& Local, const TVersionFile& Downloaded) const
{
  QStringList Changed;
  const int Count = Downloaded.PackageCount().value_or(0);
  for (int u = 1; u <= Count; ++u) {
    const QString Section = Downloaded.PackageSection(u).trimmed();
    if (Section.isEmpty() || Changed.contains(Section))
      continue;
    for (int Key = 1; Key <= TVersionFile::PackageKeyCount; ++Key) {
      if (Downloaded.PackageKey(Section, Key).trimmed() != Local.PackageKey(Section, Key).trimmed()) {
        Say(Downloaded.PackageKey(Section, DeliveredFileKey).trimmed());
        Changed.append(Section);
        break;
      }
    }
  }
  return Changed;
}

void TPackageUpdate::CopyPackageList(TVersionFile& Local, const TVersionFile& Downloaded, int Count) const
{
  if (Downloaded.PackageCountText().trimmed() != Local.PackageCountText().trimmed())
    Local.SetPackageCountText(Downloaded.PackageCountText().trimmed());
  for (int n = 1; n <= Count; ++n) {
    const QString Section = Downloaded.PackageSection(n).trimmed();
    if (Section != Local.PackageSection(n).trimmed())
      Local.SetPackageSection(n, Section);
  }
}

void TPackageUpdate::CopyPackageKeys(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded) const
{
  for (int Key = 1; Key <= TVersionFile::PackageKeyCount; ++Key) {
    const QString Value = Downloaded.PackageKey(Section, Key).trimmed();
    if (Value != Local.PackageKey(Section, Key).trimmed())
      Local.SetPackageKey(Section, Key, Value);
  }
}

bool TPackageUpdate::InstallPackage(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded)
{
  if (FCancelled)
    return false;
  const qint64 Size = Downloaded.PackageArchiveSize(Section);
  if (!Local.PackageDownloadWanted(Section)) {
    CopyPackageKeys(Section, Local, Downloaded);
    return true;
  }
  const QString Delivered = Downloaded.PackageKey(Section, DeliveredFileKey).trimmed();
  const QString ArchiveName = Downloaded.PackageKey(Section, ArchiveKey).trimmed();
  const QString Kind = Downloaded.PackageKey(Section, TargetKindKey).trimmed();
  const QString Name = Delivered.isEmpty() ? Section : Delivered;
  if (!IsBareFileName(Delivered) || !IsBareFileName(ArchiveName)) {
    Refuse(QStringLiteral("%1: skipped, the version file names its files with folders.").arg(Name));
    return true;
  }
  const QString Target = PackageTargetFolder(FFolders, Kind);
  if (Target.isEmpty()) {
    Refuse(QStringLiteral("%1: skipped, its target folder '%2' is unknown.").arg(Name, Kind));
    return true;
  }
  // Program files run as the user: only an archive the signed version file
  // vouches for is installed there. Pictures, clip art and templates may
  // come without.
  const QString Expected = Downloaded.PackageHash(Section);
  if (Expected.isEmpty() && (Kind == ProgramFolderKind || Kind == VersionFolderKind)) {
    Refuse(QStringLiteral("%1: not verified, not installed.").arg(Name));
    return true;
  }

  TArchiveDownload Archive(TempFolder());
  switch (Archive.Fetch(FClient, QUrl(ServerUrl(FFolders.ServerRoot, PackagePath + ArchiveName)), ArchiveName, Size,
                        Expected)) {
  case TArchiveDownload::TOutcome::DownloadFailed:
    if (!FCancelled)
      Say(DownloadFailed);
    return false;
  case TArchiveDownload::TOutcome::NotVerified:
    Refuse(QStringLiteral("%1: not verified, its download differs from the published one; not installed.").arg(Name));
    return true;
  case TArchiveDownload::TOutcome::Fetched:
    break;
  }
  FCompleted += Size;
  if (OnProgress)
    OnProgress(FCompleted, FMaximum);
  try {
    if (!QDir().mkpath(Target))
      throw EZipError(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(Target)));
    UnzipToFolder(Target, Archive.File());
  } catch (const EZipError& Error) {
    Refuse(QStringLiteral("%1: %2").arg(Name, Error.Message()));
    return true;
  }
  CopyPackageKeys(Section, Local, Downloaded);
  return true;
}
