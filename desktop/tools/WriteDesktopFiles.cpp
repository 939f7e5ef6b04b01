// Writes the designer's desktop entry and the design files' type below the
// share folder named on the command line, as a start registers them for one
// user, with the entry starting the designer by the command given.
#include "shell/FileAssociations.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_desktop_files <share-folder> <command>\n");
    return 2;
  }
  const QString ShareFolder = QString::fromLocal8Bit(argv[1]);
  RegisterDesignFileTypes(ShareFolder, QString::fromLocal8Bit(argv[2]));
  // Files already up to date are not written again, so only their presence
  // tells whether the registration holds.
  const QDir Share(ShareFolder);
  for (const QString& File : {DesktopEntryPath, MimePackagePath})
    if (!QFileInfo::exists(Share.filePath(File))) {
      std::fprintf(stderr, "write_desktop_files: could not write %s\n", qPrintable(Share.filePath(File)));
      return 1;
    }
  return 0;
}
