#pragma once

#include <QString>

class THttpClient;
class TVersionFile;

// The launcher's own program file, brought up to date from the launcher
// archive that the verified version file describes in its launcher entry.
// The archive must carry that entry's SHA-256 and the file must bear the
// launcher's own name: the new file is written beside the running one and
// renamed over it, so the launcher is whole, old or new, at every moment.
class TLauncherReplacement {
public:
  TLauncherReplacement(QString ProgramFile, QString TempFolder, QString ServerRoot);

  enum class TOutcome { Current, Replaced, Refused, DownloadFailed };

  // The local launcher keys and hash take the downloaded values only once the file
  // was replaced; a version file without a launcher entry leaves it current.
  // Reason() says why it was not replaced.
  TOutcome Run(THttpClient& Client, TVersionFile& Local, const TVersionFile& Downloaded);
  const QString& Reason() const { return FReason; }

private:
  TOutcome Refuse(const QString& Reason);
  // Copies Source beside the program file, then renames it over it.
  bool Install(const QString& Source);

  QString FProgramFile;
  QString FTempFolder;
  QString FServerRoot;
  QString FReason;
};
