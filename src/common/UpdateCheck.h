#pragma once

#include <QString>

class TIniFile;
class THttpClient;

// What the update check found. A check that could not be made is never
// reported as "up to date".
enum class TUpdateAnswer { UpToDate, UpdateAvailable, CheckFailed };

struct TUpdateCheckResult {
  TUpdateAnswer Answer = TUpdateAnswer::CheckFailed;
  // Why the check failed, for the user; empty otherwise.
  QString Reason;
};

// Where the check looks: the version file's folder (the documents data
// folder, with temp/ below it), the program folder that holds the launcher,
// and the download server's root address.
struct TUpdateLocations {
  QString BaseFolder;
  QString ProgramFolder;
  QString ServerRoot;
};

// Compares two version texts as dotted numbers ("9.9" before "9.10"); parts
// that are not numbers compare as text. Negative, 0 or positive like strcmp.
int CompareVersions(const QString& Left, const QString& Right);

// The designer's side of the update: downloads the server's version file,
// compares it with the local one and, when an update is due, replaces the
// launcher's program file from the server so that the launcher can bring the
// packages up to date.
class TUpdateCheck {
public:
  explicit TUpdateCheck(TUpdateLocations Locations);

  TUpdateCheckResult Run();

  // Paths of the exchange.
  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  TUpdateCheckResult Decide(TIniFile& Local, TIniFile& Downloaded, THttpClient& Client);
  // Replaces the launcher; true when its file was copied (then the local
  // launcher keys take the downloaded values).
  bool ReplaceLauncher(TIniFile& Local, TIniFile& Downloaded, THttpClient& Client);
  QString ServerUrl(const QString& Path) const;

  TUpdateLocations FLocations;
};
