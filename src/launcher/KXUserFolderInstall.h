#pragma once

#include <QString>
#include <QStringList>

class TVersionFile;

// Puts the files of an unpacked package into one of the user's folders
// (pictures, clip art, templates) without ever writing over the user's own
// work. A file there is replaced only when it holds what an earlier update
// installed (its SHA-256 recorded in the local version file) or the new bytes
// already; a file the user changed or made, or one that cannot be read,
// stays as it is and the package's one is left out. Each file is written whole or not at all, and recorded.
class TUserFolderInstall {
public:
  TUserFolderInstall(TVersionFile& Local, QString Kind, QString TargetFolder);

  // Installs every file below UnpackedFolder; throws EWriteError when a file
  // cannot be written.
  void Install(const QString& UnpackedFolder);
  // The files left out for the user's sake, relative to the target folder.
  const QStringList& KeptUserFiles() const { return FKept; }

private:
  bool MayReplace(const QString& Relative, const QString& NewHash) const;

  TVersionFile& FLocal;
  QString FKind;
  QString FTargetFolder;
  QStringList FKept;
};
