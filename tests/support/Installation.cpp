#include "support/Installation.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Copying the programs with their debug information takes a few seconds; a
// loaded machine may take many more.
constexpr int InstallTimeoutMs = 120000;

} // namespace

QString InstallIntoPrefix(const QString& Prefix)
{
  QProcess Install;
  Install.setProcessChannelMode(QProcess::MergedChannels);
  Install.start(QStringLiteral(VM_CMAKE_COMMAND), {"--install", VM_BUILD_DIR, "--prefix", Prefix});
  if (!Install.waitForFinished(InstallTimeoutMs) || Install.exitStatus() != QProcess::NormalExit ||
      Install.exitCode() != 0) {
    ADD_FAILURE() << "cmake --install into " << Prefix.toStdString() << " failed:\n" << Install.readAll().toStdString();
    return {};
  }
  return QDir(Prefix).filePath(VM_INSTALL_PROGRAM_FOLDER);
}

QString InstalledDesignerCommand(const QString& Prefix)
{
  return QDir(Prefix).filePath(VM_INSTALL_COMMAND);
}

QString InstalledShareFolder(const QString& Prefix)
{
  return QDir(Prefix).filePath(VM_INSTALL_SHARE_FOLDER);
}
