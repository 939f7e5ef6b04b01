/*
 * Checks detached Ed25519 signatures with libsodium, judging the key before the signature.
 * VerifyEd25519 goes through Ed25519KeyProblem, which also starts the library, so callers need not
 * initialise it.
 */
#include "platform/SignatureCheck.h"

#include <sodium.h>

namespace {

const unsigned char* Bytes(const QByteArray& Data)
{
  return reinterpret_cast<const unsigned char*>(Data.constData());
}

bool SodiumReady()
{
  // Safe to call again; negative only when the library cannot start at all.
  static const bool Ready = sodium_init() >= 0;
  // The static keeps the first call's result, so a failed start is not retried.
  return Ready;
}

} // namespace

QString Ed25519KeyProblem(const QByteArray& PublicKey)
{
  // Length comes first because libsodium reads 32 bytes from the bare pointer, whatever the array
  // holds.
  if (PublicKey.size() != Ed25519PublicKeyBytes)
    return QStringLiteral("it is %1 bytes long, not %2").arg(PublicKey.size()).arg(Ed25519PublicKeyBytes);
  if (!SodiumReady())
    return QStringLiteral("the signature library cannot be started");
  if (crypto_core_ed25519_is_valid_point(Bytes(PublicKey)) != 1)
    return QStringLiteral("it is not a usable Ed25519 public key (a point of small order, the identity or no point "
                          "of the curve's main group)");
  return {};
}

bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& PublicKey)
{
  // The signature too is passed on without its length, so one of 63 bytes must stop here.
  if (Signature.size() != Ed25519SignatureBytes || !Ed25519KeyProblem(PublicKey).isEmpty())
    return false;
  return crypto_sign_verify_detached(Bytes(Signature), Bytes(Message), static_cast<unsigned long long>(Message.size()),
                                     Bytes(PublicKey)) == 0;
}
