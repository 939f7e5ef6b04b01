#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 keys and signatures as the update server publishes them: a public
// key of 32 bytes and a detached signature of 64 bytes over the whole file.
constexpr qsizetype Ed25519PublicKeyBytes = 32;
constexpr qsizetype Ed25519SignatureBytes = 64;

// Why PublicKey cannot vouch for anything; empty when it can. A key of the
// wrong length, or a point outside the curve's main group (all zeros, the
// identity and the other points of small order among them), is refused: a
// "signature" under such a key can be made without any private key.
QString Ed25519KeyProblem(const QByteArray& PublicKey);

// True only when Signature is a valid Ed25519 signature of Message under
// PublicKey; a key refused by Ed25519KeyProblem or a signature of the wrong
// length never verifies.
bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& PublicKey);
