#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1 and its key, made by openssl for
// this test run, so no key is kept in the sources and none expires; nothing
// trusts it until Trust() is called.
class TTestCertificate {
public:
  TTestCertificate();

  // What a server that shows this certificate is configured with.
  QSslConfiguration ServerConfiguration() const;
  // Adds the certificate to the authorities every later connection of this
  // process trusts.
  void Trust() const;
  // The certificate in PEM, for a program started by a test to trust.
  QByteArray Pem() const { return FCertificate.toPem(); }

private:
  QSslCertificate FCertificate;
  QSslKey FKey;
};

// The certificate of the tests' trusted HTTPS servers: made once, and trusted
// from the first call on.
const TTestCertificate& TrustedTestCertificate();
