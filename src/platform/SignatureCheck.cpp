#include "platform/SignatureCheck.h"

#include <openssl/evp.h>

#include <memory>

namespace {

struct TKeyFree {
  void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
};
struct TContextFree {
  void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};

const unsigned char* Bytes(const QByteArray& Data)
{
  return reinterpret_cast<const unsigned char*>(Data.constData());
}

} // namespace

bool VerifyEd25519(const QByteArray& Message, const QByteArray& Signature, const QByteArray& PublicKey)
{
  if (Signature.size() != Ed25519SignatureBytes || PublicKey.size() != Ed25519PublicKeyBytes)
    return false;
  const std::unique_ptr<EVP_PKEY, TKeyFree> Key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(PublicKey), PublicKey.size()));
  const std::unique_ptr<EVP_MD_CTX, TContextFree> Context(EVP_MD_CTX_new());
  if (!Key || !Context || EVP_DigestVerifyInit(Context.get(), nullptr, nullptr, nullptr, Key.get()) != 1)
    return false;
  return EVP_DigestVerify(Context.get(), Bytes(Signature), Signature.size(), Bytes(Message), Message.size()) == 1;
}
