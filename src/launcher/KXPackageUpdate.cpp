/*
 * Carries out one update pass, from the server's version file to the unpacked packages. Run checks
 * the installation, downloads the version file and judges its release against the local one;
 * RunVerified then replaces the launcher's file and takes the changed packages one by one through
 * InstallPackage and Unpack. A bool result tells whether the pass goes on, while FAllInstalled and
 * FNeedsAttention gather what went wrong on the way. The release is recorded last, and only if
 * FAllInstalled still holds. FCompleted and FMaximum, in archive bytes, carry the progress across
 * the separate downloads.
 */
#include "launcher/KXPackageUpdate.h"

#include "common/ReleaseRules.h"
#include "common/UpdateCheck.h"
#include "common/VersionDownload.h"
#include "common/uCommon.h"
#include "launcher/KXArchiveDownload.h"
#include "launcher/KXLauncherReplacement.h"
#include "launcher/KXUserFolderInstall.h"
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
  // The comparison is case-sensitive, so 'kxbasedir' finds no folder and InstallPackage refuses
  // the package.
  for (const auto& Target : Targets) {
    if (Kind == QLatin1String(Target.Kind))
      return Target.Folder;
  }
  return {};
}

TPackageUpdate::TPackageUpdate(TLauncherFolders Folders) : FFolders(std::move(Folders))
{
  // Received counts only the download under way, so the finished archives are added: with 300
  // bytes done and 200 received of the next, 500 is reported. FMaximum is 0 until the packages are
  // summed, which keeps the version file's and the launcher's downloads out of the progress.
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

// Only marks the pass and lists the line; the caller's return value decides whether the pass ends
// or goes on to the next package.
void TPackageUpdate::Refuse(const QString& Line)
{
  FAllInstalled = false;
  FNeedsAttention = true;
  Say(Line);
}

void TPackageUpdate::DownloadFailedBecause(const QString& Reason)
{
  FAllInstalled = false;
  FNeedsAttention = true;
  // The flags are set for a cancelled pass too; only the line is left out.
  if (!FCancelled)
    Say(QStringLiteral("%1: %2").arg(DownloadFailed, Reason));
}

void TPackageUpdate::Cancel()
{
  FCancelled = true;
  FClient.Abort();
}

QString TPackageUpdate::InstallationProblem() const
{
  if (!FFolders.Key.Problem.isEmpty())
    return FFolders.Key.Problem;
  if (const QString Problem = DownloadServerProblem(FFolders.ServerRoot); !Problem.isEmpty())
    return Problem;
  return ProgramFolderProblem(FFolders.ProgramFolder);
}

bool TPackageUpdate::Run()
{
  // Every pass starts afresh, so a Cancel made before Run has no effect.
  FCancelled = false;
  FAllInstalled = true;
  FNeedsAttention = false;
  FMaximum = 0;
  FCompleted = 0;
  if (const QString Problem = InstallationProblem(); !Problem.isEmpty()) {
    Refuse(Problem);
    return false;
  }
  // RunVerified leaves the package deadline on the shared client, so the default is put back
  // before the version file is fetched.
  FClient.SetDeadlineMs(THttpClient::DefaultDeadlineMs);
  const TVerifiedVersion Downloaded =
      DownloadVerifiedVersion(FClient, FFolders.ServerRoot, TempFolder(), FFolders.Key.Key);
  if (!Downloaded.File) {
    if (Downloaded.DownloadFailed)
      DownloadFailedBecause(Downloaded.Problem);
    else
      Refuse(Downloaded.Problem);
    return false;
  }
  TVersionFile Local(LocalVersionFile());
  if (!Local.DamageText().isEmpty()) {
    Refuse(Local.DamageText());
    return false;
  }
  const TReleaseJudgement Judgement = JudgeRelease(*Downloaded.File, Local, FFolders.Floor);
  if (Judgement.Verdict == TReleaseVerdict::Refused) {
    Refuse(Judgement.Reason);
    return false;
  }
  const QString Offered = Downloaded.File->SummaryVersion().trimmed();
  // The text must match exactly after trimming: 1.2 and 1.2.0 count as different releases. This
  // comes before the Current case, so a mismatch is refused even when nothing would be installed.
  if (!FFolders.OfferedRelease.isEmpty() && Offered != FFolders.OfferedRelease) {
    Refuse(QStringLiteral("The download server now offers release %1, not release %2 that the designer offered; "
                          "nothing is installed.")
               .arg(Offered, FFolders.OfferedRelease));
    return false;
  }
  if (Judgement.Verdict == TReleaseVerdict::Current)
    return true;
  // A write that fails below, such as in the user's folders, ends the whole pass, where a
  // package's EZipError only skips that package.
  try {
    return RunVerified(Local, *Downloaded.File);
  } catch (const EWriteError& Error) {
    Refuse(Error.Message());
    return false;
  }
}

bool TPackageUpdate::RunVerified(TVersionFile& Local, const TVersionFile& Downloaded)
{
  FClient.SetDeadlineMs(FPackageDeadlineMs);
  TLauncherReplacement Launcher(QDir(FFolders.ProgramFolder).filePath(LauncherProgramName), TempFolder(),
                                FFolders.ServerRoot);
  // The launcher's file comes first. A failed download ends the pass, but a refusal only clears
  // FAllInstalled: the packages are still installed and the release is left unrecorded.
  switch (Launcher.Run(FClient, Local, Downloaded)) {
  case TLauncherReplacement::TOutcome::DownloadFailed:
    DownloadFailedBecause(Launcher.Reason());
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
  // One refused package is enough to leave the release unrecorded, yet the pass still answers
  // true; NeedsAttention tells the two cases apart.
  if (FAllInstalled)
    Local.RecordRelease(Downloaded);
  return true;
}

QStringList TPackageUpdate::ChangedPackages(const TVersionFile& Local, const TVersionFile& Downloaded) const
{
  QStringList Changed;
  const int Count = Downloaded.PackageCount().value_or(0);
  for (int u = 1; u <= Count; ++u) {
    const QString Section = Downloaded.PackageSection(u).trimmed();
    // A section listed twice is taken once; otherwise its archive would be fetched and counted
    // twice.
    if (Section.isEmpty() || Changed.contains(Section) || !Downloaded.PackageDiffers(Section, Local))
      continue;
    Say(Downloaded.PackageKey(Section, DeliveredFileKey).trimmed());
    Changed.append(Section);
  }
  return Changed;
}

void TPackageUpdate::CopyPackageList(TVersionFile& Local, const TVersionFile& Downloaded, int Count) const
{
  if (Downloaded.PackageCountText().trimmed() != Local.PackageCountText().trimmed())
    Local.SetPackageCountText(Downloaded.PackageCountText().trimmed());
  // Sections are numbered from 1, and only entries that differ are written. Local entries beyond
  // Count stay as they are.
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
  if (Downloaded.PackageHash(Section) != Local.PackageHash(Section))
    Local.SetPackageHash(Section, Downloaded.PackageHash(Section));
}

bool TPackageUpdate::InstallPackage(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded)
{
  // Catches a Cancel that came while no download was under way to abort.
  if (FCancelled)
    return false;
  const qint64 Size = Downloaded.PackageArchiveSize(Section);
  // A package that is not wanted here still takes over the published keys, without any download.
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
  // Only bytes the signed version file vouches for are written, whatever
  // the folder: a picture or template is the user's to trust as much as a
  // program file.
  const QString Expected = Downloaded.PackageHash(Section);
  if (Expected.isEmpty()) {
    Refuse(QStringLiteral("%1: not verified, not installed.").arg(Name));
    return true;
  }

  TArchiveDownload Archive(TempFolder());
  switch (Archive.Fetch(FClient, QUrl(ServerUrl(FFolders.ServerRoot, PackagePath + ArchiveName)), ArchiveName, Size,
                        Expected)) {
  case TArchiveDownload::TOutcome::DownloadFailed:
    DownloadFailedBecause(Archive.Reason());
    return false;
  case TArchiveDownload::TOutcome::NotVerified:
    Refuse(QStringLiteral("%1: not verified, its download differs from the published one; not installed.").arg(Name));
    return true;
  case TArchiveDownload::TOutcome::Fetched:
    break;
  }
  // Added only after the fetch, because the progress handler counts the running download itself.
  FCompleted += Size;
  if (OnProgress)
    OnProgress(FCompleted, FMaximum);
  try {
    Unpack(Kind, Target, Archive, Local);
  } catch (const EZipError& Error) {
    Refuse(QStringLiteral("%1: %2").arg(Name, Error.Message()));
    return true;
  }
  // Reached only when Unpack did not throw, so a package that failed keeps its old keys.
  CopyPackageKeys(Section, Local, Downloaded);
  return true;
}

void TPackageUpdate::Unpack(const QString& Kind, const QString& Target, const TArchiveDownload& Archive,
                            TVersionFile& Local)
{
  // The program and version folders take the archive directly. Any other kind is unpacked into the
  // download's own folder first, so that each file can be compared with the user's before it is
  // copied.
  const bool UsersFolder = Kind != ProgramFolderKind && Kind != VersionFolderKind;
  const QString Folder = UsersFolder ? Archive.UnpackFolder() : Target;
  if (!QDir().mkpath(Folder))
    throw EZipError(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(Folder)));
  UnzipToFolder(Folder, Archive.File());
  if (!UsersFolder)
    return;
  TUserFolderInstall Install(Local, Kind, Target);
  Install.Install(Folder);
  // A kept file asks for attention but leaves FAllInstalled alone, so the package's keys are still
  // copied and the release can still be recorded.
  for (const QString& Kept : Install.KeptUserFiles()) {
    FNeedsAttention = true;
    Say(QStringLiteral("%1: your own file is kept; the update's version of it is not installed.")
            .arg(QDir::toNativeSeparators(QDir(Target).filePath(Kept))));
  }
}
