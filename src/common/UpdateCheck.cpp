#include "common/UpdateCheck.h"

#include "common/uCommon.h"
#include "platform/Exceptions.h"
#include "platform/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");
const QString VersionArchiveName = QStringLiteral("VantaMark9_ver.zip");
const QString LauncherArchiveName = QStringLiteral("VantaMark9_Launcher.zip");
const QString VersionArchivePath = QStringLiteral("/update/VantaMark9/version/") + VersionArchiveName;
const QString LauncherArchivePath = QStringLiteral("/update/VantaMark9/PG/") + LauncherArchiveName;
const QString LauncherSection = QStringLiteral("VANTAMARK9_LAN");
const QString SummarySection = QStringLiteral("SUMMARY_CHECK");
const QString PackagesSection = QStringLiteral("DETAILE_CHECK");

TUpdateCheckResult Failed(const QString& Reason)
{
  return {TUpdateAnswer::CheckFailed, Reason};
}

// Copies Source over Target so that Target is either the old or the whole new file.
bool ReplaceFile(const QString& Source, const QString& Target)
{
  const QString staging = Target + QStringLiteral(".new");
  QFile::remove(staging);
  if (!QFile::copy(Source, staging))
    return false;
  QFile::setPermissions(staging, QFile::permissions(staging) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                     QFileDevice::ExeOther);
  QFile::remove(Target);
  if (!QFile::rename(staging, Target)) {
    QFile::remove(staging);
    return false;
  }
  return true;
}

} // namespace

bool IsBareFileName(const QString& Name)
{
  return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") &&
         !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) && !Name.contains(QLatin1Char(':'));
}

QString ServerUrl(const QString& Root, const QString& Path)
{
  QString root = Root;
  while (root.endsWith(QLatin1Char('/')))
    root.chop(1);
  return root + Path;
}

TVersionFile::TVersionFile(const QString& FileName) : FIni(FileName) {}

bool TVersionFile::UpdatesSwitchedOff() const
{
  return FIni.ReadString(QStringLiteral("GLOBAL_UPDATE"), QStringLiteral("GLOBAL_UPDATE")) == QLatin1String("N");
}

QString TVersionFile::SummaryMark() const
{
  return FIni.ReadString(SummarySection, QStringLiteral("PG_UPDATE"));
}

QString TVersionFile::SummaryVersion() const
{
  return FIni.ReadString(SummarySection, QStringLiteral("PG_VER"));
}

void TVersionFile::SetSummary(const QString& Mark, const QString& Version)
{
  FIni.WriteString(SummarySection, QStringLiteral("PG_UPDATE"), Mark);
  FIni.WriteString(SummarySection, QStringLiteral("PG_VER"), Version);
}

QString TVersionFile::LauncherKey(int Key) const
{
  return FIni.ReadString(LauncherSection, QString::number(Key));
}

void TVersionFile::SetLauncherKey(int Key, const QString& Value)
{
  FIni.WriteString(LauncherSection, QString::number(Key), Value);
}

std::optional<int> TVersionFile::PackageCount() const
{
  const QString text = PackageCountText().trimmed();
  if (text.isEmpty())
    return 0;
  bool number = false;
  const int count = text.toInt(&number);
  if (!number || count < 0)
    return std::nullopt;
  return count;
}

QString TVersionFile::PackageCountText() const
{
  return FIni.ReadString(PackagesSection, QStringLiteral("PG_CNT"));
}

void TVersionFile::SetPackageCountText(const QString& Value)
{
  FIni.WriteString(PackagesSection, QStringLiteral("PG_CNT"), Value);
}

QString TVersionFile::PackageSection(int n) const
{
  return FIni.ReadString(PackagesSection, QStringLiteral("PG_%1").arg(n));
}

void TVersionFile::SetPackageSection(int n, const QString& Section)
{
  FIni.WriteString(PackagesSection, QStringLiteral("PG_%1").arg(n), Section);
}

QString TVersionFile::PackageKey(const QString& Section, int Key) const
{
  return FIni.ReadString(Section, QString::number(Key));
}

void TVersionFile::SetPackageKey(const QString& Section, int Key, const QString& Value)
{
  FIni.WriteString(Section, QString::number(Key), Value);
}

QString TVersionFile::PackageHash(const QString& Section) const
{
  return FIni.ReadString(Section, QStringLiteral("SHA256")).trimmed().toLower();
}

bool TVersionFile::PackageDownloadWanted(const QString& Section) const
{
  const QString mark = FIni.ReadString(Section, QStringLiteral("SOYN"));
  return mark.isEmpty() || mark == QLatin1String("Y");
}

int CompareVersions(const QString& Left, const QString& Right)
{
  const QStringList left = Left.trimmed().split(QLatin1Char('.'));
  const QStringList right = Right.trimmed().split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
    const QString a = left.value(i, QStringLiteral("0")).trimmed();
    const QString b = right.value(i, QStringLiteral("0")).trimmed();
    bool aNumber = false, bNumber = false;
    const qulonglong x = a.toULongLong(&aNumber);
    const qulonglong y = b.toULongLong(&bNumber);
    if (aNumber && bNumber) {
      if (x != y)
        return x < y ? -1 : 1;
    } else if (const int order = a.compare(b); order != 0) {
      return order;
    }
  }
  return 0;
}

