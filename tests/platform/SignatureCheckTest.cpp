/*
 * Checks VerifyEd25519 and Ed25519KeyProblem for what must pass and what must be refused. The
 * first test takes triples that verify, then spoils one part at a time, so that a refusal can only
 * come from that part. The second pairs one forged signature with weak keys and wants each key
 * refused twice: in the problem text and by the verification itself.
 */
#include "platform/SignatureCheck.h"

#include <gtest/gtest.h>

namespace {

// Published Ed25519 test vectors: key, message and signature.
struct TVector {
  // Raw bytes, not hex: a key has 32 and a signature 64, and the length cases below are each off
  // by one byte.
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
    // A copy, so that flipping the lowest bit of its first byte (0xe5 becomes 0xe4 in the first
    // vector) leaves the table intact for the later checks.
    QByteArray Signature = Vector.Signature;
    Signature[0] = char(Signature[0] ^ 1);
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Signature, Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message + "x", Vector.Signature, Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature.left(63), Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature + "x", Vector.PublicKey));
    EXPECT_FALSE(VerifyEd25519(Vector.Message, Vector.Signature, Vector.PublicKey.left(31)));
  }
  // Key and signature are each well formed here but do not belong together, which a check of form
  // alone would let through.
  EXPECT_FALSE(VerifyEd25519(Vectors[1].Message, Vectors[1].Signature, Vectors[0].PublicKey));
}

// Under a key of small order a "signature" can be made without any private
// key: with the identity as the key, R = B and s = 1 satisfy the equation for
// every message. Such keys, and encodings that are no canonical point, are
// refused before anything is verified.
TEST(SignatureCheck, KeysOfSmallOrderAreRefusedAndVerifyNothing)
{
  // R comes first and s last, 32 bytes each with the lowest byte first, so the 01 leading the
  // second half is s = 1.
  QByteArray Forged = QByteArray::fromHex("5866666666666666666666666666666666666666666666666666666666666666");
  Forged += QByteArray::fromHex("0100000000000000000000000000000000000000000000000000000000000000");
  const struct {
    const char* What;
    QByteArray Key;
  } Cases[] = {
      {"all zeros", QByteArray(32, '\0')},
      {"the identity", QByteArray::fromHex("0100000000000000000000000000000000000000000000000000000000000000")},
      {"order 2", QByteArray::fromHex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f")},
      {"order 8", QByteArray::fromHex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a")},
      {"order 8, the other", QByteArray::fromHex("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05")},
      {"zero with the sign bit",
       QByteArray::fromHex("0000000000000000000000000000000000000000000000000000000000000080")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_TRUE(Ed25519KeyProblem(Case.Key).contains("not a usable")) << Ed25519KeyProblem(Case.Key).toStdString();
    for (const QByteArray& Message : {QByteArray("version file"), QByteArray()})
      EXPECT_FALSE(VerifyEd25519(Message, Forged, Case.Key));
  }
  // A wrong length is reported as such, with the size found, and not as a bad point.
  EXPECT_TRUE(Ed25519KeyProblem(QByteArray(31, 'k')).contains("31 bytes"));
  EXPECT_EQ(Ed25519KeyProblem(Vectors[0].PublicKey), "");
}

} // namespace
