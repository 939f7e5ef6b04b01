#pragma once

#include "platform/IniFile.h"

#include <QString>

#include <optional>

// The version file both programs keep, "VantaMark9_ver.ini": the summary
// version, the launcher's own entry and one section per package. A key that
// is absent reads as the empty text; values are read as written, blanks
// included, and compared trimmed.
class TVersionFile {
public:
  static constexpr int PackageKeyCount = 7;
  // Bounds far above any real release: a server's file beyond them is
  // damaged, so that no count or name it holds can cost without end.
  static constexpr int MaxPackageCount = 256;
  static constexpr qsizetype MaxValueLength = 255;
  static constexpr qint64 MaxArchiveBytes = qint64{1} << 30;

  explicit TVersionFile(const QString& FileName);

  // "N" in GLOBAL_UPDATE switches the designer's update check off.
  bool UpdatesSwitchedOff() const;
  QString SummaryMark() const;
  QString SummaryVersion() const;
  void SetSummary(const QString& Mark, const QString& Version);

  // The launcher's entry, keys 1 to 7; key 1 names its program file.
  QString LauncherKey(int Key) const;
  void SetLauncherKey(int Key, const QString& Value);
  // The launcher archive's SHA-256 in hexadecimal, empty when not given.
  QString LauncherHash() const;
  // The launcher archive's size from its key 7; 0 when not given.
  qint64 LauncherArchiveSize() const;

  // The number of packages; none when PG_CNT is not a decimal number. An
  // absent count is 0.
  std::optional<int> PackageCount() const;
  QString PackageCountText() const;
  void SetPackageCountText(const QString& Value);
  // The section that describes package n (from 1).
  QString PackageSection(int n) const;
  void SetPackageSection(int n, const QString& Section);

  // Key 1 to 7 of a package section: 1 the file it delivers, 5 its archive,
  // 6 its target-folder kind, 7 the archive's size in bytes.
  QString PackageKey(const QString& Section, int Key) const;
  void SetPackageKey(const QString& Section, int Key, const QString& Value);
  // The archive's SHA-256 in hexadecimal (key SHA256), empty when not given.
  QString PackageHash(const QString& Section) const;
  // The archive's size in bytes from key 7; 0 when not given.
  qint64 PackageArchiveSize(const QString& Section) const;
  // The local SOYN mark: "Y" or empty lets the launcher download the package.
  bool PackageDownloadWanted(const QString& Section) const;

  // Why the file cannot be written back; empty when it can.
  const QString& DamageText() const { return FIni.DamageText(); }
  // Why a server's file is damaged: a count, size or name beyond its bound,
  // or a count or size that is not a number; empty when it is within bounds.
  QString BoundsProblem() const;

private:
  QString SectionBoundsProblem(const QString& Section) const;

  TIniFile FIni;
};

// What the update check found. A check that could not be made is never
// reported as "up to date".
enum class TUpdateAnswer { UpToDate, UpdateAvailable, CheckFailed };

struct TUpdateCheckResult {
  TUpdateAnswer Answer = TUpdateAnswer::CheckFailed;
  // Why the check failed, for the user; empty otherwise.
  QString Reason;
};

// Where the check looks: the version file's folder (the documents data
// folder, with temp/ below it), the download server's root address and the
// key its version files must be signed with.
struct TUpdateLocations {
  QString BaseFolder;
  QString ServerRoot;
  QByteArray PublicKey;
};

// Compares two version texts as dotted numbers ("9.9" before "9.10"); parts
// that are not numbers compare as text. Negative, 0 or positive like strcmp.
int CompareVersions(const QString& Left, const QString& Right);

// The designer's side of the update: downloads the server's signed version
// file and compares it with the local one. It only reads: every program file,
// the launcher's own included, is the launcher's to replace once the user
// agreed to the update.
class TUpdateCheck {
public:
  explicit TUpdateCheck(TUpdateLocations Locations);

  TUpdateCheckResult Run();

  // Paths of the exchange.
  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  TUpdateLocations FLocations;
};

// The launcher's program file beside the designer.
extern const QString LauncherProgramName;

// The download server's address of Path below Root, whatever separators Root ends with.
QString ServerUrl(const QString& Root, const QString& Path);

// A name from the version file may only name a file directly inside its folder.
bool IsBareFileName(const QString& Name);
