#include "PageSupport.h"
#include "document/StreamFixture.h"

#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "document/KXDTableEx.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Ten stored bytes of small whole millimetres.
const char* Extended(int MM)
{
  switch (MM) {
  case 2:
    return "00 00 00 00 00 00 00 80 00 40";
  case 4:
    return "00 00 00 00 00 00 00 80 01 40";
  default:
    return "00 00 00 00 00 00 00 00 00 00";
  }
}

// An ellipse record: type 5, a 4 x 4 mm box at (2, 2) in the label, a clear
// brush, a solid pen of no width, no match, then GroupID and ObjectID.
QByteArray EllipseRecord(const char* GroupID, const char* ObjectID)
{
  return QByteArray::fromHex(QByteArray("05") + Extended(2) + Extended(2) + Extended(4) + Extended(4) + "FFFFFF00 01" +
                             "00000000 00" + Extended(0) + "00" + GroupID + ObjectID + "00" + "00000000");
}

TGroupInfo* AddGroup(TKXPageModel& Page, int ID, const std::vector<TObjectOrGroup>& Members)
{
  auto Group = std::make_unique<TGroupInfo>();
  Group->SetGroupID(ID);
  for (const TObjectOrGroup& Member : Members)
    Group->Add(Member);
  TGroupInfo* Added = Group.get();
  Page.Groups().Add(std::move(Group));
  Page.ReserveGroupIDs(ID);
  return Added;
}

QByteArray SaveAll(TKXPageModel& Page)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  TKXObjectStream(Page).SaveAllObjectToStream(Writer);
  return Bytes;
}

// Reads Bytes onto Page and hands back what was read, and whether it was whole.
std::vector<TKXGraphic*> LoadOnto(TKXPageModel& Page, QByteArray Bytes, const TObjectListSettings& Settings = {},
                                  bool Old6 = false, bool* Whole = nullptr)
{
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  std::vector<TKXGraphic*> Read;
  try {
    if (Old6)
      TKXObjectStream(Page).LoadObject6(Reader, Settings, Read);
    else
      TKXObjectStream(Page).LoadObject(Reader, Settings, Read);
    if (Whole)
      *Whole = true;
  } catch (const EReadError&) {
    if (Whole)
      *Whole = false;
  }
  return Read;
}

std::vector<std::unique_ptr<TKXGraphic>> LoadList(TKXPageModel& Page, QByteArray Bytes,
                                                  const TObjectListSettings& Settings = {}, bool Old6 = false)
{
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  return Old6 ? TKXObjectStream(Page).LoadObject6List(Reader, Settings)
              : TKXObjectStream(Page).LoadObjectList(Reader, Settings);
}

} // namespace

