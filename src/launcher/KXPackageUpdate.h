#pragma once

#include "common/ReleaseBuild.h"
#include "common/UpdateKey.h"
#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TArchiveDownload;
class TVersionFile;

// Where the launcher reads and installs: the folder of the shared version
// file (with temp/ below it), the designer's data folder that holds its
// pictures, clip art and templates, the program folder, the download
// server's root, the key the server's version files must be signed with,
// the release the designer offered the user (empty when the launcher was
// started on its own) and the release the programs were built as.
struct TLauncherFolders {
  QString VersionFolder;
  QString DesignerDataFolder;
  QString ProgramFolder;
  QString ServerRoot;
  TUpdateKey Key;
  QString OfferedRelease;
  TReleaseFloor Floor;
};

// The folder a package's target kind names; empty for an unknown kind.
QString PackageTargetFolder(const TLauncherFolders& Folders, const QString& Kind);

// The launcher's update pass: downloads the server's version file and uses
// it only when its signature verifies and it offers a newer release of this
// product and channel (the very release the designer offered, when it
// offered one); brings the launcher's own file up to date; finds the
// packages whose description changed, downloads, verifies and unpacks each
// into its folder, and brings the local version file up to date. A
// package's keys are written only once it is installed, and the release only
// once every changed package was, so that whatever failed or was refused is
// found changed again at the next pass.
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
  // Something failed or was refused, or a file of the user's was kept: the
  // list says what, and the user should read it.
  bool NeedsAttention() const { return FNeedsAttention; }
  // Ends a running pass at once (from a handler inside its downloads' event
  // loops, such as the Close button); Run then answers false.
  void Cancel();

  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  // Why nothing can be installed from this server into these folders; empty when it can.
  QString InstallationProblem() const;
  bool RunVerified(TVersionFile& Local, const TVersionFile& Downloaded);
  // Unpacks a verified archive into its folder; into the user's folders
  // file by file, keeping the user's own files. Throws EZipError.
  void Unpack(const QString& Kind, const QString& Target, const TArchiveDownload& Archive, TVersionFile& Local);
  QStringList ChangedPackages(const TVersionFile& Local, const TVersionFile& Downloaded) const;
  void CopyPackageList(TVersionFile& Local, const TVersionFile& Downloaded, int Count) const;
  // Downloads, verifies and unpacks one package; false when its download
  // failed, which ends the pass. A package refused for a reason of its own
  // is reported and answers true.
  bool InstallPackage(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded);
  void CopyPackageKeys(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded) const;
  void Say(const QString& Line) const;
  void Refuse(const QString& Line);
  // A download that failed, with the reason, unless the user cancelled it.
  void DownloadFailedBecause(const QString& Reason);

  TLauncherFolders FFolders;
  THttpClient FClient;
  int FPackageDeadlineMs = DefaultPackageDeadlineMs;
  bool FCancelled = false;
  bool FAllInstalled = true;
  bool FNeedsAttention = false;
  qint64 FMaximum = 0;
  qint64 FCompleted = 0;
};
