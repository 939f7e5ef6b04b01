#include "StreamFixture.h"

#include "document/KXDDesignFileHead.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// A signature area: the text in ASCII, padded with blanks to 46 bytes, then CR LF.
THexFixture SignatureArea(const char* Text)
{
  THexFixture Fixture;
  const QByteArray Area = QByteArray(Text).leftJustified(TDesignFileHead::SignatureBytes, ' ');
  return Fixture.Field(Area.toHex(' ').constData()).Field("0D 0A");
}

TDesignFileHead ReadHead(const QByteArray& Bytes, qint64* Left = nullptr)
{
  TDesignFileHead Head;
  const qint64 Remaining = ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Head.Read(Reader); });
  if (Left)
    *Left = Remaining;
  return Head;
}

} // namespace

TEST(KXDDesignFileHead, SignaturesTellTheKindOfFile)
{
  const std::vector<std::pair<const char*, TDesignFileKind>> Rows = {
      {"QuorvelVantaMark 5.0 Design File", TDesignFileKind::Version5},
      {"QuorvelVantaMark 5.0 DESIGN FILE", TDesignFileKind::OnePage}, // version 5 compares exactly
      {"Quorvel Vanta Mark 6 Design File", TDesignFileKind::Version6},
      {"QUORVEL VANTA MARK 6 DESIGN FILE", TDesignFileKind::Version6},
      {"Quorvel Vanta Mark 9 Design File", TDesignFileKind::Container},
      {"Quorvel Vanta Mark 8 Design File", TDesignFileKind::OnePage},
      {"quorvel label", TDesignFileKind::OnePage},
      {"Acme Label Design File", TDesignFileKind::NotDesign},
      {"", TDesignFileKind::NotDesign},
  };
  for (const auto& [Text, Kind] : Rows) {
    TDesignFileHead Head;
    Head.Signature = QByteArray(Text).leftJustified(TDesignFileHead::SignatureBytes, ' ');
    EXPECT_EQ(Head.FileKind(), Kind) << Text;
  }
}

// Heads of versions 6 to 9 read into their fields and write back identically.
TEST(KXDDesignFileHead, HeadsReadTheirFieldsAndWriteBackIdentically)
{
  struct TRow {
    const char* Name;
    THexFixture Fixture;
    bool HasVersionWord;
    uint16_t Version;
    uint8_t Kind;
  };
  const std::vector<TRow> Rows = {
      {"version 9, kind 1", SignatureArea("Quorvel Vanta Mark 8 Design File").Field("AE 01").Field("01"), true, 430, 1},
      {"version 9, kind 2", SignatureArea("Quorvel Vanta Mark 8 Design File").Field("AE 01").Field("02"), true, 430, 2},
      {"version 7 at 150", SignatureArea("Quorvel Vanta Mark 7 Design File").Field("96 00"), true, 150, 1},
      {"version 6 at 222", SignatureArea("Quorvel Vanta Mark 6 Design File").Field("DE 00").Field("03"), true, 222, 3},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    qint64 Left = -1;
    const TDesignFileHead Head = ReadHead(Row.Fixture.Bytes(), &Left);
    EXPECT_EQ(Left, 0);
    EXPECT_EQ(Head.HasVersionWord, Row.HasVersionWord);
    EXPECT_EQ(Head.Version, Row.Version);
    EXPECT_EQ(Head.Kind, Row.Kind);
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Head.Write(Writer); }).toHex(' '),
              Row.Fixture.Bytes().toHex(' '));
  }
}

// A version-7 file without a word: bytes 48 and 49 (here the low half of
// the first stock name's length, 12) begin the sheet header and are left
// for it; they are the version its header is read at, and the kind is 1.
TEST(KXDDesignFileHead, Version7WithoutAWordLeavesTheBytesToTheHeader)
{
  const THexFixture Fixture = SignatureArea("Quorvel Vanta Mark 7").Field("0C 00 00 00");
  qint64 Left = -1;
  const TDesignFileHead Head = ReadHead(Fixture.Bytes(), &Left);
  EXPECT_EQ(Head.FileKind(), TDesignFileKind::OnePage);
  EXPECT_FALSE(Head.HasVersionWord);
  EXPECT_EQ(Head.Version, 12);
  EXPECT_EQ(Head.Kind, 1);
  EXPECT_EQ(Left, 4);
}

// Cut short, a file is no design file while the maker word is incomplete,
// and a read error after it. Of version-5 files and containers only the
// signature area is read here; their own readers go on.
TEST(KXDDesignFileHead, CutHeadsAreNoDesignOrReadErrors)
{
  const QByteArray Bytes = SignatureArea("Quorvel Vanta Mark 8 Design File").Field("AE 01").Field("01").Bytes();
  for (qsizetype Cut = 0; Cut < Bytes.size(); ++Cut) {
    if (Cut < 7) {
      EXPECT_EQ(ReadHead(Bytes.left(Cut)).FileKind(), TDesignFileKind::NotDesign) << Cut;
      continue;
    }
    EXPECT_THROW(ReadHead(Bytes.left(Cut)), EReadError) << Cut;
  }
  for (const char* Text : {"QuorvelVantaMark 5.0 Design File", "Quorvel Vanta Mark 9 Design File"}) {
    qint64 Left = -1;
    ReadHead(SignatureArea(Text).Bytes(), &Left);
    EXPECT_EQ(Left, 2) << Text;
  }
}