// Two pages of different stocks: what one writes lands in the other's label
// at the same millimetres from its corner, with the ObjectIDs and the
// nesting of the groups, which take new ids.
TEST(KXDObjectStream, ObjectsAndNestedGroupsMoveToAnotherPageInTheLabelsMillimetres)
{
  TKXPageModel Source;
  SetLabelSize(Source, 80, 50);
  auto* Rect = Source.AdoptObject(std::make_unique<TKXRect>(Source));
  Rect->SetObjectBounds(10, 10, 30, 20);
  Rect->SetObjectID(1);
  auto* Ellipse = Source.AdoptObject(std::make_unique<TKXEllipse>(Source));
  Ellipse->SetObjectBounds(20, 20, 10, 5);
  Ellipse->SetObjectID(2);
  auto* Line = Source.AdoptObject(std::make_unique<TKXLine>(Source));
  Line->SetObjectBounds(5, 5, 40, 12);
  Line->SetObjectID(3);
  auto* Grad = Source.AdoptObject(std::make_unique<TKXGradRect>(Source));
  Grad->SetObjectBounds(50, 30, 20, 10);
  Grad->SetObjectID(4);
  TGroupInfo* Inner = AddGroup(Source, 3, {Rect, Ellipse});
  AddGroup(Source, 4, {Inner, Line});
  const QByteArray Bytes = SaveAll(Source);
  EXPECT_EQ(Bytes.left(2).toHex(), "ae01"); // 430

  TKXPageModel Target;
  SetLabelSize(Target, 100, 70);
  Target.SetCurrentLayer(10005);
  Target.ReserveGroupIDs(10);
  bool Whole = false;
  const std::vector<TKXGraphic*> Read = LoadOnto(Target, Bytes, {}, false, &Whole);
  ASSERT_TRUE(Whole);
  ASSERT_EQ(Read.size(), 4u);
  EXPECT_TRUE(Target.Modified());
  for (size_t Index = 0; Index < Read.size(); ++Index) {
    const TKXGraphic& Was = *Source.Objects()[Index];
    EXPECT_EQ(Read[Index]->ObjectType(), Was.ObjectType());
    EXPECT_EQ(Read[Index]->ObjectID(), Was.ObjectID());
    EXPECT_EQ(Read[Index]->ObjectLeftMM(), Was.ObjectLeftMM());
    EXPECT_EQ(Read[Index]->ObjectTopMM(), Was.ObjectTopMM());
    EXPECT_EQ(Read[Index]->Layer(), 10005);
    EXPECT_TRUE(Read[Index]->Visible());
  }
  ASSERT_EQ(Target.Groups().Count(), 2);
  const TGroupInfo* NewInner = Target.Groups().GetItem(0);
  const TGroupInfo* NewOuter = Target.Groups().GetItem(1);
  EXPECT_EQ(NewInner->GroupID(), 11);
  EXPECT_EQ(NewOuter->GroupID(), 12);
  EXPECT_EQ(NewInner->ParentGroupID(), 12);
  EXPECT_EQ(NewOuter->ParentGroupID(), 0);
  EXPECT_EQ(NewOuter->ObjectCount(), 3);
  EXPECT_EQ(Target.Groups().GetTopMostGroup(Read[0]), NewOuter);
  EXPECT_EQ(Target.Groups().GetTopMostGroup(Read[3]), nullptr);

  // Written again, the target gives records of the same kinds and sizes.
  EXPECT_EQ(SaveAll(Target).size(), Bytes.size());
}

// Behind the objects, each outermost group has one record: the groups nested
// in it, the last member first and each after its own nested groups, then
// the group itself with parent 0.
TEST(KXDObjectStream, GroupRecordsListNestedGroupsBeforeTheirGroup)
{
  TKXPageModel Page;
  std::vector<TKXGraphic*> Shapes;
  for (int i = 0; i < 5; ++i)
    Shapes.push_back(Page.AdoptObject(std::make_unique<TKXEllipse>(Page)));
  TGroupInfo* Seven = AddGroup(Page, 7, {Shapes[2], Shapes[3]});
  TGroupInfo* Three = AddGroup(Page, 3, {Shapes[0]});
  TGroupInfo* Five = AddGroup(Page, 5, {Seven, Shapes[1]});
  AddGroup(Page, 9, {Three, Five});
  AddGroup(Page, 11, {Shapes[4]});
  const QByteArray Records = QByteArray::fromHex("1D 04000000 07000000 05000000 05000000 09000000"
                                                 "   03000000 09000000 09000000 00000000"
                                                 "1D 01000000 0B000000 00000000");
  EXPECT_EQ(SaveAll(Page).right(Records.size()).toHex(' '), Records.toHex(' '));
}

// Two ellipses of stored group 5 and a group record (5, 0), read onto a page
// whose highest group id is 3, make one group 4 holding both.
TEST(KXDObjectStream, StoredGroupBecomesOneNewGroup)
{
  TKXPageModel Page;
  Page.ReserveGroupIDs(3);
  const QByteArray Bytes = QByteArray::fromHex("AE01") + EllipseRecord("05000000", "01000000") +
                           EllipseRecord("05000000", "02000000") + QByteArray::fromHex("1D 01000000 05000000 00000000");
  const auto Read = LoadOnto(Page, Bytes);
  ASSERT_EQ(Read.size(), 2u);
  ASSERT_EQ(Page.Groups().Count(), 1);
  EXPECT_EQ(Page.Groups().GetItem(0)->GroupID(), 4);
  EXPECT_EQ(Page.Groups().GetItem(0)->ObjectCount(), 2);
  EXPECT_EQ(Read[0]->GroupID(), 4);
  EXPECT_EQ(Read[1]->GroupID(), 4);
}

