/*
 * Looks up one administrator-kept INI file in the system's configuration folders and reads single
 * values from it. The folder search feeds the value lookup, which in turn feeds the certificate
 * setting; no result is kept here between calls, so each one searches the folders again. Faults
 * are reported as text by one function only: the one that adds the named certificates to the
 * default SSL configuration stays silent when none can be loaded.
 */
#include "common/MachineSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace {

const QString MachineSettingsName = QStringLiteral("Quorvel/VantaMark9.ini");
const QString AuthoritiesSetting = QStringLiteral("CertificateAuthorities");

// Anything at the name counts, a folder or a link that leads nowhere included:
// an administrator put it there, and skipping it would hand the decision to
// the user's own settings.
bool SomethingAt(const QString& Path)
{
  const QFileInfo Entry(Path);
  return Entry.exists() || Entry.isSymLink();
}

QString AuthoritiesFile()
{
  // A value of nothing but blanks counts as not set.
  return MachineSetting(QStringLiteral("Update/") + AuthoritiesSetting).trimmed();
}

} // namespace

QString MachineSettingsFile()
{
  const QString UserFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Qt lists the folders by priority, the user's writable one first, so the first system folder
  // that holds the file wins.
  for (const QString& Folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    const QString File = QDir(Folder).filePath(MachineSettingsName);
    if (Folder != UserFolder && SomethingAt(File))
      return File;
  }
  return {};
}

QString MachineSetting(const QString& Key)
{
  const QString File = MachineSettingsFile();
  if (File.isEmpty())
    return {};
  // The part before the slash is the INI section; a missing key gives an invalid variant, which
  // turns into an empty string.
  return QSettings(File, QSettings::IniFormat).value(Key).toString();
}

QString MachineSettingsProblem()
{
  const QString File = MachineSettingsFile();
  if (File.isEmpty())
    return {};
  const QString Shown = QDir::toNativeSeparators(File);
  QFile Settings(File);
  // isFile() follows links, so a folder and a link that leads nowhere both end here, before
  // QSettings could take them for an empty file.
  if (!QFileInfo(File).isFile() || !Settings.open(QIODevice::ReadOnly))
    return QStringLiteral("The machine-wide settings file '%1' cannot be read%2; no update is checked until it can.")
        .arg(Shown, QFileInfo(File).isFile() ? QStringLiteral(" (%1)").arg(Settings.errorString())
                                             : QStringLiteral(": it is no file"));
  if (QSettings(File, QSettings::IniFormat).status() != QSettings::NoError)
    return QStringLiteral("The machine-wide settings file '%1' is damaged; no update is checked until it is mended.")
        .arg(Shown);
  const QString Authorities = AuthoritiesFile();
  // fromPath() gives an empty list for a missing file as well as for one without certificates; the
  // isFile() test below only picks the wording.
  if (!Authorities.isEmpty() && QSslCertificate::fromPath(Authorities, QSsl::Pem).isEmpty())
    return QStringLiteral("The setting '%1' in '%2' names the certificate-authority file '%3', which %4; no secure "
                          "connection to the servers it vouches for can be made until it is mended.")
        .arg(AuthoritiesSetting, Shown, QDir::toNativeSeparators(Authorities),
             QFileInfo(Authorities).isFile() ? QStringLiteral("holds no PEM certificate")
                                             : QStringLiteral("does not exist"));
  return {};
}

void TrustMachineCertificateAuthorities()
{
  const QString Authorities = AuthoritiesFile();
  if (Authorities.isEmpty())
    return;
  // Starting from the current default keeps the authorities already trusted. Only connections made
  // afterwards use the new default, so this has to run before the first one.
  QSslConfiguration Default = QSslConfiguration::defaultConfiguration();
  Default.addCaCertificates(QSslCertificate::fromPath(Authorities, QSsl::Pem));
  QSslConfiguration::setDefaultConfiguration(Default);
}