TUpdateCheck::TUpdateCheck(TUpdateLocations Locations) : FLocations(std::move(Locations)) {}

QString TUpdateCheck::LocalVersionFile() const
{
  return QDir(FLocations.BaseFolder).filePath(VersionFileName);
}

QString TUpdateCheck::TempFolder() const
{
  return QDir(FLocations.BaseFolder).filePath(QStringLiteral("temp"));
}

TUpdateCheckResult TUpdateCheck::Run()
{
  TVersionFile local(LocalVersionFile());
  if (local.UpdatesSwitchedOff())
    return Failed(QStringLiteral("The update check is switched off."));
  if (!CheckInternetConnection())
    return Failed(QStringLiteral("The download server cannot be reached."));

  const QDir temp(TempFolder());
  QFile::remove(temp.filePath(VersionArchiveName));
  QFile::remove(temp.filePath(VersionFileName));
  if (!QDir().mkpath(temp.path()))
    return Failed(QStringLiteral("The folder '%1' cannot be created.").arg(temp.path()));

  THttpClient client;
  const THttpResult download =
      client.Download(QUrl(ServerUrl(FLocations.ServerRoot, VersionArchivePath)), temp.filePath(VersionArchiveName));
  if (!download.Success)
    return Failed(
        download.HttpStatus > 0 && (download.HttpStatus < 200 || download.HttpStatus > 299)
            ? QStringLiteral("The version information cannot be downloaded (HTTP %1).").arg(download.HttpStatus)
            : QStringLiteral("The version information cannot be downloaded: %1").arg(download.Reason));
  try {
    UnzipToFolder(temp.path(), temp.filePath(VersionArchiveName));
  } catch (const EZipError& error) {
    return Failed(error.Message());
  }
  if (!QFileInfo::exists(temp.filePath(VersionFileName)))
    return Failed(QStringLiteral("The downloaded version information holds no version file."));
  TVersionFile downloaded(temp.filePath(VersionFileName));
  try {
    return Decide(local, downloaded, client);
  } catch (const EWriteError& error) {
    return Failed(error.Message());
  }
}

TUpdateCheckResult TUpdateCheck::Decide(TVersionFile& Local, TVersionFile& Downloaded, THttpClient& Client)
{
  const QString localMark = Local.SummaryMark();
  const QString localVersion = Local.SummaryVersion();
  const QString newMark = Downloaded.SummaryMark();
  const QString newVersion = Downloaded.SummaryVersion();
  if (newMark.trimmed().isEmpty() || newVersion.trimmed().isEmpty())
    return Failed(QStringLiteral("The downloaded version file names no version."));
  if (localMark.isEmpty() || localVersion.isEmpty())
    return {TUpdateAnswer::UpdateAvailable, {}};
  if (localMark.trimmed() != newMark.trimmed()) {
    ReplaceLauncher(Local, Downloaded, Client);
    return {TUpdateAnswer::UpdateAvailable, {}};
  }
  if (localMark != newMark)
    return {TUpdateAnswer::UpToDate, {}};
  if (CompareVersions(localVersion, newVersion) < 0) {
    ReplaceLauncher(Local, Downloaded, Client);
    return {TUpdateAnswer::UpdateAvailable, {}};
  }
  return {TUpdateAnswer::UpToDate, {}};
}

bool TUpdateCheck::ReplaceLauncher(TVersionFile& Local, TVersionFile& Downloaded, THttpClient& Client)
{
  const QString launcher = Downloaded.LauncherKey(1).trimmed();
  const QDir temp(TempFolder());
  if (!IsBareFileName(launcher) || !QDir().mkpath(temp.path()))
    return false;
  // A launcher left from an earlier check must not pass for the new one.
  QFile::remove(temp.filePath(launcher));
  if (!Client.Download(QUrl(ServerUrl(FLocations.ServerRoot, LauncherArchivePath)), temp.filePath(LauncherArchiveName))
           .Success)
    return false;
  try {
    UnzipToFolder(temp.path(), temp.filePath(LauncherArchiveName));
  } catch (const EZipError&) {
    return false;
  }
  if (!QFileInfo(temp.filePath(launcher)).isFile())
    return false;
  // A running launcher keeps its old file open; replacing the name is enough.
  if (!ReplaceFile(temp.filePath(launcher), QDir(FLocations.ProgramFolder).filePath(launcher)))
    return false;
  for (int key = 1; key <= TVersionFile::PackageKeyCount; ++key) {
    const QString value = Downloaded.LauncherKey(key).trimmed();
    if (value != Local.LauncherKey(key).trimmed())
      Local.SetLauncherKey(key, value);
  }
  return true;
}