// Read into a list, group records are passed over and the objects behind
// them read too; stored group ids are not applied and the page stays as it was.
TEST(KXDObjectStream, ListReadingPassesOverGroupRecords)
{
  TKXPageModel Page;
  const QByteArray Bytes = QByteArray::fromHex("AE01") + EllipseRecord("05000000", "01000000") +
                           QByteArray::fromHex("1D 01000000 05000000 00000000") + EllipseRecord("00000000", "02000000");
  const auto Objs = LoadList(Page, Bytes);
  ASSERT_EQ(Objs.size(), 2u);
  EXPECT_EQ(Objs[0]->GroupID(), 0);
  EXPECT_EQ(Objs[1]->ObjectID(), 2);
  EXPECT_EQ(Page.ObjectCount(), 0);
  EXPECT_EQ(Page.Groups().Count(), 0);
  EXPECT_FALSE(Page.Modified());
}

// A stream without a version word starts with its first record; type bytes
// without a record (arrow, rounded rectangle, rich-text table, unknown) are
// passed over one byte each.
TEST(KXDObjectStream, StreamsWithoutAWordAndBytesWithoutARecord)
{
  TKXPageModel Page;
  const QByteArray Bytes = QByteArray::fromHex("03 0D 19 FF") + EllipseRecord("00000000", "07000000");
  TObjectListSettings At302;
  At302.Context.DesignStreamVersion = 302;
  const auto Objs = LoadList(Page, Bytes, At302);
  ASSERT_EQ(Objs.size(), 1u);
  EXPECT_EQ(Objs[0]->ObjectID(), 7);
}

// A rich-text table is stored as its kind byte alone and does not come back:
// the objects around it do, and the page writes the same bytes again.
TEST(KXDObjectStream, ARichTextTableKeepsOnlyItsKindByte)
{
  TKXPageModel Page;
  Page.AdoptObject(std::make_unique<TKXTableEx>(Page));
  Page.AdoptObject(std::make_unique<TKXEllipse>(Page))->SetObjectBounds(2, 2, 4, 4);
  const QByteArray Saved = SaveAll(Page);
  ASSERT_EQ(Saved.at(2), 0x19);

  TKXPageModel Reopened;
  const std::vector<TKXGraphic*> Read = LoadOnto(Reopened, Saved);
  ASSERT_EQ(Read.size(), 1u);
  EXPECT_EQ(Read[0]->ObjectType(), TObjectType::otEllipse);
  EXPECT_EQ(SaveAll(Reopened).toHex(' '), (Saved.left(2) + Saved.mid(3)).toHex(' '));
}

// A list of version 420 read while the page is at 430 on a sheet without
// mixed labels is read by its own word: a JPEG's one-byte settings of 420,
// then the record behind it.
TEST(KXDObjectStream, AListIsReadByItsOwnWordNotThePages)
{
  TKXPageModel Page;
  TObjectListSettings At430;
  At430.Context.DesignStreamVersion = 430;
  const QByteArray Bytes =
      QByteArray::fromHex("A401") + JPEGPictureFixture(true).Bytes() + EllipseRecord("00000000", "07000000");
  bool Whole = false;
  const std::vector<TKXGraphic*> Read = LoadOnto(Page, Bytes, At430, false, &Whole);
  EXPECT_TRUE(Whole);
  ASSERT_EQ(Read.size(), 2u);
  EXPECT_EQ(Read[1]->ObjectType(), TObjectType::otEllipse);
  EXPECT_EQ(Read[1]->ObjectID(), 7);
}

