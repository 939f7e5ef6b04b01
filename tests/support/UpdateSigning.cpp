/*
 * Signs messages with Ed25519 through OpenSSL and publishes the matching public key in the
 * settings. Both halves are derived from one fixed seed at every call, so what SignedByTestKey
 * signs verifies against the key that TrustTestUpdateKey stores.
 */
#include "support/UpdateSigning.h"

#include "platform/Registry.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// A key made for the tests only; it signs nothing outside them.
const QByteArray TestPrivateSeed = QByteArray::fromBase64("JUiW0PQdaCOfbc1SNamJwPI/nX2Zyk68Phr0eU1oV6g=");

struct TKeyFree {
  void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
};
struct TContextFree {
  void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};

std::unique_ptr<EVP_PKEY, TKeyFree> TestKey()
{
  return std::unique_ptr<EVP_PKEY, TKeyFree>(EVP_PKEY_new_raw_private_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(TestPrivateSeed.constData()),
      TestPrivateSeed.size()));
}

} // namespace

QByteArray TestUpdatePublicKey()
{
  QByteArray Key(32, '\0');
  // Length goes in as the room in the buffer and comes back as the bytes written; a raw Ed25519
  // public key takes exactly 32.
  size_t Length = Key.size();
  EVP_PKEY_get_raw_public_key(TestKey().get(), reinterpret_cast<unsigned char*>(Key.data()), &Length);
  return Key;
}

QString TestUpdatePublicKeyText()
{
  return QString::fromLatin1(TestUpdatePublicKey().toBase64());
}

QByteArray SignedByTestKey(const QByteArray& Message)
{
  const auto Key = TestKey();
  const std::unique_ptr<EVP_MD_CTX, TContextFree> Context(EVP_MD_CTX_new());
  QByteArray Signature(64, '\0');
  size_t Length = Signature.size();
  // Ed25519 does its own hashing, so no digest may be named here, and it takes the message in one
  // call instead of piece by piece.
  EVP_DigestSignInit(Context.get(), nullptr, nullptr, nullptr, Key.get());
  EVP_DigestSign(Context.get(), reinterpret_cast<unsigned char*>(Signature.data()), &Length,
                 reinterpret_cast<const unsigned char*>(Message.constData()), Message.size());
  return Signature;
}

void TrustTestUpdateKey()
{
  TRegistry Registry;
  // The key is written to the settings folder in force now, so a test that switches folders does
  // so before this call.
  Registry.OpenKey(QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG"), true);
  Registry.WriteString(QStringLiteral("UpdatePublicKey"), TestUpdatePublicKeyText());
  Registry.CloseKey();
}
