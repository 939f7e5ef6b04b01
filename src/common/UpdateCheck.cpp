/*
 * Finds out whether the download server offers a newer release than the one recorded in the local
 * version file. A run first settles what can be known locally (the switch, the key, the server
 * address, the program folder), then tests the connection, and only then downloads the version
 * file and has it judged against the local one. The version file class is a thin typed layer over
 * an ini file, in which the launcher and the packages share one numbered key layout. Each way out
 * of a run becomes a distinct answer, and the cancel flag is tested after both network waits.
 */
#include "common/UpdateCheck.h"

#include "common/ReleaseRules.h"
#include "common/VersionDownload.h"
#include "common/uCommon.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

#include <limits>

const QString LauncherProgramName = QStringLiteral("VantaMark9_Launcher");

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");
const QString LauncherSection = QStringLiteral("VANTAMARK9_LAN");
const QString SummarySection = QStringLiteral("SUMMARY_CHECK");
const QString PackagesSection = QStringLiteral("DETAILE_CHECK");
const QString HashKey = QStringLiteral("SHA256");
// What each update put into the user's folders, so that a file the user
// changed or made since is told from one that may be replaced.
const QString InstalledFilesSection = QStringLiteral("INSTALLED_FILES");
constexpr int SizeKey = 7;

TUpdateCheckResult Failed(const QString& Reason)
{
  return {TUpdateAnswer::CheckFailed, Reason, {}};
}

// A count or size key: 0 when empty, nothing when it is not a whole number.
std::optional<qint64> WholeNumber(const QString& Text)
{
  const QString trimmed = Text.trimmed();
  if (trimmed.isEmpty())
    return 0;
  bool number = false;
  // The conversion also fails for text beyond the 64-bit range, so an overflowing size counts as
  // no number instead of wrapping. "12" gives 12, while "12a" and "-1" give nothing.
  const qint64 size = trimmed.toLongLong(&number);
  if (!number || size < 0)
    return std::nullopt;
  return size;
}

TUpdateCheckResult Decide(const TVersionFile& Local, const TVersionFile& Downloaded, const TReleaseFloor& Floor)
{
  const TReleaseJudgement Judgement = JudgeRelease(Downloaded, Local, Floor);
  switch (Judgement.Verdict) {
  case TReleaseVerdict::Newer:
    return {TUpdateAnswer::UpdateAvailable, {}, Downloaded.SummaryVersion().trimmed()};
  case TReleaseVerdict::Current:
    return {TUpdateAnswer::UpToDate, {}, {}};
  // A refusal leaves the switch and ends as a failed check with the judgement's reason, so it
  // cannot pass for being up to date.
  case TReleaseVerdict::Refused:
    break;
  }
  return Failed(Judgement.Reason);
}

bool CanMakeAFileIn(const QString& Folder)
{
  // Opening really creates a file, so the answer reflects whatever the system enforces and not
  // just permission bits. The X's are replaced by a unique name, and the file is removed when
  // Probe goes out of scope.
  QTemporaryFile Probe(QDir(Folder).filePath(QStringLiteral(".write-check-XXXXXX")));
  return Probe.open();
}

TFolderWritableProbe& WritableProbe()
{
  // Built on first use and returned by reference, so FolderWritable and SetFolderWritableProbe
  // work on the same process-wide object.
  static TFolderWritableProbe Probe;
  return Probe;
}

} // namespace

bool IsBareFileName(const QString& Name)
{
  // Both slashes are refused on every platform, and the colon because on Windows it can introduce
  // a drive or a stream, as in "C:x". Only the exact names "." and ".." are refused, so "..x"
  // passes.
  return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") &&
         !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) && !Name.contains(QLatin1Char(':'));
}

QString ServerUrl(const QString& Root, const QString& Path)
{
  QString root = Root;
  while (root.endsWith(QLatin1Char('/')))
    root.chop(1);
  // No separator is added here, so Path must begin with its own slash: "root//" and "/a" give
  // "root/a".
  return root + Path;
}

TVersionFile::TVersionFile(const QString& FileName) : FIni(FileName) {}

