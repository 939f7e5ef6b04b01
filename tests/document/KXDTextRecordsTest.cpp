/*
 * Reads text records of a design file from the shared fixtures, compares the fields with
 * hand-built expected records and writes them back, which must give the same bytes. Older and
 * shortened records are not separate fixtures: they are cut out of the current bytes, so the
 * offsets used for that depend on the fixture layout. The version in the context decides how text
 * is stored and whether a closing style byte is read.
 */
#include "RecordRoundTrip.h"

#include "document/KXDTextRecords.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// These values have to agree with the bytes in the shared fixtures, because the expected records
// below are compared with what was read from them.
const TTextAttributes Attributes{1, 0, 2, 1, 0xFFFFFF, 1};
const TLineWrap Wrap{1, 3, 0.5L};

// The style is a parameter because the fixtures differ in it: 2 for the kinds built by
// TextFixture, 1 for the rich label.
TTextRecord ExpectedText(TTextRecordKind Kind, const QString& Text, uint8_t KXFontStyle)
{
  TTextRecord Record;
  Record.Kind = Kind;
  Record.Common = ExpectedCommonPart();
  Record.Text = Text;
  Record.Attributes = Attributes;
  Record.Wrap = Wrap;
  Record.Font = ExpectedFont();
  Record.KXFontStyle = KXFontStyle;
  return Record;
}

// The kind has to be set before reading. The bytes given to Read start after the type byte, yet
// the kind decides from which version the closing style byte is taken.
TTextRecord Blank(TTextRecordKind Kind)
{
  TTextRecord Record;
  Record.Kind = Kind;
  return Record;
}

// The label record without its type byte; up to 410 its text is ANSI.
QByteArray LabelRecordAt(uint16_t Version, bool WithStyle)
{
  // mid(1) drops the type byte, so TextStart, the size of the common part, is also the offset of
  // the text.
  const QByteArray Current = TextFixture("00").Bytes().mid(1);
  const qsizetype TextStart = CommonPartFixture().Bytes().size();
  const QByteArray Ansi = THexFixture().AnsiText("48 69").Bytes();
  // In the current layout "Hi" takes 8 bytes, while "Wow" takes 10 in the word-art record, so a
  // text costs 4 bytes plus 2 for each character. Those 8 bytes are replaced by the ANSI form and
  // the fields after the text stay as they are.
  const QByteArray Bytes = Version > 410 ? Current : Current.left(TextStart) + Ansi + Current.mid(TextStart + 8);
  return WithStyle ? Bytes : Bytes.chopped(1);
}

} // namespace

TEST(KXDTextRecordsTest, TextKindsReadTheirFieldsAndWriteBackIdentically)
{
  const struct {
    const char* TypeHex;
    uint8_t Type;
    TTextRecordKind Kind;
  } Kinds[] = {
      {"00", 0, TTextRecordKind::Label},   {"17", 23, TTextRecordKind::VLabel}, {"13", 19, TTextRecordKind::DF},
      {"14", 20, TTextRecordKind::AutoCD}, {"06", 6, TTextRecordKind::Data},
  };
  for (const auto& Kind : Kinds) {
    SCOPED_TRACE(Kind.Type);
    // The size includes the type byte. It guards the offsets in LabelRecordAt, which rest on this
    // layout.
    EXPECT_EQ(TextFixture(Kind.TypeHex).Bytes().size(), 126);
    ExpectRecordRoundTrip(TextFixture(Kind.TypeHex), Kind.Type, ExpectedText(Kind.Kind, "Hi", 2), ContextAt(430),
                          Blank(Kind.Kind));
  }
  ExpectRecordRoundTrip(RichLabelFixture(), 22, ExpectedText(TTextRecordKind::RichLabel, "{\\rtf1}", 1), ContextAt(430),
                        Blank(TTextRecordKind::RichLabel));
}

