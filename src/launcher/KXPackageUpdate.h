#pragma once

#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TVersionFile;

// Where the launcher reads and installs: the folder of the shared version
// file (with temp/ below it), the designer's data folder that holds its
// pictures, clip art and templates, the program folder, the download
// server's root, and the key the server's version files must be signed with.
struct TLauncherFolders {
  QString VersionFolder;
  QString DesignerDataFolder;
  QString ProgramFolder;
  QString ServerRoot;
  QByteArray PublicKey;
};

// The folder a package's target kind names; empty for an unknown kind.
QString PackageTargetFolder(const TLauncherFolders& Folders, const QString& Kind);

// The launcher's update pass: downloads the server's version file and uses
// it only when its signature verifies; brings the launcher's own file up to
// date; finds the packages whose description changed, downloads, verifies
// and unpacks each into its folder, and brings the local version file up to
// date. A package's keys are written only once it is installed, and the
// summary version only once every changed package was, so that whatever
// failed or was refused is found changed again at the next pass.
class TPackageUpdate {
public:
  // Far above any real package's download, yet an end.
  static constexpr int DefaultPackageDeadlineMs = 30 * 60 * 1000;

  explicit TPackageUpdate(TLauncherFolders Folders);

  // A line for the list of changes and failures.
  std::function<void(const QString& Line)> OnListLine;
  // Bytes of the changed packages received so far, of Maximum.
  std::function<void(qint64 Position, qint64 Maximum)> OnProgress;

  // Each archive's download ends at this deadline.
  void SetPackageDeadlineMs(int Ms) { FPackageDeadlineMs = Ms; }

  // Runs the pass; false when it stopped before its end.
  bool Run();
  // Ends a running pass at once (from a handler inside its downloads' event
  // loops, such as the Close button); Run then answers false.
  void Cancel();

  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  bool RunVerified(TVersionFile& Local, const TVersionFile& Downloaded);
  QStringList ChangedPackages(const TVersionFile& Local, const TVersionFile& Downloaded) const;
  void CopyPackageList(TVersionFile& Local, const TVersionFile& Downloaded, int Count) const;
  // Downloads, verifies and unpacks one package; false when its download
  // failed, which ends the pass. A package refused for a reason of its own
  // is reported and answers true.
  bool InstallPackage(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded);
  void CopyPackageKeys(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded) const;
  void Say(const QString& Line) const;
  void Refuse(const QString& Line);

  TLauncherFolders FFolders;
  THttpClient FClient;
  int FPackageDeadlineMs = DefaultPackageDeadlineMs;
  bool FCancelled = false;
  bool FAllInstalled = true;
  qint64 FMaximum = 0;
  qint64 FCompleted = 0;
};
