#include "platform/SignatureCheck.h"

#include <gtest/gtest.h>

namespace {

// Published Ed25519 test vectors: key, message and signature.
struct TVector {
  QByteArray PublicKey, Message, Signature;
};

const TVector Vectors[] = {
    {QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"), QByteArray(),
     QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e3970"
                         "1cf9b46bd25bf5f0595bbe24655141438e7a100b")},
    {QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"), QByteArray::fromHex("72"),
     QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613"
                         "d0f11d8c387b2eaeb4302aeeb00d291612bb0c00")},
};

TEST(SignatureCheck, PublishedVectorsVerifyAndAnyChangeFails)
{
  for (const TVector& Vector : Vectors) {
    EXPECT_TRUE(VerifyEd25519(Vector.Message, Vector.Signature, Vector.PublicKey));
    QByteArray Signature = Vector.Signature;
    Signature[0] = char(Signature[0] ^ 1);
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Signature, Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message + "x", Vector.Signature, Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature.left(63), Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature + "x", Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature, Vector.PublicKey.left(31)));
  }
  EXPECT_FALSE(VerifyEd25519(Vectors[1].Message, Vectors[1].Signature, Vectors[0].PublicKey));
}

} // namespace
