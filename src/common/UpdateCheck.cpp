#include "common/UpdateCheck.h"

#include "common/VersionDownload.h"
#include "common/uCommon.h"
#include "platform/HttpClient.h"

#include <QDir>

#include <limits>

const QString LauncherProgramName = QStringLiteral("VantaMark9_Launcher");

namespace {

const QString VersionFileName = QStringLiteral("VantaMark9_ver.ini");
const QString LauncherSection = QStringLiteral("VANTAMARK9_LAN");
const QString SummarySection = QStringLiteral("SUMMARY_CHECK");
const QString PackagesSection = QStringLiteral("DETAILE_CHECK");
const QString HashKey = QStringLiteral("SHA256");
constexpr int SizeKey = 7;

TUpdateCheckResult Failed(const QString& Reason)
{
  return {TUpdateAnswer::CheckFailed, Reason};
}

// A count or size key: 0 when empty, nothing when it is not a whole number.
std::optional<qint64> WholeNumber(const QString& Text)
{
  const QString trimmed = Text.trimmed();
  if (trimmed.isEmpty())
    return 0;
  bool number = false;
  const qint64 size = trimmed.toLongLong(&number);
  if (!number || size < 0)
    return std::nullopt;
  return size;
}

TUpdateCheckResult Decide(const TVersionFile& Local, const TVersionFile& Downloaded)
{
  const QString localMark = Local.SummaryMark();
  const QString localVersion = Local.SummaryVersion();
  const QString newMark = Downloaded.SummaryMark();
  const QString newVersion = Downloaded.SummaryVersion();
  if (newMark.trimmed().isEmpty() || newVersion.trimmed().isEmpty())
    return Failed(QStringLiteral("The downloaded version file names no version."));
  if (localMark.isEmpty() || localVersion.isEmpty() || localMark.trimmed() != newMark.trimmed())
    return {TUpdateAnswer::UpdateAvailable, {}};
  if (localMark != newMark)
    return {TUpdateAnswer::UpToDate, {}};
  if (CompareVersions(localVersion, newVersion) < 0)
    return {TUpdateAnswer::UpdateAvailable, {}};
  return {TUpdateAnswer::UpToDate, {}};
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
  const std::optional<qint64> count = WholeNumber(PackageCountText());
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
  return FIni.ReadString(Section, HashKey).trimmed().toLower();
}

qint64 TVersionFile::PackageArchiveSize(const QString& Section) const
{
  return WholeNumber(PackageKey(Section, SizeKey)).value_or(0);
}

QString TVersionFile::LauncherHash() const
{
  return FIni.ReadString(LauncherSection, HashKey).trimmed().toLower();
}

qint64 TVersionFile::LauncherArchiveSize() const
{
  return WholeNumber(LauncherKey(SizeKey)).value_or(0);
}

QString TVersionFile::SectionBoundsProblem(const QString& Section) const
{
  for (const auto& [key, value] : FIni.ReadSectionValues(Section).asKeyValueRange()) {
    if (value.size() > MaxValueLength)
      return QStringLiteral("its key %1 of [%2] is longer than %3 characters").arg(key, Section).arg(MaxValueLength);
  }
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
  if (!count || *count > MaxPackageCount)
    problem = QStringLiteral("its package count '%1' is not a number up to %2")
                  .arg(PackageCountText().left(MaxValueLength))
                  .arg(MaxPackageCount);
  for (const QString& section : {SummarySection, PackagesSection, LauncherSection}) {
    if (problem.isEmpty())
      problem = SectionBoundsProblem(section);
  }
  for (int n = 1; problem.isEmpty() && n <= count.value_or(0); ++n) {
    const QString section = PackageSection(n).trimmed();
    if (!section.isEmpty())
      problem = SectionBoundsProblem(section);
  }
  return problem.isEmpty() ? QString() : QStringLiteral("The server's version file is damaged: %1.").arg(problem);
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
  const TVersionFile local(LocalVersionFile());
  if (local.UpdatesSwitchedOff())
    return Failed(QStringLiteral("The update check is switched off."));
  if (!CheckInternetConnection())
    return Failed(QStringLiteral("The download server cannot be reached."));
  THttpClient client;
  const TVerifiedVersion downloaded =
      DownloadVerifiedVersion(client, FLocations.ServerRoot, TempFolder(), FLocations.PublicKey);
  if (!downloaded.File)
    return Failed(downloaded.Problem);
  return Decide(local, *downloaded.File);
}
