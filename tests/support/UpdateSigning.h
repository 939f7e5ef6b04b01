#pragma once

#include <QByteArray>
#include <QString>

// The tests' own update key, standing in for a deployment's release key.
QByteArray TestUpdatePublicKey();
// Base64 of the test public key, as the setting "UpdatePublicKey" holds it.
QString TestUpdatePublicKeyText();
// The detached Ed25519 signature of Message by the test key.
QByteArray SignedByTestKey(const QByteArray& Message);
// Names the test key in the designer's settings (the current settings folder).
void TrustTestUpdateKey();
