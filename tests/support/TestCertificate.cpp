/*
 * Has the openssl program write a key and certificate to a temporary folder and loads both into
 * memory, so the object outlives the files. ServerConfiguration hands them to a server, while
 * Trust changes the process-wide default that client connections start from.
 */
#include "support/TestCertificate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadPem(const QString& FileName)
{
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

} // namespace

TTestCertificate::TTestCertificate()
{
  const QTemporaryDir Folder;
  QProcess Openssl;
  // The key is left without a passphrase because QSslKey is given none, and the address stands in
  // subjectAltName, where clients look when they check the host.
  Openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-noenc",
                            "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            Folder.filePath("key.pem"), "-out", Folder.filePath("certificate.pem")});
  Openssl.waitForFinished();
  // If openssl did not run, the files are missing, ReadPem gives empty bytes and both objects are
  // null, which the expectation below reports.
  FCertificate = QSslCertificate(ReadPem(Folder.filePath("certificate.pem")));
  FKey = QSslKey(ReadPem(Folder.filePath("key.pem")), QSsl::Ec);
  EXPECT_FALSE(FCertificate.isNull() || FKey.isNull()) << Openssl.readAllStandardError().toStdString();
}

QSslConfiguration TTestCertificate::ServerConfiguration() const
{
  QSslConfiguration Configuration = QSslConfiguration::defaultConfiguration();
  Configuration.setLocalCertificate(FCertificate);
  Configuration.setPrivateKey(FKey);
  Configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return Configuration;
}

void TTestCertificate::Trust() const
{
  QSslConfiguration Default = QSslConfiguration::defaultConfiguration();
  Default.addCaCertificate(FCertificate);
  QSslConfiguration::setDefaultConfiguration(Default);
}

const TTestCertificate& TrustedTestCertificate()
{
  static const TTestCertificate Certificate = [] {
    TTestCertificate Made;
    Made.Trust();
    return Made;
  }();
  return Certificate;
}
