/*
 * Starts the launcher: gathers the folders, the server root, the key and the release floor into
 * one TLauncherFolders, hands it with the designer's channel name to the window, and runs the
 * event loop in which the window does the rest.
 */
#include "common/MachineSettings.h"
#include "common/ReleaseBuild.h"
#include "common/UpdateKey.h"
#include "common/uCommon.h"
#include "launcher/uMain.h"
#include "platform/InstanceChannel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QApplication::setApplicationName("VantaMark9_Launcher");
  QApplication::setOrganizationName("Quorvel");
  TrustMachineCertificateAuthorities();

  TLauncherFolders Folders;
  Folders.VersionFolder =
      QDir(GetShellFolder(QStringLiteral("Personal"))).filePath(QStringLiteral("Quorvel/VantaMark9"));
  Folders.DesignerDataFolder = GetBaseDirectory(QStringLiteral("VantaMark9_ENG"));
  Folders.ProgramFolder = QApplication::applicationDirPath();
  Folders.ServerRoot = DownloadServerRoot();
  Folders.Key = UpdatePublicKey();
  Folders.Floor = BuiltInReleaseFloor();
  // The designer names the release it offered the user, so that no other is installed.
  QCommandLineParser Arguments;
  const QCommandLineOption Release(QStringLiteral("release"), QStringLiteral("The release to install."),
                                   QStringLiteral("version"));
  Arguments.addOption(Release);
  // Unlike process, parse does not end the program on an unknown option.
  Arguments.parse(QApplication::arguments());
  // Without the option this is empty, and the pass then skips its check against the offered
  // release.
  Folders.OfferedRelease = Arguments.value(Release).trimmed();
  Launcher::TfrmMain Window(Folders, DesignerChannelName());
  Window.show();
  return QApplication::exec();
}
