/*
 * Checks the conversion between Unicode text and the bytes of legacy code pages, in both
 * directions. The Ansi functions use the process-wide code page, 949 unless SetLegacyCodePage
 * changes it, while the CodePage functions take the number as an argument. The strict functions
 * throw EConvertError for anything they cannot convert; the replacing encoder and the lenient
 * decoder put a substitute in its place and go on. Because the setting is shared, the fixture
 * resets it after each test.
 */
#include "platform/LegacyCodePage.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Restores the process-wide setting whatever a test does to it.
class LegacyCodePageTest : public testing::Test {
protected:
  void TearDown() override { SetLegacyCodePage(DefaultLegacyCodePage); }
};

} // namespace

TEST_F(LegacyCodePageTest, KoreanTextRoundTripsThroughCp949)
{
  // The last syllable exists only in the Unified Hangul extension, not in EUC-KR.
  const QString Greeting = QStringLiteral("안녕하세요똠");
  // Six syllables of two bytes each. The last pair, 8c63, ends in a byte that alone would be the
  // letter "c", so the decoder must consume bytes in pairs and not look for ASCII first.
  const QByteArray Bytes = QByteArray::fromHex("bec8b3e7c7cfbcbcbfe48c63");
  EXPECT_EQ(LegacyCodePage(), 949);
  EXPECT_EQ(EncodeAnsi(Greeting), Bytes);
  EXPECT_EQ(DecodeAnsi(Bytes), Greeting);
  EXPECT_EQ(DecodeAnsi("Label 1"), "Label 1");
}

TEST_F(LegacyCodePageTest, WesternAndOtherCodePagesUseTheirOwnTables)
{
  const struct {
    int CodePage;
    QString Text;
    // The expected bytes are written as hexadecimal text and converted in the loop, which keeps
    // them independent of the source file's encoding.
    QByteArray Hex;
  } Cases[] = {
      {1252, QStringLiteral("café Ñandú €"), "636166e920d1616e64fa2080"},
      {1251, QStringLiteral("Привет"), "cff0e8e2e5f2"},
      {932, QStringLiteral("日本"), "93fa967b"},
      {936, QStringLiteral("中文€"), "d6d0cec480"},
      {950, QStringLiteral("中文"), "a4a4a4e5"},
      {437, QStringLiteral("é½"), "82ab"},
      {65001, QStringLiteral("안€"), "ec9588e282ac"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.CodePage);
    const QByteArray Bytes = QByteArray::fromHex(Case.Hex);
    // Each row is checked both ways, so a table with an error in one direction only is still
    // caught.
    EXPECT_EQ(EncodeCodePage(Case.Text, Case.CodePage), Bytes);
    EXPECT_EQ(DecodeCodePage(Bytes, Case.CodePage), Case.Text);
  }

  SetLegacyCodePage(1252);
  // The single byte e9 is a whole character in 1252 but only a lead byte in 949, so this passes
  // only if DecodeAnsi follows the new setting.
  EXPECT_EQ(DecodeAnsi(QByteArray::fromHex("e9")), QStringLiteral("é"));
}

TEST_F(LegacyCodePageTest, BytesThatDoNotDecodeAreRefused)
{
  const struct {
    int CodePage;
    QByteArray Hex;
  } Cases[] = {
      {949, "b0a1b0"}, // lead byte with its trail byte cut off
      {949, "41ff42"}, // no character starts with 0xFF
      {932, "834183"}, // the second pair is cut off after its lead byte
      {1252, "4181"},  // 0x81 is unassigned
      {65001, "e282"}, // truncated sequence
      {65001, "c0af"}, // overlong form
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Hex.toStdString());
    // One bad byte refuses the whole input, even where the bytes before it are valid, as in
    // 41ff42.
    EXPECT_THROW(DecodeCodePage(QByteArray::fromHex(Case.Hex), Case.CodePage), EConvertError);
  }
}