bool TVersionFile::UpdatesSwitchedOff() const
{
  // Exact comparison: an absent key, or a lower-case "n", leaves the check on.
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

QString TVersionFile::Product() const
{
  return FIni.ReadString(SummarySection, QStringLiteral("PRODUCT"));
}

QString TVersionFile::Channel() const
{
  return FIni.ReadString(SummarySection, QStringLiteral("CHANNEL"));
}

QString TVersionFile::SigningTimeText() const
{
  return FIni.ReadString(SummarySection, QStringLiteral("SIGNED"));
}

void TVersionFile::RecordRelease(const TVersionFile& Installed)
{
  const struct {
    const char* Key;
    QString Value;
  } Values[] = {
      {"PRODUCT", Installed.Product()},        {"CHANNEL", Installed.Channel()},
      {"PG_UPDATE", Installed.SummaryMark()},  {"PG_VER", Installed.SummaryVersion()},
      {"SIGNED", Installed.SigningTimeText()},
  };
  // A key that Installed lacks is passed on as empty text, so the previous release's value is not
  // kept beside the new ones. Package and launcher entries are not touched here.
  for (const auto& Value : Values)
    FIni.WriteString(SummarySection, QLatin1String(Value.Key), Value.Value.trimmed());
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
  const std::optional<qint64> count = WholeNumber(PackageCountText());
  // The count is tested before it is narrowed to int; otherwise 4294967297 could turn into 1.
  if (!count || *count > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*count);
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
  // Lower case on reading makes hashes that differ only in letter case compare equal, whichever
  // way they were stored.
  return FIni.ReadString(Section, HashKey).trimmed().toLower();
}

void TVersionFile::SetPackageHash(const QString& Section, const QString& Hash)
{
  FIni.WriteString(Section, HashKey, Hash);
}

bool TVersionFile::PackageDiffers(const QString& Section, const TVersionFile& Other) const
{
  // A section missing from one file reads as empty keys, so it differs as soon as the other file
  // has a value in it. The local SOYN mark is outside the compared keys and never makes a package
  // look changed.
  for (int Key = 1; Key <= PackageKeyCount; ++Key) {
    if (PackageKey(Section, Key).trimmed() != Other.PackageKey(Section, Key).trimmed())
      return true;
  }
  return PackageHash(Section) != Other.PackageHash(Section);
}

qint64 TVersionFile::PackageArchiveSize(const QString& Section) const
{
  // A malformed size reads as 0, just like an absent one, and no upper limit applies here;
  // SectionBoundsProblem is what reports such values.
  return WholeNumber(PackageKey(Section, SizeKey)).value_or(0);
}

QString TVersionFile::LauncherHash() const
{
  return FIni.ReadString(LauncherSection, HashKey).trimmed().toLower();
}

void TVersionFile::SetLauncherHash(const QString& Hash)
{
  FIni.WriteString(LauncherSection, HashKey, Hash);
}

bool TVersionFile::LauncherDiffers(const TVersionFile& Other) const
{
  for (int Key = 1; Key <= PackageKeyCount; ++Key) {
    if (LauncherKey(Key).trimmed() != Other.LauncherKey(Key).trimmed())
      return true;
  }
  return LauncherHash() != Other.LauncherHash();
}

qint64 TVersionFile::LauncherArchiveSize() const
{
  return WholeNumber(LauncherKey(SizeKey)).value_or(0);
}

QString TVersionFile::SectionBoundsProblem(const QString& Section) const
{
  // Goes through whatever keys the section holds, not just the known ones. A value of 255
  // characters passes and one of 256 does not.
  for (const auto& [key, value] : FIni.ReadSectionValues(Section).asKeyValueRange()) {
    if (value.size() > MaxValueLength)
      return QStringLiteral("its key %1 of [%2] is longer than %3 characters").arg(key, Section).arg(MaxValueLength);
  }
  // Sections without a key 7, such as the summary, pass because an absent size counts as 0.
  const std::optional<qint64> size = WholeNumber(FIni.ReadString(Section, QString::number(SizeKey)));
  if (!size || *size > MaxArchiveBytes)
    return QStringLiteral("the archive size of [%1] is not a number of bytes up to %2")
        .arg(Section)
        .arg(MaxArchiveBytes);
  return {};
}

QString TVersionFile::BoundsProblem() const
{
  const std::optional<int> count = PackageCount();
  QString problem;
  // The count is judged first because it limits the package loop below: 300 sets the problem and
  // the loop never starts. Its text is shortened for the message, since its length has not been
  // checked yet.
  if (!count || *count > MaxPackageCount)
    problem = QStringLiteral("its package count '%1' is not a number up to %2")
                  .arg(PackageCountText().left(MaxValueLength))
                  .arg(MaxPackageCount);
  // The package list is checked here before the loop uses its values as section names, so those
  // names are already within the length limit.
  for (const QString& section : {SummarySection, PackagesSection, LauncherSection}) {
    if (problem.isEmpty())
      problem = SectionBoundsProblem(section);
  }
  for (int n = 1; problem.isEmpty() && n <= count.value_or(0); ++n) {
    const QString section = PackageSection(n).trimmed();
    // An empty slot in the list is skipped and is not reported as damage.
    if (!section.isEmpty())
      problem = SectionBoundsProblem(section);
  }
  return problem.isEmpty() ? QString() : QStringLiteral("The server's version file is damaged: %1.").arg(problem);
}

QString TVersionFile::InstalledFileHash(const QString& Kind, const QString& Relative) const
{
  // The kind is part of the key, so the same relative path under kinds A and B keeps two records,
  // "A:x.txt" and "B:x.txt". SetInstalledFileHash must build the key in the same way.
  return FIni.ReadString(InstalledFilesSection, Kind + QLatin1Char(':') + Relative);
}

void TVersionFile::SetInstalledFileHash(const QString& Kind, const QString& Relative, const QString& Hash)
{
  FIni.WriteString(InstalledFilesSection, Kind + QLatin1Char(':') + Relative, Hash);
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
    // A missing part counts as 0, so "1.2" equals "1.2.0".
    const QString a = left.value(i, QStringLiteral("0")).trimmed();
    const QString b = right.value(i, QStringLiteral("0")).trimmed();
    bool aNumber = false, bNumber = false;
    const qulonglong x = a.toULongLong(&aNumber);
    const qulonglong y = b.toULongLong(&bNumber);
    // Numeric parts compare by value: "9.9" against "9.10" ties on 9, then 9 is below 10 and gives
    // -1. Leading zeros do not matter. If either part is not a number, or is too large for one,
    // both compare as text, so "0b" comes after "0".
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

QString DownloadServerProblem(const QString& ServerRoot)
{
  return HttpsAddressProblem(ServerRoot, QStringLiteral("DownloadServer"), QStringLiteral("updates are downloaded"));
}

bool FolderWritable(const QString& Folder)
{
  return WritableProbe() ? WritableProbe()(Folder) : CanMakeAFileIn(Folder);
}

TFolderWritableProbe SetFolderWritableProbe(TFolderWritableProbe Probe)
{
  return std::exchange(WritableProbe(), std::move(Probe));
}

QString ProgramFolderProblem(const QString& ProgramFolder)
{
  if (FolderWritable(ProgramFolder))
    return {};
  return QStringLiteral("The program folder '%1' cannot be written with your rights: this installation gets its "
                        "updates through the system's package manager.")
      .arg(QDir::toNativeSeparators(QDir(ProgramFolder).absolutePath()));
}

void TUpdateCheck::Cancel()
{
  // Set before the abort, so that code resuming when the transfer ends already finds it. It is a
  // plain bool without locking, so Cancel belongs on the thread that executes Run.
  FCancelled = true;
  FClient.Abort();
}

TUpdateCheckResult TUpdateCheck::Run()
{
  // Lets the same object run again after a cancelled check; a Cancel made before Run starts has no
  // effect.
  FCancelled = false;
  const TVersionFile local(LocalVersionFile());
  if (local.UpdatesSwitchedOff())
    return Failed(QStringLiteral("The update check is switched off."));
  // Without a usable key no downloaded file could be verified, so the run ends before any network
  // access.
  if (!FLocations.Key.Problem.isEmpty())
    return {TUpdateAnswer::NotUpdatable, FLocations.Key.Problem, {}};
  if (const QString problem = DownloadServerProblem(FLocations.ServerRoot); !problem.isEmpty())
    return Failed(problem);
  if (const QString problem = ProgramFolderProblem(FLocations.ProgramFolder); !problem.isEmpty())
    return {TUpdateAnswer::NotUpdatable, problem, {}};
  // Kept in a variable so that cancellation is tested first; otherwise a wait the user broke off
  // could be reported as an unreachable server.
  const bool Reached = CheckInternetConnection(FLocations.ServerRoot);
  // Cancel may come from inside the connection check's own wait.
  if (FCancelled)
    return {TUpdateAnswer::Cancelled, {}, {}};
  if (!Reached)
    return {TUpdateAnswer::Offline, QStringLiteral("The download server cannot be reached."), {}};
  return Download(local);
}

TUpdateCheckResult TUpdateCheck::Download(const TVersionFile& Local)
{
  const TVerifiedVersion downloaded =
      DownloadVerifiedVersion(FClient, FLocations.ServerRoot, TempFolder(), FLocations.Key.Key);
  // Tested before the missing file, because an aborted download would otherwise be reported as a
  // failed check. A cancel also wins over a download that still completed.
  if (FCancelled)
    return {TUpdateAnswer::Cancelled, {}, {}};
  if (!downloaded.File)
    return Failed(downloaded.Problem);
  return Decide(Local, *downloaded.File, FLocations.Floor);
}
