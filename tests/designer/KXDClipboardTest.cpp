#include "PageSupport.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A page of the given stock that shares the window's clipboard.
void Prepare(TKXDesigner& Page, const TKXSheetInfo& Stock, QBuffer& Clipboard)
{
  Page.Page().FollowStoredOrientation();
  ASSERT_EQ(TakeSheet(Page.Page(), Stock), QString());
  Page.Clipboard().KXMS = &Clipboard;
}

TKXSheetInfo OneLabelStock()
{
  TKXSheetInfo Stock;
  Stock.LabelName = "100x70";
  Stock.SheetWidth = 120;
  Stock.SheetHeight = 90;
  Stock.LabelRows = Stock.LabelCols = 1;
  Stock.LeftMargin = Stock.RightMargin = 10;
  Stock.TopMargin = Stock.BottomMargin = 10;
  return Stock;
}

TKXGraphic* Place(TKXDesigner& Page, std::unique_ptr<TKXGraphic> Object, long double LeftMM, long double TopMM)
{
  TKXGraphic* Placed = Page.AdoptObject(std::move(Object));
  Placed->SetObjectBounds(LeftMM, TopMM, 12, 8);
  return Placed;
}

void Select(TKXDesigner& Page, const std::vector<TObjectOrGroup>& Entries)
{
  Page.UnselectAll();
  for (const TObjectOrGroup& Entry : Entries)
    Page.AddSelectedObject(Entry);
}

// Where an object sits in its page's label, and which it is.
struct TPlaced {
  TObjectType Type;
  int ObjectID;
  double LeftMM;
  double TopMM;
  bool operator==(const TPlaced&) const = default;
};

std::vector<TPlaced> InLabel(const TKXDesigner& Page)
{
  std::vector<TPlaced> Placed;
  for (const auto& Object : Page.Objects())
    Placed.push_back({Object->ObjectType(), Object->ObjectID(), static_cast<double>(Object->ObjectLeftMM()),
                      static_cast<double>(Object->ObjectTopMM())});
  return Placed;
}

// Page 1 on a sheet of 2 x 8 labels: a rectangle and an ellipse grouped,
// that group grouped with a line, and a gradient on its own.
class KXDClipboard : public testing::Test {
protected:
  KXDClipboard()
  {
    Clipboard.open(QIODevice::ReadWrite);
    Prepare(Source, TwoByEightStock(), Clipboard);
    Prepare(Target, OneLabelStock(), Clipboard);
    TKXGraphic* Rect = Place(Source, std::make_unique<TKXRect>(Source.Page()), 2, 3);
    TKXGraphic* Ellipse = Place(Source, std::make_unique<TKXEllipse>(Source.Page()), 20, 4);
    TKXGraphic* Line = Place(Source, std::make_unique<TKXLine>(Source.Page()), 5, 15);
    Gradient = Place(Source, std::make_unique<TKXGradRect>(Source.Page()), 40, 20);
    Select(Source, {Rect, Ellipse});
    Source.BindGroup();
    Select(Source, {Source.Page().Groups().GetItem(0), Line});
    Source.BindGroup();
    Outer = Source.Page().Groups().GetItem(1);
  }

  // The target already has a group of its own, so the pasted groups need new ids.
  void GiveTargetAGroup()
  {
    TKXGraphic* First = Place(Target, std::make_unique<TKXRect>(Target.Page()), 60, 40);
    TKXGraphic* Second = Place(Target, std::make_unique<TKXRect>(Target.Page()), 70, 50);
    Select(Target, {First, Second});
    Target.BindGroup();
  }

  QBuffer Clipboard;
  TKXDesigner Source;
  TKXDesigner Target;
  TKXGraphic* Gradient = nullptr;
  TGroupInfo* Outer = nullptr;
};

} // namespace

// Copied on one page and pasted on another of another stock, a nested group
// and a shape land at the same millimetres in the label with their ObjectIDs;
// the groups nest as before under ids of the target's own.
TEST_F(KXDClipboard, AGroupAndAShapePasteOnAnotherStockInTheLabelsMillimetres)
{
  GiveTargetAGroup();
  Select(Source, {Outer, Gradient});
  Source.Clipboard().CopyToClipboard();
  ASSERT_FALSE(Clipboard.data().isEmpty());
  Target.Clipboard().PasteFromClipboard(true);

  const std::vector<TPlaced> Copied = InLabel(Source);
  const std::vector<TPlaced> All = InLabel(Target);
  ASSERT_EQ(All.size(), 2 + Copied.size());
  EXPECT_EQ(std::vector<TPlaced>(All.begin() + 2, All.end()), Copied);
  EXPECT_EQ(Target.SelectedObjects().size(), 2u);
  ASSERT_EQ(Target.Page().Groups().Count(), 3);
  const TGroupInfo* Inner = Target.Page().Groups().GetItem(1);
  const TGroupInfo* PastedOuter = Target.Page().Groups().GetItem(2);
  EXPECT_EQ(Inner->GroupID(), 2);
  EXPECT_EQ(PastedOuter->GroupID(), 3);
  EXPECT_EQ(Inner->ParentGroupID(), 3);
  EXPECT_EQ(Inner->ObjectCount(), 2);
  EXPECT_EQ(PastedOuter->ObjectCount(), 3);
  EXPECT_EQ(Target.Page().Groups().GetTopMostGroup(Target.Objects()[2].get()), PastedOuter);
  EXPECT_EQ(Target.Page().Groups().GetTopMostGroup(Target.Objects().back().get()), nullptr);

  // A second paste makes groups of its own again.
  Target.Clipboard().PasteFromClipboard(false);
  EXPECT_EQ(Target.Page().Groups().Count(), 5);
  EXPECT_EQ(Target.Page().Groups().GetItem(4)->GroupID(), 5);
}

// A clip file saved from one page opens on a page of another stock with the
// same objects in the label, and saved from there gives the same bytes.
TEST_F(KXDClipboard, AClipFileReopensIdenticallyOnAnotherPage)
{
  QTemporaryDir Folder;
  const QString First = Folder.filePath("first.clp");
  const QString Second = Folder.filePath("second.clp");
  Select(Source, {Outer, Gradient});
  ASSERT_TRUE(Source.Page().LabelFiles().SaveToClipFile(First));

  ASSERT_TRUE(Target.Page().LabelFiles().LoadFromClipFile(First, true));
  EXPECT_EQ(InLabel(Target), InLabel(Source));
  ASSERT_TRUE(Target.Page().LabelFiles().SaveToClipFile(Second));
  QFile A(First);
  QFile B(Second);
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  ASSERT_TRUE(B.open(QIODevice::ReadOnly));
  EXPECT_EQ(B.readAll().toHex(' '), A.readAll().toHex(' '));
}

// An empty selection or an open property editor leaves the clipboard as it
// was, and an empty clipboard pastes nothing.
TEST_F(KXDClipboard, NothingToCopyLeavesTheClipboard)
{
  Target.Clipboard().PasteFromClipboard(true);
  EXPECT_EQ(Target.ObjectCount(), 0);
  Source.UnselectAll();
  Source.Clipboard().CopyToClipboard();
  EXPECT_TRUE(Clipboard.data().isEmpty());
  Select(Source, {Gradient});
  Source.SetPropertyEditing(true);
  Source.Clipboard().CopyToClipboard();
  EXPECT_TRUE(Clipboard.data().isEmpty());
  Source.SetPropertyEditing(false);
  Source.Clipboard().CopyToClipboard();
  EXPECT_FALSE(Clipboard.data().isEmpty());
}