TEST_F(LegacyCodePageTest, CharactersTheCodePageCannotHoldAreRefused)
{
  EXPECT_THROW(EncodeAnsi(QStringLiteral("A😀")), EConvertError);
  EXPECT_THROW(EncodeCodePage(QStringLiteral("안녕"), 1252), EConvertError);
  EXPECT_THROW(EncodeCodePage(QStringLiteral("ภาษา"), 949), EConvertError);
  // Half a surrogate pair is not a character, so even UTF-8, which covers all of Unicode, has no
  // form for it.
  EXPECT_THROW(EncodeCodePage(QString(QChar(0xD800)), 65001), EConvertError);
  try {
    EncodeCodePage(QStringLiteral("ab안"), 1252);
    FAIL() << "no error";
  } catch (const EConvertError& Error) {
    EXPECT_TRUE(Error.Message().contains("1252"));
    // The position counts from 1: in "ab안" the first character 1252 lacks is the third.
    EXPECT_TRUE(Error.Message().contains("character 3"));
  }
}

// Stored texts must always be written: each character the code page lacks
// becomes one '?', a surrogate pair included, and the rest stays as it was.
TEST_F(LegacyCodePageTest, TheReplacingEncoderPutsQuestionMarksForWhatTheCodePageLacks)
{
  const struct {
    QString Text;
    int CodePage;
    // A lone surrogate, first or last in the text, also becomes one 3f, and the character next to
    // it is kept: D800 followed by "x" gives 3f78.
    QByteArray Hex;
  } Cases[] = {
      {QStringLiteral("A😀B"), 949, "413f42"},
      {QStringLiteral("안ภ"), 949, "bec83f"},
      {QStringLiteral("ab안c"), 1252, "61623f63"},
      {QString(QChar(0xD800)) + "x", 1252, "3f78"},
      {QStringLiteral("x") + QChar(0xDC00), 1252, "783f"},
      {QStringLiteral("café"), 1252, "636166e9"},
      {QString(), 1252, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text.toStdString());
    EXPECT_EQ(EncodeCodePageReplacing(Case.Text, Case.CodePage), QByteArray::fromHex(Case.Hex));
  }
  // Takes the code page from the process-wide setting, here still 949: bec8 for the syllable, then
  // 3f for the emoji.
  EXPECT_EQ(EncodeAnsiReplacing(QStringLiteral("안😀")), QByteArray::fromHex("bec83f"));
}

TEST_F(LegacyCodePageTest, UnknownCodePagesAreRefused)
{
  EXPECT_THROW(DecodeCodePage("abc", 12345), EConvertError);
  EXPECT_THROW(EncodeCodePage("abc", -1), EConvertError);
  EXPECT_THROW(SetLegacyCodePage(4242), EConvertError);
  // A refused number must leave the earlier setting in force.
  EXPECT_EQ(LegacyCodePage(), 949);
}

TEST_F(LegacyCodePageTest, LenientDecodingReplacesWhatDoesNotDecodeAndGoesOn)
{
  const struct {
    int CodePage;
    QByteArray Hex;
    // U+FFFD stands for what does not decode. In 41ff42 only the ff is replaced and decoding
    // resumes at 42. An unknown code page does not throw here: each byte becomes one U+FFFD, so
    // 4142 gives two.
    QString Text;
  } Cases[] = {
      {949, "41ff42", QStringLiteral("A\uFFFDB")},
      {949, "b0a1b0", QStringLiteral("\uAC00\uFFFD")},
      {949, "ffb0a1ff", QStringLiteral("\uFFFD\uAC00\uFFFD")},
      {1252, "4181", QStringLiteral("A\uFFFD")},
      {99999, "4142", QStringLiteral("\uFFFD\uFFFD")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Hex.toStdString());
    EXPECT_EQ(DecodeCodePageLeniently(QByteArray::fromHex(Case.Hex), Case.CodePage), Case.Text);
  }
}
