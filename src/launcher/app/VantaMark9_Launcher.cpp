#include "common/uCommon.h"
#include "launcher/uMain.h"
#include "platform/InstanceChannel.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QApplication::setApplicationName("VantaMark9_Launcher");
  QApplication::setOrganizationName("Quorvel");

  TLauncherFolders Folders;
  Folders.VersionFolder =
      QDir(GetShellFolder(QStringLiteral("Personal"))).filePath(QStringLiteral("Quorvel/VantaMark9"));
  Folders.DesignerDataFolder = GetBaseDirectory(QStringLiteral("VantaMark9_ENG"));
  Folders.ProgramFolder = QApplication::applicationDirPath();
  Folders.ServerRoot = DownloadServerRoot();
  Folders.PublicKey = UpdatePublicKey();
  Launcher::TfrmMain Window(Folders, DesignerChannelName());
  Window.show();
  return QApplication::exec();
}
