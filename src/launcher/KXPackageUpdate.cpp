#include "launcher/KXPackageUpdate.h"

#include "common/UpdateCheck.h"
#include "common/uCommon.h"
#include "platform/Exceptions.h"
#include "platform/HttpClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");
const QString VersionArchiveName = QStringLiteral("VantaMark9_ver.zip");
const QString VersionArchivePath = QStringLiteral("/update/VantaMark9/version/") + VersionArchiveName;
const QString PackagePath = QStringLiteral("/update/VantaMark9/PG/");
const QString DownloadFailed = QString::fromUtf8("다운로드 실패");
const QString ProgramFolderKind = QStringLiteral("KXBaseDir");
const QString VersionFolderKind = QStringLiteral("KXDocDir");

enum TPackageKey { DeliveredFileKey = 1, ArchiveKey = 5, TargetKindKey = 6, ArchiveSizeKey = 7 };

QString Sha256Of(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return {};
  QCryptographicHash Hash(QCryptographicHash::Sha256);
  if (!Hash.addData(&File))
    return {};
  return QString::fromLatin1(Hash.result().toHex());
}

qint64 ArchiveSize(const TVersionFile& File, const QString& Section)
{
  return File.PackageKey(Section, ArchiveSizeKey).trimmed().toLongLong();
}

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

TPackageUpdate::TPackageUpdate(TLauncherFolders Folders) : FFolders(std::move(Folders)) {}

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

bool TPackageUpdate::Run()
{
  const QDir Temp(TempFolder());
  if (!QDir().mkpath(Temp.path())) {
    Say(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(Temp.path())));
    return false;
  }
  QFile::remove(Temp.filePath(VersionArchiveName));
  QFile::remove(Temp.filePath(VersionFileName));
  THttpClient Client;
  if (!Client.Download(QUrl(ServerUrl(FFolders.ServerRoot, VersionArchivePath)), Temp.filePath(VersionArchiveName))
           .Success) {
    Say(DownloadFailed);
    return false;
  }
  try {
    UnzipToFolder(Temp.path(), Temp.filePath(VersionArchiveName));
  } catch (const EZipError& Error) {
    Say(Error.Message());
    return false;
  }
  TVersionFile Local(LocalVersionFile());
  const TVersionFile Downloaded(Temp.filePath(VersionFileName));
  if (!Local.DamageText().isEmpty()) {
    Say(Local.DamageText());
    return false;
  }
  const std::optional<int> Count = Downloaded.PackageCount();
  if (!Count) {
    Say(QStringLiteral("The server's version file gives no package count ('%1').").arg(Downloaded.PackageCountText()));
    return false;
  }
  try {
    const QStringList Changed = ChangedPackages(Local, Downloaded);
    CopyPackageList(Local, Downloaded, *Count);
    FMaximum = 0;
    FCompleted = 0;
    for (const QString& Section : Changed)
      FMaximum += ArchiveSize(Downloaded, Section);
    if (OnProgress)
      OnProgress(0, FMaximum);
    for (const QString& Section : Changed) {
      if (!InstallPackage(Section, Local, Downloaded))
        return false;
    }
    Local.SetSummary(Downloaded.SummaryMark().trimmed(), Downloaded.SummaryVersion().trimmed());
  } catch (const EWriteError& Error) {
    Say(Error.Message());
    return false;
  }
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
  const qint64 Size = ArchiveSize(Downloaded, Section);
  if (!Local.PackageDownloadWanted(Section)) {
    CopyPackageKeys(Section, Local, Downloaded);
    return true;
  }
  const QString Delivered = Downloaded.PackageKey(Section, DeliveredFileKey).trimmed();
  const QString Archive = Downloaded.PackageKey(Section, ArchiveKey).trimmed();
  const QString Kind = Downloaded.PackageKey(Section, TargetKindKey).trimmed();
  const QString Name = Delivered.isEmpty() ? Section : Delivered;
  if (!IsBareFileName(Delivered) || !IsBareFileName(Archive)) {
    Say(QStringLiteral("%1: skipped, the version file names its files with folders.").arg(Name));
    return true;
  }
  const QString Target = PackageTargetFolder(FFolders, Kind);
  if (Target.isEmpty()) {
    Say(QStringLiteral("%1: skipped, its target folder '%2' is unknown.").arg(Name, Kind));
    return true;
  }
  // Program files run as the user: only an archive the version file vouches
  // for is installed there. Pictures, clip art and templates may come without.
  const QString Expected = Downloaded.PackageHash(Section);
  if (Expected.isEmpty() && (Kind == ProgramFolderKind || Kind == VersionFolderKind)) {
    Say(QStringLiteral("%1: not verified, not installed.").arg(Name));
    return true;
  }

  const QString ArchiveFile = QDir(TempFolder()).filePath(Archive);
  THttpClient Client;
  Client.SetOnProgress([this](qint64 Received, qint64) {
    if (OnProgress)
      OnProgress(FCompleted + Received, FMaximum);
  });
  if (!Client.Download(QUrl(ServerUrl(FFolders.ServerRoot, PackagePath + Archive)), ArchiveFile).Success) {
    Say(DownloadFailed);
    return false;
  }
  FCompleted += Size;
  if (OnProgress)
    OnProgress(FCompleted, FMaximum);
  if (!Expected.isEmpty() && Sha256Of(ArchiveFile) != Expected) {
    QFile::remove(ArchiveFile);
    Say(QStringLiteral("%1: not verified, its download differs from the published one; not installed.").arg(Name));
    return true;
  }
  try {
    if (!QDir().mkpath(Target))
      throw EZipError(QStringLiteral("The folder '%1' cannot be created.").arg(QDir::toNativeSeparators(Target)));
    UnzipToFolder(Target, ArchiveFile);
  } catch (const EZipError& Error) {
    Say(QStringLiteral("%1: %2").arg(Name, Error.Message()));
    return true;
  }
  CopyPackageKeys(Section, Local, Downloaded);
  return true;
}