// The closing KXFontStyle byte: most kinds take it from 302 on while bytes
// are left, the vertical text only from 303. A missing byte leaves kxfsNone.
TEST(KXDTextRecordsTest, KXFontStyleByteFollowsEachKindsRule)
{
  // Left is the number of bytes still unread. At 301 the label leaves its style byte alone, so the
  // style stays 0 and 1 byte remains; at 302 the same record gives style 2 and 0 remaining.
  const struct {
    const char* Name;
    TTextRecordKind Kind;
    uint16_t Version;
    bool WithStyle;
    uint8_t KXFontStyle;
    qint64 Left;
  } Cases[] = {
      {"label 430", TTextRecordKind::Label, 430, true, 2, 0},
      {"label 430, last record without it", TTextRecordKind::Label, 430, false, 0, 0},
      {"label 302", TTextRecordKind::Label, 302, true, 2, 0},
      {"label 302, last record without it", TTextRecordKind::Label, 302, false, 0, 0},
      {"label 301", TTextRecordKind::Label, 301, true, 0, 1},
      {"data 302 without it", TTextRecordKind::Data, 302, false, 0, 0},
      {"vertical 303", TTextRecordKind::VLabel, 303, true, 2, 0},
      {"vertical 302", TTextRecordKind::VLabel, 302, true, 0, 1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTextRecord Record = Blank(Case.Kind);
    const qint64 Left = ReadAll(LabelRecordAt(Case.Version, Case.WithStyle),
                                [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(Case.Version)); });
    EXPECT_EQ(Record.Text, "Hi");
    EXPECT_EQ(Record.Font, ExpectedFont());
    EXPECT_EQ(Record.KXFontStyle, Case.KXFontStyle);
    EXPECT_EQ(Left, Case.Left);
  }
}

// Writers always store the current layout: a record read without the byte gains it.
TEST(KXDTextRecordsTest, ARecordReadWithoutItsLastByteIsWrittenWithIt)
{
  const QByteArray Whole = TextFixture("00").Bytes().mid(1);
  TTextRecord Record;
  ReadAll(Whole.chopped(1), [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(430)); });
  // Whole ends in style 2, but the shortened record was read as 0. The value is put back so that
  // the written bytes can equal Whole.
  Record.KXFontStyle = 2;
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Record.Write(Writer, ContextAt(430)); }), Whole);
}

TEST(KXDTextRecordsTest, SerialArcAndWordArtRecordsReadAndWriteBackIdentically)
{
  TFxLabelRecord Fx;
  Fx.Common = ExpectedCommonPart();
  Fx.Attributes = Attributes;
  Fx.Wrap = Wrap;
  Fx.Font = ExpectedFont();
  Fx.TokenStr = "N";
  Fx.StartNo = 1;
  Fx.EndNo = 100;
  Fx.StepNo = 1;
  Fx.NumberWidth = 4;
  Fx.PaddingZero = 1;
  Fx.KXFontStyle = 1;
  ExpectRecordRoundTrip(FxLabelFixture(), 11, Fx, ContextAt(430));

  TCustomWordRecord Arc;
  Arc.Common = ExpectedCommonPart();
  Arc.CustomWordType = 1;
  Arc.Text = "Arc";
  Arc.Attributes = Attributes;
  Arc.Font = ExpectedFont();
  Arc.Angle = 180;
  Arc.RotateAngle = 90;
  Arc.CWArcDirection = 1;
  ExpectRecordRoundTrip(CustomWordFixture(), 21, Arc, ContextAt(430));

  TWordArtRecord Art;
  Art.Common = ExpectedCommonPart();
  Art.WordartType = 3;
  Art.Text = "Wow";
  Art.Attributes = Attributes;
  Art.Font = ExpectedFont();
  Art.Angle = 45;
  Art.ArcDirection = 1;
  Art.ShowGuide = 1;
  Art.ShowShadow = 1;
  Art.ShadowColor = 0x808080;
  Art.ShadowAngle = 135;
  Art.ShadowDistance = 1.5L;
  Art.Shadow3DColor = 0x404040;
  Art.Total3DStep = 10;
  Art.KXFontStyle = 1;
  ExpectRecordRoundTrip(WordArtFixture(), 10, Art, ContextAt(430));

  // Word art needs its last byte from 303 on; at 302 a last record may end without it.
  const QByteArray Bytes = WordArtFixture().Bytes().mid(1).chopped(1);
  // The same record is read twice. The first attempt throws on the missing byte, and the second
  // must still give the right text and style.
  TWordArtRecord Record;
  EXPECT_THROW(ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(430)); }), EReadError);
  const QByteArray Ansi = THexFixture().AnsiText("57 6F 77").Bytes();
  // The extra 1 is the WordartType byte, which stands between the common part and the text.
  const qsizetype TextStart = CommonPartFixture().Bytes().size() + 1;
  // "Wow" takes 10 bytes in the current layout, 4 plus 3 times 2, and all of them give way to the
  // ANSI text.
  const QByteArray At302 = Bytes.left(TextStart) + Ansi + Bytes.mid(TextStart + 10);
  EXPECT_EQ(ReadAll(At302, [&](TLittleEndianReader& Reader) { Record.Read(Reader, ContextAt(302)); }), 0);
  EXPECT_EQ(Record.Text, "Wow");
  EXPECT_EQ(Record.KXFontStyle, 0);
}
