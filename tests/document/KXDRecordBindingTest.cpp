#include "RecordBindingFixture.h"

#include "document/KXDLine.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "platform/Exceptions.h"

#include <functional>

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
                           TObjectType::otEllipse, TObjectType::otGradRect, TObjectType::otCDDisc}) {
    SCOPED_TRACE(static_cast<int>(Type));
    auto Object = NewDesignObject(Type, Surface);
    Object->SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
    Object->SetPenWidthMM(0.7L);
    Object->SetObjectID(9);
    Object->SetLock(true);
    Object->SetLayer(3);
    const QByteArray Written = Write(*Object);
    const auto Again = Read(Written, Context(ContextAt(430)));
    EXPECT_EQ(Again->ObjectType(), Object->ObjectType());
    EXPECT_EQ(Again->ObjectLeftMM(), Object->ObjectLeftMM());
    EXPECT_EQ(Again->ObjectTopMM(), Object->ObjectTopMM());
    EXPECT_EQ(Again->ObjectWidthMM(), 33.1L);
    EXPECT_EQ(Again->PenWidthMM(), 0.7L);
    EXPECT_TRUE(Again->Lock());
    EXPECT_EQ(Again->Layer(), 3);
    EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
    if (Type == TObjectType::otArrow) {
      EXPECT_EQ(dynamic_cast<const TKXLine&>(*Again).EndArrowStyle(), asSolidArrow);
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
  ExpectCommonPart(*Object, 30.25L, 40.5L, false);
  EXPECT_EQ(Object->Layer(), 1);
  EXPECT_EQ(dynamic_cast<const TKXLine&>(*Object).EndArrowSize(), 5);

  THexFixture Ellipse;
  Ellipse.Field("05").Append(Old6CommonPartFixture(222));
  const auto Shape = Read(Ellipse.Bytes(), Context(Old6ContextAt(222)), true);
  ExpectCommonPart(*Shape, 30.25L, 40.5L);
  EXPECT_EQ(Shape->Layer(), 10001);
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

// A length that is no number or lies beyond any design is damage, in the
// common part and in a kind's own fields alike; nothing is made of it.
TEST_F(KXDRecordBindingTest, LengthsBeyondAnyDesignAreReadErrors)
{
  const QByteArray Rect = RectFixture().Bytes();
  constexpr qsizetype Left = 1;
  constexpr qsizetype PenWidth = 1 + 40 + 5 + 5;
  constexpr qsizetype RoundWidth = 75;
  for (const char* Damaged : {"00 00 00 00 00 00 00 C0 FF 7F",    // not a number
                              "00 00 00 00 00 00 00 80 FF 7F",    // infinity
                              "00 00 00 00 00 00 00 80 00 7F",    // far beyond the range of pixels
                              "00 00 00 00 00 00 24 F4 13 40"}) { // 2 km
    for (qsizetype Offset : {Left, PenWidth, RoundWidth}) {
      QByteArray Bytes = Rect;
      Bytes.replace(Offset, 10, QByteArray::fromHex(Damaged));
      EXPECT_THROW(Read(Bytes, Context(ContextAt(430))), EReadError) << Damaged << " at " << Offset;
    }
  }
}
