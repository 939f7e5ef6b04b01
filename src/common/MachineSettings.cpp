#include "common/MachineSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace {

const QString MachineSettingsName = QStringLiteral("Quorvel/VantaMark9.ini");

} // namespace

QString MachineSettingsFile()
{
  const QString UserFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  for (const QString& Folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    const QString File = QDir(Folder).filePath(MachineSettingsName);
    if (Folder != UserFolder && QFileInfo(File).isFile())
      return File;
  }
  return {};
}

QString MachineSetting(const QString& Key)
{
  const QString File = MachineSettingsFile();
  if (File.isEmpty())
    return {};
  return QSettings(File, QSettings::IniFormat).value(Key).toString();
}

void TrustMachineCertificateAuthorities()
{
  const QString Authorities = MachineSetting(QStringLiteral("Update/CertificateAuthorities")).trimmed();
  if (Authorities.isEmpty())
    return;
  QSslConfiguration Default = QSslConfiguration::defaultConfiguration();
  Default.addCaCertificates(QSslCertificate::fromPath(Authorities, QSsl::Pem));
  QSslConfiguration::setDefaultConfiguration(Default);
}
