#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TVersionFile;

// Where the launcher reads and installs: the folder of the shared version
// file (with temp/ below it), the designer's data folder that holds its
// pictures, clip art and templates, the program folder, and the download
// server's root.
struct TLauncherFolders {
  QString VersionFolder;
  QString DesignerDataFolder;
  QString ProgramFolder;
  QString ServerRoot;
};

// The folder a package's target kind names; empty for an unknown kind.
QString PackageTargetFolder(const TLauncherFolders& Folders, const QString& Kind);

// The launcher's update pass: downloads the server's version file, finds the
// packages whose description changed, downloads, verifies and unpacks each
// into its folder, and brings the local version file up to date. A package's
// keys are written only once it is installed, so one that failed is found
// changed again at the next pass.
class TPackageUpdate {
public:
  explicit TPackageUpdate(TLauncherFolders Folders);

  // A line for the list of changes and failures.
  std::function<void(const QString& Line)> OnListLine;
  // Bytes of the changed packages received so far, of Maximum.
  std::function<void(qint64 Position, qint64 Maximum)> OnProgress;

  // Runs the pass; false when it stopped before its end.
  bool Run();

  QString LocalVersionFile() const;
  QString TempFolder() const;

private:
  QStringList ChangedPackages(const TVersionFile& Local, const TVersionFile& Downloaded) const;
  void CopyPackageList(TVersionFile& Local, const TVersionFile& Downloaded, int Count) const;
  // Downloads, verifies and unpacks one package; false when its download
  // failed, which ends the pass. A package skipped for a reason of its own
  // is reported and answers true.
  bool InstallPackage(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded);
  void CopyPackageKeys(const QString& Section, TVersionFile& Local, const TVersionFile& Downloaded) const;
  void Say(const QString& Line) const;

  TLauncherFolders FFolders;
  qint64 FMaximum = 0;
  qint64 FCompleted = 0;
};
