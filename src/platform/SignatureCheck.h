#pragma once

#include <QByteArray>

// Ed25519 keys and signatures as the update server publishes them: a public
// key of 32 bytes and a detached signature of 64 bytes over the whole file.
constexpr qsizetype Ed25519PublicKeyBytes = 32;
constexpr qsizetype Ed25519SignatureBytes = 64;

// True only when Signature is a valid Ed25519 signature of Message under
// PublicKey; a key or signature of the wrong length never verifies.
bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& PublicKey);
