#include "RecordBindingFixture.h"

#include "document/KXDAutoCD.h"
#include "document/KXDDF.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDRectangle.h"
#include "document/KXDRichLabel.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "document/KXDTextBinding.h"
#include "document/KXDVLabel.h"
#include "platform/Exceptions.h"

#include <functional>
#include <limits>

namespace {

// The text settings every text fixture holds: "Hi" centred in the middle of
// a white box, wrapped by word at 0.5 mm line distance, Arial 12 bold italic.
void ExpectTextSettings(const TKXCustomLabel& Label)
{
  EXPECT_FALSE(Label.WordWrap());
  EXPECT_EQ(Label.Alignment(), taCenter);
  EXPECT_TRUE(Label.Transparent());
  EXPECT_EQ(Label.Color(), clWhite);
  EXPECT_EQ(Label.Layout(), tlCenter);
  EXPECT_TRUE(Label.WordWrapGubun());
  EXPECT_EQ(Label.WordWrapBase(), 3);
  EXPECT_EQ(Label.RowDist(), 0.5L);
  EXPECT_EQ(Label.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(Label.FontSize(), 12);
  EXPECT_EQ(Label.FontColor(), 0x800000);
  EXPECT_EQ(Label.FontStyle(), TFontStyles().With(fsBold).With(fsItalic));
}

// The plain or vertical text of the text fixture, with AutoSize off.
template <class TText> void ExpectStoredPlainText(const TKXGraphic& Object)
{
  const auto& Label = dynamic_cast<const TText&>(Object);
  EXPECT_EQ(Label.Caption(), QStringLiteral("Hi"));
  EXPECT_FALSE(Label.AutoSize());
  ExpectTextSettings(Label);
  EXPECT_EQ(Label.KXFontStyle(), TKXFontStyle::kxfsShade);
}

// A design-file text or track list of the text fixture: AutoSize as stored.
template <class TText> void ExpectStoredListText(const TKXGraphic& Object)
{
  const auto& Text = dynamic_cast<const TText&>(Object);
  EXPECT_EQ(Text.Caption(), QStringLiteral("Hi"));
  EXPECT_TRUE(Text.AutoSize());
  ExpectTextSettings(Text);
  EXPECT_EQ(Text.KXFontStyle(), TKXFontStyle::kxfsShade);
}

// Plain and vertical texts take a stored AutoSize 1 as off, so they write 0 back.
constexpr qsizetype TextAutoSizeOffset = 75 + 4 + 4;
// The rich text's "{\rtf1}" is seven ANSI bytes.
constexpr qsizetype RichTextAutoSizeOffset = 75 + 4 + 7;

QByteArray WithAutoSizeOff(QByteArray Bytes, qsizetype Offset = TextAutoSizeOffset)
{
  Bytes[Offset] = 0;
  return Bytes;
}

THexFixture MemoFixture()
{
  THexFixture Fixture;
  return Fixture.Field("01").Append(CommonPartFixture());
}

} // namespace

// Each stored record becomes its kind's object with the stored values, and
// the object writes the same bytes back.
TEST_F(KXDRecordBindingTest, FixturesReadIntoObjectsAndWriteBackIdentically)
{
  const std::vector<TFixtureRow> Rows = {
      {"ellipse 75", EllipseFixture(),
       [](const TKXGraphic& Object) { EXPECT_NE(dynamic_cast<const TKXEllipse*>(&Object), nullptr); }},
      {"rectangle 95", RectFixture(),
       [](const TKXGraphic& Object) {
         const auto& Rect = dynamic_cast<const TKXRect&>(Object);
         EXPECT_EQ(Rect.RoundWidth(), 2);
         EXPECT_EQ(Rect.RoundHeight(), 3);
       }},
      {"line 98", LineFixture(),
       [](const TKXGraphic& Object) {
         const auto& Line = dynamic_cast<const TKXLine&>(Object);
         EXPECT_EQ(Line.LineDirection(), ldLBRT);
         EXPECT_EQ(Line.StartArrowStyle(), asSolidArrow);
         EXPECT_EQ(Line.StartArrowSize(), 4);
         EXPECT_EQ(Line.EndArrowStyle(), asSolidArrow2);
         EXPECT_EQ(Line.EndArrowSize(), 5);
       }},
      {"gradient 89", GradRectFixture(),
       [](const TKXGraphic& Object) {
         const auto& Grad = dynamic_cast<const TKXGradRect&>(Object);
         EXPECT_EQ(Grad.StartColor(), 0xFF);
         EXPECT_EQ(Grad.EndColor(), 0xFF0000);
         EXPECT_EQ(Grad.Direction(), gdRightToLeft);
         EXPECT_EQ(Grad.Precision(), 64);
         EXPECT_TRUE(Grad.ShowFrame());
       }},
      {"disc", CDDiscFixture(),
       [](const TKXGraphic& Object) {
         const auto& Disc = dynamic_cast<const TKXCDDisc&>(Object);
         EXPECT_EQ(Disc.CDLeft(), 1);
         EXPECT_EQ(Disc.CDTop(), 2);
         EXPECT_EQ(Disc.CDHeight(), 40);
         EXPECT_EQ(Disc.CDWidth(), 40);
         EXPECT_EQ(Disc.CDRWidth(), 20);
         EXPECT_EQ(Disc.CDRHeight(), 20);
         EXPECT_EQ(Disc.HoleSize(), 7);
         EXPECT_EQ(Disc.CDStyle(), TCDLayout::cdHRect);
       }},
      {"2x3 table 163", TableFixture(),
       [](const TKXGraphic& Object) {
         const auto& Table = dynamic_cast<const TKXTable&>(Object);
         ASSERT_EQ(Table.RowCount(), 2);
         ASSERT_EQ(Table.ColCount(), 3);
         EXPECT_EQ(*Table.TableInfo().GetRowItem(0), (TKXPTableInfo{true, 5, false, clWhite}));
         EXPECT_EQ(*Table.TableInfo().GetRowItem(1), (TKXPTableInfo{false, 7, true, 0xFF00}));
         EXPECT_EQ(*Table.TableInfo().GetColItem(0), (TKXPTableInfo{false, 10, true, clBlack}));
         EXPECT_EQ(*Table.TableInfo().GetColItem(1), (TKXPTableInfo{true, 12, false, 0xFF}));
         EXPECT_EQ(*Table.TableInfo().GetColItem(2), (TKXPTableInfo{false, 20, true, clWhite}));
       }},
      {"label", TextFixture("00"), ExpectStoredPlainText<TKXLabel>, WithAutoSizeOff(TextFixture("00").Bytes())},
      {"vertical text", TextFixture("17"), ExpectStoredPlainText<TKXVLabel>,
       WithAutoSizeOff(TextFixture("17").Bytes())},
      {"rich text", RichLabelFixture(),
       [](const TKXGraphic& Object) {
         const auto& Rich = dynamic_cast<const TKXRichLabel&>(Object);
         EXPECT_EQ(Rich.Caption(), QStringLiteral("{\\rtf1}"));
         EXPECT_FALSE(Rich.AutoSize());
         ExpectTextSettings(Rich);
         EXPECT_EQ(Rich.KXFontStyle(), TKXFontStyle::kxfsOutLine);
       },
       WithAutoSizeOff(RichLabelFixture().Bytes(), RichTextAutoSizeOffset)},
      {"field text", TextFixture("06"),
       [](const TKXGraphic& Object) {
         const auto& Field = dynamic_cast<const TKXData&>(Object);
         EXPECT_EQ(Field.DataField(), QStringLiteral("Hi"));
         EXPECT_EQ(Field.Caption(), QStringLiteral("[Hi]"));
         EXPECT_TRUE(Field.AutoSize());
         ExpectTextSettings(Field);
         EXPECT_EQ(Field.KXFontStyle(), TKXFontStyle::kxfsShade);
       }},
      {"design-file text", TextFixture("13"), ExpectStoredListText<TKXDF>},
      {"track list", TextFixture("14"), ExpectStoredListText<TKXAutoCD>},
      {"memo", MemoFixture(),
       [](const TKXGraphic& Object) { EXPECT_NE(dynamic_cast<const TKXMemo*>(&Object), nullptr); }},
      {"serial text", FxLabelFixture(),
       [](const TKXGraphic& Object) {
         const auto& Label = dynamic_cast<const TKXFxLabel&>(Object);
         EXPECT_TRUE(Label.AutoSize());
         ExpectTextSettings(Label);
         EXPECT_EQ(Label.TokenStr(), QStringLiteral("N"));
         EXPECT_EQ(Label.StartNo(), 1);
         EXPECT_EQ(Label.EndNo(), 100);
         EXPECT_EQ(Label.StepNo(), 1);
         EXPECT_EQ(Label.NumberWidth(), 4);
         EXPECT_TRUE(Label.PaddingZero());
         EXPECT_EQ(Label.Caption(), Label.Tokenize(QStringLiteral("N"), 1));
         EXPECT_EQ(Label.KXFontStyle(), TKXFontStyle::kxfsOutLine);
       }},
  };
  ExpectFixturesReadAndWriteBack(Rows);
}

// Read into a list, stored group ids are not applied; on the page each gets
// the page's new id for it.
TEST_F(KXDRecordBindingTest, StoredGroupIDsAreMappedOnlyOnThePage)
{
  const auto Listed = Read(RectFixture().Bytes(), Context(ContextAt(430), false));
  EXPECT_EQ(Listed->GroupID(), 0);
  TRecordReadContext OnPage = Context(ContextAt(430));
  OnPage.UniqueGroupID = [](int GroupID) { return GroupID + 100; };
  EXPECT_EQ(Read(RectFixture().Bytes(), OnPage)->GroupID(), 107);
}

// Objects of every kind, arrows and rounded rectangles among them, come back
// as they were written. Places are kept relative to the outline, so they are
// chosen where that subtraction is exact.
TEST_F(KXDRecordBindingTest, ObjectsPassReadWriteReadUnchanged)
{
  for (TObjectType Type : {TObjectType::otLine, TObjectType::otArrow, TObjectType::otRect, TObjectType::otRoundRect,
                           TObjectType::otEllipse, TObjectType::otGradRect, TObjectType::otCDDisc, TObjectType::otTable,
                           TObjectType::otLabel, TObjectType::otMemo, TObjectType::otVLabel, TObjectType::otFxLabel,
                           TObjectType::otData, TObjectType::otRichLabel, TObjectType::otDF, TObjectType::otAutoCD}) {
    SCOPED_TRACE(static_cast<int>(Type));
    auto Object = NewDesignObject(Type, Surface);
    Object->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
    Object->SetPenWidthMM(0.7L);
    Object->SetObjectID(9);
    Object->SetLock(true);
    Object->SetLayer(3);
    if (auto* Table = dynamic_cast<TKXTable*>(Object.get())) {
      Table->SetRowCount(4);
      *Table->TableInfo().GetRowItem(2) = {true, 6.5L, false, 0x123456};
    }
    if (auto* Label = dynamic_cast<TKXCustomLabel*>(Object.get())) {
      Label->SetCaption(QStringLiteral("Größe ½\nzwei"));
      Label->SetRowDist(1.25L);
      Label->SetKXFontStyle(TKXFontStyle::kxfsOutLine);
    }
    if (auto* Field = dynamic_cast<TKXData*>(Object.get())) {
      Field->SetDataField(QStringLiteral("주소 1"));
      Field->SetAutoSize(true);
      Field->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
    }
    if (auto* Serial = dynamic_cast<TKXFxLabel*>(Object.get())) {
      Serial->SetTokenStr(QStringLiteral("No. N"));
      Serial->SetStartNo(-5);
      Serial->SetAutoSize(true);
    }
    const QByteArray Written = Write(*Object);
    const auto Again = Read(Written, Context(ContextAt(430)));
    EXPECT_EQ(Again->ObjectType(), Object->ObjectType());
    EXPECT_EQ(Again->ObjectLeftMM(), Object->ObjectLeftMM());
    EXPECT_EQ(Again->ObjectTopMM(), Object->ObjectTopMM());
    EXPECT_EQ(Again->ObjectWidthMM(), Object->ObjectWidthMM());
    EXPECT_EQ(Again->PenWidthMM(), 0.7L);
    EXPECT_TRUE(Again->Lock());
    EXPECT_EQ(Again->Layer(), 3);
    EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
    if (Type == TObjectType::otArrow) {
      EXPECT_EQ(dynamic_cast<const TKXLine&>(*Again).EndArrowStyle(), asSolidArrow);
    }
    if (Type == TObjectType::otTable) {
      EXPECT_EQ(*dynamic_cast<const TKXTable&>(*Again).TableInfo().GetRowItem(2),
                (TKXPTableInfo{true, 6.5L, false, 0x123456}));
    }
    if (const auto* Label = dynamic_cast<const TKXCustomLabel*>(Again.get());
        Label != nullptr && Type != TObjectType::otMemo) {
      EXPECT_EQ(Label->RowDist(), 1.25L);
      EXPECT_EQ(Label->KXFontStyle(), TKXFontStyle::kxfsOutLine);
    }
    if (Type == TObjectType::otLabel || Type == TObjectType::otVLabel || Type == TObjectType::otDF ||
        Type == TObjectType::otAutoCD) {
      EXPECT_EQ(dynamic_cast<const TKXCustomLabel&>(*Again).Caption(), QStringLiteral("Größe ½\nzwei"));
    }
    if (Type == TObjectType::otData) {
      const auto& Field = dynamic_cast<const TKXData&>(*Again);
      EXPECT_EQ(Field.DataField(), QStringLiteral("주소 1"));
      EXPECT_EQ(Field.Caption(), QStringLiteral("[주소 1]"));
      EXPECT_TRUE(Field.AutoSize());
      EXPECT_EQ(Field.ObjectHeightMM(), 17.9L);
    }
    if (Type == TObjectType::otFxLabel) {
      const auto& Serial = dynamic_cast<const TKXFxLabel&>(*Again);
      EXPECT_EQ(Serial.TokenStr(), QStringLiteral("No. N"));
      EXPECT_EQ(Serial.StartNo(), -5);
      EXPECT_TRUE(Serial.AutoSize());
    }
    if (Type == TObjectType::otRoundRect) {
      EXPECT_EQ(dynamic_cast<const TKXRect&>(*Again).RoundWidth(), 2);
    }
  }
}

// Kinds without a record of their own (arrow and rounded rectangle are a line
// and a rectangle when stored) and bytes that are no kind have no row.
TEST_F(KXDRecordBindingTest, BytesWithoutARecordHaveNoRow)
{
  for (uint8_t Type : {3, 13, 25, 27, 28, 29, 30, 31, 0xFF})
    EXPECT_EQ(RecordBindingOf(Type), nullptr) << int(Type);
  EXPECT_EQ(Old5BindingOf(okSkipped), nullptr);
  EXPECT_EQ(Old5BindingOf(static_cast<TOldRecordKind>(0)), nullptr);
}

// A version-6 line of version 142 has no ObjectID, Lock or Layer; the
// object keeps the page's current layer.
TEST_F(KXDRecordBindingTest, Old6RecordsReadIntoObjects)
{
  Surface.Layer = 1;
  THexFixture Line;
  Line.Field("02").Append(Old6CommonPartFixture(142)).Field("01 02").Field(Ext::Four).Field("03").Field(Ext::Five);
  const auto Object = Read(Line.Bytes(), Context(Old6ContextAt(142)), true);
  ExpectCommonPart(*Object, false);
  EXPECT_EQ(Object->Layer(), 1);
  EXPECT_EQ(dynamic_cast<const TKXLine&>(*Object).EndArrowSize(), 5);

  THexFixture Ellipse;
  Ellipse.Field("05").Append(Old6CommonPartFixture(222));
  const auto Shape = Read(Ellipse.Bytes(), Context(Old6ContextAt(222)), true);
  ExpectCommonPart(*Shape);
  EXPECT_EQ(Shape->Layer(), 10001);

  THexFixture Text;
  Text.Field("00").Append(Old6TextFixture(222));
  const auto Label = Read(Text.Bytes(), Context(Old6ContextAt(222)), true);
  ExpectCommonPart(*Label);
  EXPECT_EQ(dynamic_cast<const TKXLabel&>(*Label).Caption(), QStringLiteral("Hi"));
  EXPECT_FALSE(dynamic_cast<const TKXLabel&>(*Label).AutoSize());
  ExpectTextSettings(dynamic_cast<const TKXLabel&>(*Label));

  THexFixture Field;
  Field.Field("06").Append(Old6TextFixture(222));
  const auto Data = Read(Field.Bytes(), Context(Old6ContextAt(222)), true);
  EXPECT_EQ(dynamic_cast<const TKXData&>(*Data).DataField(), QStringLiteral("Hi"));
  EXPECT_TRUE(dynamic_cast<const TKXData&>(*Data).AutoSize());
  ExpectTextSettings(dynamic_cast<const TKXData&>(*Data));

  for (const char* Kind : {"13", "14"}) {
    THexFixture ListText;
    ListText.Field(Kind).Append(Old6TextFixture(222));
    const auto Listed = Read(ListText.Bytes(), Context(Old6ContextAt(222)), true);
    ExpectCommonPart(*Listed);
    const auto& Text = dynamic_cast<const TKXCustomLabel&>(*Listed);
    EXPECT_EQ(Text.ObjectType(), Kind == QLatin1String("13") ? TObjectType::otDF : TObjectType::otAutoCD);
    EXPECT_EQ(Text.Caption(), QStringLiteral("Hi"));
    EXPECT_TRUE(Text.AutoSize());
    ExpectTextSettings(Text);
  }

  THexFixture Serial;
  Serial.Field("0B").Append(Old6FxLabelFixture());
  const auto Fx = Read(Serial.Bytes(), Context(Old6ContextAt(222)), true);
  EXPECT_EQ(dynamic_cast<const TKXFxLabel&>(*Fx).TokenStr(), QStringLiteral("N"));
  EXPECT_TRUE(dynamic_cast<const TKXFxLabel&>(*Fx).AutoSize());
}

// Plain texts saved with AutoSize on come back with it off; a text that ends
// its stream without the KXFontStyle byte keeps none.
TEST_F(KXDRecordBindingTest, TextsTakeTheirStoredRules)
{
  auto Label = NewDesignObject(TObjectType::otLabel, Surface);
  dynamic_cast<TKXLabel&>(*Label).SetAutoSize(true);
  EXPECT_FALSE(dynamic_cast<const TKXLabel&>(*Read(Write(*Label), Context(ContextAt(430)))).AutoSize());

  const QByteArray Stored = TextFixture("00").Bytes();
  const auto Short = Read(Stored.left(Stored.size() - 1), Context(ContextAt(430)));
  EXPECT_EQ(dynamic_cast<const TKXLabel&>(*Short).KXFontStyle(), TKXFontStyle::kxfsNone);
  EXPECT_EQ(dynamic_cast<const TKXLabel&>(*Short).Caption(), QStringLiteral("Hi"));
}

// Version-5 shapes and lines: the box (10, 20, 110, 120) tenths of a
// millimetre, a blue pen of 0.5 mm and the brush rules of the layout.
TEST_F(KXDRecordBindingTest, Old5KindsMakeObjects)
{
  const auto Make = [this](const THexFixture& Fixture) { return MakeOld5(Fixture); };
  const auto Rect = Make(OldShapeFixture(okRect));
  ASSERT_EQ(Rect.size(), 1u);
  EXPECT_EQ(Rect[0]->ObjectType(), TObjectType::otRect);
  EXPECT_EQ(Rect[0]->ObjectLeftMM(), 1);
  EXPECT_EQ(Rect[0]->ObjectTopMM(), 2);
  EXPECT_EQ(Rect[0]->ObjectWidthMM(), 10);
  EXPECT_EQ(Rect[0]->ObjectHeightMM(), 10);
  EXPECT_EQ(Rect[0]->Pen().Color, 0xFF0000);
  EXPECT_EQ(Rect[0]->PenWidthMM(), 0.5L);
  EXPECT_EQ(Rect[0]->Brush(), (TBrush{0x00FF00, bsClear}));

  const auto Round = Make(OldShapeFixture(okRoundRect));
  const auto& RoundRect = dynamic_cast<const TKXRect&>(*Round.at(0));
  EXPECT_EQ(RoundRect.RoundWidth(), 2);
  EXPECT_EQ(RoundRect.RoundHeight(), 1);
  EXPECT_EQ(RoundRect.Brush(), (TBrush{0xFF0000, bsClear})); // style 1 takes the pen's colour only

  const auto Ellipse = Make(OldShapeFixture(okEllipse));
  EXPECT_EQ(Ellipse.at(0)->ObjectType(), TObjectType::otEllipse);
  EXPECT_EQ(Ellipse.at(0)->Brush(), (TBrush{0xFF0000, bsHorizontal}));

  // "Hello" in blue Arial of height -16 (12 points), weight 700 and italic,
  // centred on an opaque white box.
  const auto Text = Make(OldTextFixture(true));
  const auto& Label = dynamic_cast<const TKXLabel&>(*Text.at(0));
  EXPECT_EQ(Label.Caption(), QStringLiteral("Hello"));
  EXPECT_EQ(Label.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(Label.FontSize(), 12);
  EXPECT_EQ(Label.FontColor(), 0xFF0000);
  EXPECT_EQ(Label.FontStyle(), TFontStyles().With(fsBold).With(fsItalic));
  EXPECT_EQ(Label.Color(), clWhite);
  EXPECT_FALSE(Label.Transparent());
  EXPECT_EQ(Label.Alignment(), taCenter);
  EXPECT_FALSE(Label.AutoSize());
  EXPECT_TRUE(Label.WordWrap());
  EXPECT_EQ(Label.Layout(), tlTop);
  EXPECT_EQ(Label.ObjectLeftMM(), 1);
  EXPECT_EQ(Label.ObjectWidthMM(), 10);
  EXPECT_TRUE(dynamic_cast<const TKXLabel&>(*Make(OldTextFixture(false)).at(0)).Caption().isEmpty());

  // A data-bound record: the field text of "Name", centred and transparent.
  const auto Fields = Make(OldFieldFixture(false));
  const auto& Field = dynamic_cast<const TKXData&>(*Fields.at(0));
  EXPECT_EQ(Field.DataField(), QStringLiteral("Name"));
  EXPECT_EQ(Field.Caption(), QStringLiteral("[Name]"));
  EXPECT_EQ(Field.FontColor(), 0x302010);
  EXPECT_EQ(Field.FontSize(), 12);
  EXPECT_TRUE(Field.Transparent());
  EXPECT_EQ(Field.Alignment(), taCenter);
  EXPECT_EQ(Field.ObjectWidthMM(), 10);
  EXPECT_EQ(Make(OldFieldFixture(true)).at(0)->ObjectType(), TObjectType::otBarcode);

  // Points (1, 2), (11, 2), (11, 12) mm: two lines, and a third back for a polygon.
  const auto Polyline = Make(OldLinesFixture(false));
  ASSERT_EQ(Polyline.size(), 2u);
  const auto& First = dynamic_cast<const TKXLine&>(*Polyline[0]);
  EXPECT_EQ(First.ObjectLeftMM(), 1 - 5);
  EXPECT_EQ(First.ObjectTopMM(), 2 - 5);
  EXPECT_EQ(First.ObjectWidthMM(), 10 + 10);
  EXPECT_EQ(First.ObjectHeightMM(), 0 + 10);
  EXPECT_EQ(First.LineDirection(), ldLTRB);
  EXPECT_EQ(First.Pen().Color, 0xFF0000);
  EXPECT_EQ(First.PenWidthMM(), 0.5L);
  const auto Polygon = Make(OldLinesFixture(true));
  ASSERT_EQ(Polygon.size(), 3u);
  EXPECT_EQ(dynamic_cast<const TKXLine&>(*Polygon[2]).LineDirection(), ldRBLT);
}

// Stored font heights give the points of the old size table; the sign is dropped.
TEST(KXDOldFontTest, HeightsGiveTheTablesPoints)
{
  const std::vector<std::pair<int32_t, int>> Cases = {
      {0, 0},   {4, 4},     {5, 4},
      {6, 4},   {7, 5},     {8, 6},
      {10, 7},  {11, 8},    {12, 9},
      {14, 10}, {15, 11},   {-16, 12},
      {18, 12}, {20, 14},   {23, 16},
      {26, 18}, {28, 20},   {31, 22},
      {34, 24}, {36, 26},   {37, 28},
      {47, 28}, {48, 36},   {63, 36},
      {64, 48}, {95, 48},   {96, 72},
      {97, 97}, {100, 100}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int>::max()}};
  for (const auto& [Height, Points] : Cases)
    EXPECT_EQ(OldFontPointSize(Height), Points) << Height;
}

// A length that is no number or lies beyond any design is damage, in the
// common part and in a kind's own fields alike; nothing is made of it.
TEST_F(KXDRecordBindingTest, LengthsBeyondAnyDesignAreReadErrors)
{
  constexpr qsizetype CommonPartEnd = 75;
  constexpr qsizetype TableInfoBytes = 16;
  constexpr qsizetype TextAttributesBytes = 9;
  constexpr qsizetype WrapBeforeRowDist = 5;
  struct TRow {
    const char* Name;
    QByteArray Bytes;
    qsizetype Offset;
  };
  const std::vector<TRow> Rows = {
      {"rectangle Left", RectFixture().Bytes(), 1},
      {"rectangle pen width", RectFixture().Bytes(), 1 + 40 + 5 + 5},
      {"rectangle RoundWidth", RectFixture().Bytes(), CommonPartEnd},
      {"table last column's CellSize", TableFixture().Bytes(), CommonPartEnd + 8 + 4 * TableInfoBytes + 1},
      {"label RowDist", TextFixture("00").Bytes(), TextAutoSizeOffset + TextAttributesBytes + WrapBeforeRowDist},
      {"serial text RowDist", FxLabelFixture().Bytes(), CommonPartEnd + TextAttributesBytes + WrapBeforeRowDist},
  };
  for (const char* Damaged : {"00 00 00 00 00 00 00 C0 FF 7F",    // not a number
                              "00 00 00 00 00 00 00 80 FF 7F",    // infinity
                              "00 00 00 00 00 00 00 80 00 7F",    // far beyond the range of pixels
                              "00 00 00 00 00 00 24 F4 13 40"}) { // 2 km
    for (const TRow& Row : Rows) {
      QByteArray Bytes = Row.Bytes;
      Bytes.replace(Row.Offset, 10, QByteArray::fromHex(Damaged));
      EXPECT_THROW(Read(Bytes, Context(ContextAt(430))), EReadError) << Damaged << " at " << Row.Name;
    }
  }
}
