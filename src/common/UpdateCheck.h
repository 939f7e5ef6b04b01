#pragma once

#include "common/ReleaseBuild.h"
#include "common/UpdateKey.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"

#include <QString>

#include <functional>
#include <optional>

// The version file both programs keep, "VantaMark9_ver.ini": the summary
// (product, channel, release version and signing time), the launcher's own
// entry and one section per package. A key that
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
  QString Product() const;
  QString Channel() const;
  // When the file was signed, in ISO 8601.
  QString SigningTimeText() const;
  // Records the release Installed describes as the one installed.
  void RecordRelease(const TVersionFile& Installed);

  // The launcher's entry, keys 1 to 7; key 1 names its program file.
  QString LauncherKey(int Key) const;
  void SetLauncherKey(int Key, const QString& Value);
  // The launcher archive's SHA-256 in hexadecimal, empty when not given.
  QString LauncherHash() const;
  void SetLauncherHash(const QString& Hash);
  // The launcher's entry differs from Other's in a key or in its hash.
  bool LauncherDiffers(const TVersionFile& Other) const;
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
  // It is recorded locally with the keys, as the bytes the package was
  // installed from.
  QString PackageHash(const QString& Section) const;
  void SetPackageHash(const QString& Section, const QString& Hash);
  // Package Section differs from Other's in a key or in its hash: new bytes
  // under the same keys are a new package all the same.
  bool PackageDiffers(const QString& Section, const TVersionFile& Other) const;
  // The archive's size in bytes from key 7; 0 when not given.
  qint64 PackageArchiveSize(const QString& Section) const;
  // The SHA-256 of the file an update installed at Relative in the folder of
  // kind Kind, as recorded locally; empty when none was.
  QString InstalledFileHash(const QString& Kind, const QString& Relative) const;
  void SetInstalledFileHash(const QString& Kind, const QString& Relative, const QString& Hash);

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
// reported as "up to date". NotUpdatable: this installation takes no updates
// from the server at all (no key to verify them, or a program folder the user
// cannot write); Offline: the server cannot be reached.
enum class TUpdateAnswer { UpToDate, UpdateAvailable, CheckFailed, NotUpdatable, Offline, Cancelled };

struct TUpdateCheckResult {
  TUpdateAnswer Answer = TUpdateAnswer::CheckFailed;
  // Why the check failed or no update is possible, for the user; empty otherwise.
  QString Reason;
  // The release offered, which the launcher is to install and no other.
  QString Release;
};

// Where the check looks: the version file's folder (the documents data
// folder, with temp/ below it), the download server's root address, the key
// its version files must be signed with, the program folder the launcher
// would write and the release the program was built as.
struct TUpdateLocations {
  QString BaseFolder;
  QString ServerRoot;
  TUpdateKey Key;
  QString ProgramFolder;
  TReleaseFloor Floor;
};

// Why the download server's address cannot carry updates (it is not HTTPS),
// naming the setting; empty when it can.
QString DownloadServerProblem(const QString& ServerRoot);

// Whether the user can write into Folder: a file can be made there. Tests
// replace the probe, as a folder's mode does not stop the superuser.
bool FolderWritable(const QString& Folder);
using TFolderWritableProbe = std::function<bool(const QString& Folder)>;
// Installs Probe (nothing: the real one) and gives back the one it replaces.
TFolderWritableProbe SetFolderWritableProbe(TFolderWritableProbe Probe);

// Why an update cannot be installed into ProgramFolder at all; empty when it can.
QString ProgramFolderProblem(const QString& ProgramFolder);

// Compares two version texts as dotted numbers ("9.9" before "9.10"); parts
// that are not numbers compare as text. Negative, 0 or positive like strcmp.
int CompareVersions(const QString& Left, const QString& Right);

// The designer's side of the update: sees that this installation can take
// updates at all, downloads the server's signed version file and judges it
// against the recorded release. It only reads: every program file, the
// launcher's own included, is the launcher's to replace once the user agreed
// to the update.
class TUpdateCheck {
public:
  explicit TUpdateCheck(TUpdateLocations Locations);

  TUpdateCheckResult Run();
  // Ends a running check from a handler inside its downloads' event loops
  // (a Cancel button); Run then answers Cancelled.
  void Cancel();

  // Paths of the exchange.
  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  TUpdateCheckResult Download(const TVersionFile& Local);

  TUpdateLocations FLocations;
  THttpClient FClient;
  bool FCancelled = false;
};

// The launcher's program file beside the designer.
extern const QString LauncherProgramName;

// The download server's address of Path below Root, whatever separators Root ends with.
QString ServerUrl(const QString& Root, const QString& Path);

// A name from the version file may only name a file directly inside its folder.
bool IsBareFileName(const QString& Name);