// Version-6 lists: the word comes first; a .kvo label not written again
// numbers its kinds by the stream's version (a gradient is 14 below 222 and
// 15 from it); a newer version than the reader knows is read only when the
// user agrees.
TEST(KXDObjectStream, Old6ListsFollowTheirOwnVersionWord)
{
  // A version-6 gradient record of version 220: the common part as now, then its fields.
  const QByteArray Grad =
      EllipseRecord("00000000", "03000000").mid(1) + QByteArray::fromHex("FF000000 00FF0000 01 40000000 01");
  TObjectListSettings Kvo;
  Kvo.Old6KvoNumbering = true;
  TKXPageModel Page;
  auto At220 = LoadList(Page, QByteArray::fromHex("DC00 0E") + Grad, Kvo, true);
  ASSERT_EQ(At220.size(), 1u);
  EXPECT_EQ(At220[0]->ObjectType(), TObjectType::otGradRect);
  EXPECT_EQ(dynamic_cast<const TKXGradRect&>(*At220[0]).Precision(), 64);
  auto At222 = LoadList(Page, QByteArray::fromHex("DE00 0E 0F") + Grad, Kvo, true);
  ASSERT_EQ(At222.size(), 1u);
  EXPECT_EQ(At222[0]->ObjectType(), TObjectType::otGradRect);

  const QByteArray Newer = QByteArray::fromHex("E700") + EllipseRecord("00000000", "01000000");
  TObjectListSettings Declined;
  Declined.ConfirmNewerVersion = [] { return false; };
  bool Whole = false;
  EXPECT_TRUE(LoadOnto(Page, Newer, Declined, true, &Whole).empty());
  EXPECT_TRUE(Whole);
  EXPECT_TRUE(Page.Modified());
  TObjectListSettings Agreed;
  Agreed.ConfirmNewerVersion = [] { return true; };
  EXPECT_EQ(LoadOnto(Page, Newer, Agreed, true).size(), 1u);
}

// Version-6 lists hold only the kinds version 6 had: the type bytes of later
// kinds (rich and vertical text, clip art, data picture) are passed over one
// byte each, on the page and into a list.
TEST(KXDObjectStream, Old6ListsPassOverLaterKinds)
{
  const QByteArray Bytes = QByteArray::fromHex("DE00 16 17 18 1A") + EllipseRecord("00000000", "07000000");
  TKXPageModel Page;
  const auto Objs = LoadList(Page, Bytes, {}, true);
  ASSERT_EQ(Objs.size(), 1u);
  EXPECT_EQ(Objs[0]->ObjectID(), 7);

  TKXPageModel Surface;
  bool Whole = false;
  const std::vector<TKXGraphic*> Read = LoadOnto(Surface, Bytes, {}, true, &Whole);
  EXPECT_TRUE(Whole);
  ASSERT_EQ(Read.size(), 1u);
  EXPECT_EQ(Read[0]->ObjectType(), TObjectType::otEllipse);
}

// A record cut short ends the reading with a read error: the objects read
// before it stay, on the current layer; no half-read object is left and the
// page is not marked modified.
TEST(KXDObjectStream, ACutRecordLeavesTheObjectsBeforeIt)
{
  TKXPageModel Page;
  const QByteArray Bytes = QByteArray::fromHex("AE01") + EllipseRecord("00000000", "01000000") +
                           EllipseRecord("00000000", "02000000").left(40);
  bool Whole = true;
  const auto Read = LoadOnto(Page, Bytes, {}, false, &Whole);
  EXPECT_FALSE(Whole);
  ASSERT_EQ(Read.size(), 1u);
  EXPECT_EQ(Page.ObjectCount(), 1);
  EXPECT_EQ(Read[0]->Layer(), Page.CurrentLayer());
  EXPECT_FALSE(Page.Modified());
}

// The surface reads onto its page and selects what it read: the group as
// one entry, the loose shape as another.
TEST(KXDObjectStream, SurfaceSelectsWhatItRead)
{
  TKXDesigner Source;
  ASSERT_TRUE(ShowSingleLabel(Source, QStringLiteral("A"), 80, 50));
  auto* Rect = Source.AdoptObject(std::make_unique<TKXRect>(Source.Page()));
  auto* Ellipse = Source.AdoptObject(std::make_unique<TKXEllipse>(Source.Page()));
  Source.AdoptObject(std::make_unique<TKXLine>(Source.Page()));
  AddGroup(Source.Page(), 1, {Rect, Ellipse});
  QByteArray Bytes;
  QBuffer Out(&Bytes);
  Out.open(QIODevice::WriteOnly);
  Source.Page().LabelFiles().SaveAllObjectToStream(Out);

  TKXDesigner Target;
  ASSERT_TRUE(ShowSingleLabel(Target, QStringLiteral("B"), 100, 70));
  QBuffer In(&Bytes);
  In.open(QIODevice::ReadOnly);
  Target.Page().LabelFiles().LoadObject(In, true);
  EXPECT_EQ(Target.ObjectCount(), 3);
  EXPECT_EQ(Target.SelectedObjects().size(), 2u);
}
