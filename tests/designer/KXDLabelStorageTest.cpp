/*
 * Tests how a page keeps its labels in temp files, with label 0 as the master. Selecting a label
 * in the strip stores the label being left together with the master, then brings the next label
 * onto the surface above the master's objects. A flag for each label, not the presence of its
 * file, decides whether its content is read. Boxes are told apart by their left edges, so expected
 * values are lists of edges in stored order. Further tests move, copy, paste and undo across
 * labels and pages, and check what stays unchanged when a file cannot be written.
 */
#include "PageSupport.h"

#include "designer/view/KXDPvGeometry.h"

#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDRectangle.h"
#include "platform/LittleEndianReader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Objects on the master layer go into label 0's file and show on all labels; those on the label
// layer go into the file of the label being edited.
constexpr int MasterLayer = 1;
constexpr int LabelLayer = 10001;

// A 2 x 8 page (page 01) in a temp folder of its own, with its strip.
class LabelStorage : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Temp.isValid());
    Designer.Page().LabelFiles().StoreIn(Temp.path() + "/");
    Designer.Page().LabelFiles().NumberPage(1);
    Designer.Page().FollowStoredOrientation();
    ASSERT_EQ(TakeSheet(Designer.Page(), TwoByEightStock()), QString());
    Designer.Page().Undo().SetMaxUndoLevel(10);
    Strip.SetDesigner(&Designer);
    Strip.SyncFromDesigner();
    // The presenter is shared between tests, so messages counted by an earlier test or raised
    // during this setup must not count in the next one.
    TestPresenter().Reset();
  }

  // A box whose left edge (mm) tells it apart, on the given layer, made as
  // the user makes one: a step to undo.
  TKXGraphic* AddBox(long double LeftMM, int Layer)
  {
    TKXGraphic* Box = Designer.AdoptObject(std::make_unique<TKXRect>(Designer.Page()));
    Box->SetObjectLeft(LeftMM);
    Box->SetObjectWidth(5);
    Box->SetObjectHeight(5);
    Box->SetLayer(Layer);
    Designer.Page().Undo().AddUndoCreate(Box);
    return Box;
  }

  int UndoCount() const { return Designer.Page().Undo().UndoSteps().Count(); }

  // The left edges of the objects a label file holds, in stored order.
  std::vector<int> StoredLefts(int LabelNo)
  {
    QFile File(Designer.Page().LabelFiles().LabelTempFileName(LabelNo));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << LabelNo;
    std::vector<std::unique_ptr<TKXGraphic>> Objs;
    Designer.Page().LabelFiles().LoadObject(File, Objs);
    return LeftsOf(Objs);
  }

  // Takes the designer's objects as well as a plain list read from a file. Edges are cut to whole
  // millimetres, so boxes that must be told apart need different whole numbers.
  template <typename TList> static std::vector<int> LeftsOf(const TList& Objects)
  {
    std::vector<int> Result;
    for (const auto& Object : Objects)
      Result.push_back(static_cast<int>(Object->ObjectLeftMM()));
    return Result;
  }

  // Left edge and layer of each object on the surface.
  std::vector<std::pair<int, int>> SurfaceNow() const
  {
    std::vector<std::pair<int, int>> Result;
    for (const auto& Object : Designer.Objects())
      Result.emplace_back(static_cast<int>(Object->ObjectLeftMM()), Object->Layer());
    return Result;
  }

  // Label 3 current with one master object and two of its own.
  void EditLabelThree()
  {
    Strip.SelectLabel(3);
    AddBox(1, MasterLayer);
    AddBox(2, LabelLayer);
    AddBox(3, LabelLayer);
  }

  // Label LabelNo copied as the user copies it: a right click on it in the strip.
  void CopyOnStrip(int LabelNo)
  {
    Strip.resize(213, 300);
    const TKXPvGeometry Geometry(Strip.SheetInfo(), Strip.width(), Strip.height());
    const QPoint Cell = Strip.CellOfLabel(LabelNo);
    // The geometry is built from the strip's stock and its size after the resize, so the centre it
    // gives for the cell is where the strip itself finds the label. Copy then works on the label
    // right-clicked, not on the one being edited.
    QTest::mouseClick(&Strip, Qt::RightButton, {}, Geometry.LabelRect(Cell.x(), Cell.y()).center());
    ASSERT_EQ(Strip.RightClickedLabelNo(), LabelNo);
    Strip.Copy();
  }

  // A folder in a file's place makes its writing fail, even for root.
  void BlockFile(int LabelNo) { ASSERT_TRUE(QDir().mkpath(Designer.Page().LabelFiles().LabelTempFileName(LabelNo))); }

  // Members are destroyed in reverse order: the strip goes before the designer it points to, and
  // the folder last, when nothing uses its files any more.
  QTemporaryDir Temp;
  TKXDesigner Designer;
  TKXPvLabel Strip;
};

using TSurface = std::vector<std::pair<int, int>>;
using TLefts = std::vector<int>;

TEST_F(LabelStorage, SwitchingStoresTheLabelAndTheMasterAndBringsUpTheNextLabel)
{
  EditLabelThree();
  // An empty file already lies under label 5's name. It must not give the label content, so after
  // the switch only the master's box is on the surface.
  WriteTestFile(Designer.Page().LabelFiles().LabelTempFileName(5), QByteArray());
  Designer.SetModified(false);
  ASSERT_EQ(UndoCount(), 3);
  Strip.SelectLabel(5);

  EXPECT_EQ(Designer.Page().CurrentLabel(), 5);
  EXPECT_EQ(UndoCount(), 0) << "the steps named objects of the label left";
  EXPECT_EQ(StoredLefts(0), TLefts({1}));
  EXPECT_EQ(StoredLefts(3), TLefts({2, 3}));
  EXPECT_TRUE(Designer.Page().LabelHasContent(0));
  EXPECT_TRUE(Designer.Page().LabelHasContent(3));
  EXPECT_FALSE(Designer.Page().LabelHasContent(5));
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}}));
  EXPECT_FALSE(Designer.Modified());

  Strip.SelectLabel(3);
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}, {2, LabelLayer}, {3, LabelLayer}}));
  EXPECT_EQ(Designer.CurrentLayer(), LabelLayer);
}

TEST_F(LabelStorage, AnEmptiedLabelLosesItsFlagButKeepsItsFileUnread)
{
  EditLabelThree();
  Strip.SelectLabel(5);
  Strip.SelectLabel(3);
  // Both pointers are taken before the first deletion, which shifts the indexes. Object 0 is the
  // master's box and stays.
  for (TKXGraphic* Object : {Designer.Objects()[1].get(), Designer.Objects()[2].get()})
    Designer.DeleteObject(Object);
  Designer.SetModified(false);
  Strip.SelectLabel(5);

  EXPECT_FALSE(Designer.Page().LabelHasContent(3));
  EXPECT_FALSE(Designer.Modified());
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(StoredLefts(3), TLefts({2, 3}));
  Strip.SelectLabel(3);
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}}));
  std::vector<std::unique_ptr<TKXGraphic>> Listed;
  Designer.Page().LabelFiles().ListFromTempClipFile(Listed, 3, false);
  EXPECT_TRUE(Listed.empty());
  // With false only the label's own objects are listed, and there are none because its flag is
  // off. With true the master's come too, which leaves box 1 alone although the label's file still
  // holds 2 and 3.
  Designer.Page().LabelFiles().ListFromTempClipFile(Listed, 3, true);
  EXPECT_EQ(LeftsOf(Listed), TLefts({1}));
}

// A page read elsewhere moves its label files into the document's folder,
// where files of a design open before may lie under the same names.
TEST_F(LabelStorage, MovedLabelFilesReplaceWhatLayUnderTheirNames)
{
  EditLabelThree();
  Strip.SelectLabel(4);
  QTemporaryDir Target;
  ASSERT_TRUE(Target.isValid());
  // A second set of label files for the same page, used only to work out the names in the target
  // folder.
  TKXPageLabelFiles There(Designer.Page());
  There.StoreIn(Target.path() + "/");
  There.NumberPage(1);
  // Label 3's file must be replaced by the moved one. Label 5 has no file to move, so the stranger
  // under its name must go, or it could later pass for this design's label.
  for (int LabelNo : {3, 5})
    WriteTestFile(There.LabelTempFileName(LabelNo), "another design's label");
  const QString Left = Designer.Page().LabelFiles().LabelTempFileName(3);

  Designer.Page().LabelFiles().MoveFilesTo(Target.path() + "/");

  EXPECT_EQ(Designer.Page().LabelFiles().Folder(), Target.path() + "/");
  EXPECT_FALSE(QFileInfo::exists(Left));
  EXPECT_EQ(StoredLefts(3), TLefts({2, 3}));
  EXPECT_FALSE(QFileInfo::exists(There.LabelTempFileName(5)));
  Strip.SelectLabel(3);
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}, {2, LabelLayer}, {3, LabelLayer}}));
}

TEST_F(LabelStorage, TheMasterLayerAloneAndBack)
{
  EditLabelThree();
  Strip.SelectCommonLabel();
  EXPECT_EQ(Designer.Page().CurrentLabel(), 0);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(Designer.CurrentLayer(), MasterLayer);
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}}));
  AddBox(4, MasterLayer);
  EXPECT_TRUE(Designer.Page().LabelHasContent(3)) << "the label keeps its own objects while the master is edited";

  Strip.SelectLabel(3);
  // The master's objects come first, with the one added last among them, then the label's own: the
  // master lies beneath.
  EXPECT_EQ(SurfaceNow(), (TSurface{{1, MasterLayer}, {4, MasterLayer}, {2, LabelLayer}, {3, LabelLayer}}));
  EXPECT_EQ(UndoCount(), 0);
  std::vector<std::unique_ptr<TKXGraphic>> Listed;
  Designer.Page().LabelFiles().ListFromTempClipFile(Listed, 3, true);
  EXPECT_EQ(LeftsOf(Listed), TLefts({1, 4, 2, 3}));
}

TEST_F(LabelStorage, GroupsOfALabelSurviveTheSwitch)
{
  Strip.SelectLabel(2);
  AddBox(2, LabelLayer);
  AddBox(3, LabelLayer);
  Designer.SelectAll();
  Designer.BindGroup();
  ASSERT_EQ(Designer.Groups().Count(), 1);
  // Leaving the label stores it and coming back reads it again, so the group found afterwards was
  // rebuilt from the file.
  Strip.SelectLabel(4);
  Strip.SelectLabel(2);
  ASSERT_EQ(Designer.Groups().Count(), 1);
  EXPECT_EQ(Designer.Groups().GetItem(0)->ObjectCount(), 2);
}

TEST_F(LabelStorage, LabelFilesAreAlwaysWrittenInTheCurrentLayout)
{
  for (const uint16_t Version : {uint16_t{222}, uint16_t{301}, uint16_t{400}}) {
    Designer.Page().UseStreamVersion(Version);
    AddBox(2, LabelLayer);
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    Designer.Page().LabelFiles().SaveLayerToStream(Buffer, -2);
    // The two leading bytes are the same whichever stream version the page uses, so the version of
    // the design does not reach its label files.
    EXPECT_EQ(Buffer.data().left(2), QByteArray::fromHex("ae01")) << Version;
    Designer.DeleteAll();
  }
}

TEST_F(LabelStorage, TheSelectionIsWrittenInZOrderWithItsGroupAfterIt)
{
  TKXGraphic* A = AddBox(1, LabelLayer);
  TKXGraphic* B = AddBox(2, LabelLayer);
  AddBox(3, LabelLayer);
  TKXGraphic* D = AddBox(4, LabelLayer);
  Designer.AddSelectedObject(A);
  Designer.AddSelectedObject(B);
  Designer.BindGroup();
  Designer.UnselectAll();
  Designer.AddSelectedObject(D);
  // The selection is made against the z-order and names only one member of the group. The expected
  // 1, 2, 4 shows that the writer puts A before D, brings B along through the group and leaves box
  // 3 out.
  Designer.AddSelectedObject(A);
  ASSERT_EQ(Designer.SelectedObjects().size(), 2u);

  QBuffer Buffer;
  Buffer.open(QIODevice::ReadWrite);
  Designer.Page().LabelFiles().SaveSelectedObjectToStream(Buffer);
  Buffer.seek(0);
  TKXDesigner Other;
  Other.Page().LabelFiles().LoadObject(Buffer, false);
  EXPECT_EQ(LeftsOf(Other.Objects()), TLefts({1, 2, 4}));
  EXPECT_EQ(Other.Groups().Count(), 1);
}

TEST_F(LabelStorage, ALabelCopiedOnAnotherPageJoinsTheReloadedLabelFromInsideTheTempFolderOnly)
{
  Strip.SelectLabel(2);
  AddBox(7, LabelLayer);
  const QString CopyFile = Designer.Page().LabelFiles().Folder() + "k_copy000.$$$";
  ASSERT_TRUE(Designer.Page().LabelFiles().SaveLayerToClipFile(CopyFile, -2));
  QTemporaryDir Elsewhere;
  const QString Outside = Elsewhere.path() + "/k_copy000.$$$";
  ASSERT_TRUE(QFile::copy(CopyFile, Outside));

  TKXDesigner Second;
  Second.Page().LabelFiles().StoreIn(Designer.Page().LabelFiles().Folder());
  Second.Page().LabelFiles().NumberPage(2);
  // The outside copy has the same bytes, so only its place can make the difference. It comes first
  // because the second paste leaves an object on the page, which would spoil a count of 0 after
  // it.
  for (const auto& [Path, Expected] : {std::pair{Outside, 0}, std::pair{CopyFile, 1}}) {
    Second.Page().LabelFiles().PasteFromOtherPage(0, Path);
    Second.Page().LabelFiles().CurrentLabelFromTempClipFile(true, true);
    EXPECT_EQ(Second.ObjectCount(), Expected) << Path.toStdString();
  }
  EXPECT_EQ(Second.Objects().front()->Layer(), LabelLayer);
}

// Each row blocks one file; the switch is refused with a message and the
// page, its flags and its files stay as they were.
TEST_F(LabelStorage, AFileThatCannotBeWrittenStopsTheSwitchAndChangesNothing)
{
  // With 0 the master's file is blocked and label 3's holds "earlier"; with 3 it is the other way
  // round. The writable file must still read "earlier" afterwards, so a failure on either one may
  // not leave the other already overwritten.
  for (const int Blocked : {0, 3}) {
    SCOPED_TRACE(Blocked);
    Designer.DeleteAll();
    for (int LabelNo = 0; LabelNo < Designer.Page().LabelSlots(); ++LabelNo)
      Designer.Page().MarkLabelContent(LabelNo, false);
    QDir(Temp.path()).removeRecursively();
    QDir().mkpath(Temp.path());
    // The label is set directly, since selecting it in the strip would store the current one and
    // write files before the blocking is in place.
    Designer.Page().SetCurrentLabel(3);
    // An earlier store left a master file; the other file is blocked.
    WriteTestFile(Designer.Page().LabelFiles().LabelTempFileName(Blocked == 0 ? 3 : 0), "earlier");
    BlockFile(Blocked);
    AddBox(1, MasterLayer);
    AddBox(2, LabelLayer);
    Designer.SetModified(true);
    TestPresenter().Reset();
    // The fixture is shared by both rows, so steps may be left from the first. The count is
    // compared with this one and not with a fixed number.
    const int Steps = UndoCount();

    Strip.SelectLabel(5);
    EXPECT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(Designer.Page().CurrentLabel(), 3);
    EXPECT_EQ(UndoCount(), Steps);
    EXPECT_EQ(Designer.ObjectCount(), 2);
    EXPECT_FALSE(Designer.Page().LabelHasContent(0));
    EXPECT_FALSE(Designer.Page().LabelHasContent(3));
    EXPECT_EQ(ReadTestFile(Designer.Page().LabelFiles().LabelTempFileName(Blocked == 0 ? 3 : 0)), "earlier");
    EXPECT_TRUE(Designer.Modified());
  }
}

TEST_F(LabelStorage, AMoveOntoAnUnwritableTargetIsReportedAndKeepsTheFlags)
{
  Strip.SelectLabel(2);
  AddBox(2, LabelLayer);
  Strip.SelectLabel(1);
  BlockFile(7);
  Designer.SetModified(false);
  EXPECT_FALSE(Designer.Page().LabelFiles().MoveLabel(2, 7, false));
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(Designer.Page().LabelHasContent(2));
  EXPECT_FALSE(Designer.Page().LabelHasContent(7));
  EXPECT_FALSE(Designer.Modified());

  // Moving to a free label succeeds: the flag passes from 2 to 8 and the file is copied. Label 2's
  // file stays behind, without a flag to have it read.
  EXPECT_TRUE(Designer.Page().LabelFiles().MoveLabel(2, 8, false));
  EXPECT_FALSE(Designer.Page().LabelHasContent(2));
  EXPECT_TRUE(Designer.Page().LabelHasContent(8));
  EXPECT_EQ(ReadTestFile(Designer.Page().LabelFiles().LabelTempFileName(8)),
            ReadTestFile(Designer.Page().LabelFiles().LabelTempFileName(2)));
}

// Label 2 is the copy source (taken by a right click and Copy), label 4
// holds content of its own and label 5 is being edited.
TEST_F(LabelStorage, PastingTheCopySourceOnAllLabelsAsksOnceAndKeepsTheMaster)
{
  Strip.SelectLabel(4);
  AddBox(9, LabelLayer);
  Strip.SelectLabel(2);
  AddBox(1, MasterLayer);
  AddBox(7, LabelLayer);
  CopyOnStrip(2);
  Strip.SelectLabel(5);

  // The answer has to be queued before the call, as the paste asks its question while it runs. A
  // No must leave every label as it was.
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Strip.PasteAll();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_FALSE(Designer.Page().LabelHasContent(5));
  EXPECT_EQ(StoredLefts(4), TLefts({9}));

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Strip.PasteAll();
  EXPECT_EQ(TestPresenter().Shown().size(), 2) << "one question per paste";
  for (int Label = 1; Label <= 16; ++Label) {
    EXPECT_TRUE(Designer.Page().LabelHasContent(Label)) << Label;
    // Only box 7 arrives, the source label included. The master's box 1 was on the surface when
    // label 2 was copied, but it is not spread into the labels.
    EXPECT_EQ(StoredLefts(Label), TLefts({7})) << Label;
  }
  EXPECT_EQ(StoredLefts(0), TLefts({1}));
  EXPECT_EQ(SurfaceNow(), TSurface({{1, MasterLayer}, {7, LabelLayer}})) << "the label being edited shows the paste";
}

// A paste over every label, the one in front among them, is one step: its
// undo puts back each label's file and what the page shows.
TEST_F(LabelStorage, APasteOnAllLabelsOverTheLabelInFrontIsUndoneAsOneStep)
{
  Strip.SelectLabel(4);
  AddBox(9, LabelLayer);
  Strip.SelectLabel(2);
  AddBox(7, LabelLayer);
  CopyOnStrip(2);
  Strip.SelectLabel(5);
  AddBox(5, LabelLayer);

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Strip.PasteAll();
  ASSERT_EQ(SurfaceNow(), (TSurface{{7, LabelLayer}}));
  // Adding box 5 had already made a step, so a count of 1 means that the paste's step stands alone
  // and not on top of the earlier one.
  ASSERT_EQ(UndoCount(), 1);

  Designer.Page().Undo().Undo();
  EXPECT_EQ(SurfaceNow(), (TSurface{{5, LabelLayer}}));
  EXPECT_EQ(StoredLefts(4), TLefts({9}));
  EXPECT_EQ(StoredLefts(5), TLefts({5}));
  // These labels had nothing of their own before the paste, so the undo must take their flags back
  // as well as restore the files of 4 and 5.
  for (const int Label : {1, 3, 6, 16})
    EXPECT_FALSE(Designer.Page().LabelHasContent(Label)) << Label;
}

TEST_F(LabelStorage, ALabelFileCopiedBetweenPagesStaysInTheTempFolder)
{
  Strip.SelectLabel(3);
  AddBox(4, LabelLayer);
  Strip.SelectLabel(1);
  const QString Folder = Designer.Page().LabelFiles().Folder();
  const QString Target = Folder + "02_003.$$$";

  EXPECT_TRUE(Strip.ApplyPageAll(5, Folder, "01", "02")) << "no file of label 5: nothing to copy";
  EXPECT_FALSE(QFile::exists(Folder + "02_005.$$$"));
  EXPECT_TRUE(Strip.ApplyPageAll(3, Folder, "01", "02"));
  EXPECT_EQ(ReadTestFile(Target), ReadTestFile(Designer.Page().LabelFiles().LabelTempFileName(3)));

  QTemporaryDir Elsewhere;
  // Both temp folders are made side by side, so this page name would lead up and across into the
  // other one. The copy is refused, and that folder must stay empty.
  EXPECT_FALSE(Strip.ApplyPageAll(3, Folder, "01", "../" + QDir(Elsewhere.path()).dirName() + "/02"));
  EXPECT_TRUE(QDir(Elsewhere.path()).isEmpty());

  ASSERT_TRUE(QFile::remove(Target));
  ASSERT_TRUE(QDir().mkpath(Target));
  EXPECT_FALSE(Strip.ApplyPageAll(3, Folder, "01", "02"));
  // The count covers the whole test: the call without a source file and the refused target showed
  // no message, and only the failed write did.
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
}

TEST_F(LabelStorage, AStripTakesAnotherStripsStockAndPicture)
{
  TKXSheetInfo Stock = TwoByEightStock();
  Stock.LabelRows = 3;
  TKXPvLabel Other;
  Other.SetSheetInfo(Stock);
  QImage Picture(4, 4, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  Other.SetPicture(Picture);
  // Switched off beforehand, so that the true seen at the end can only have come from Assign.
  Strip.SetRealUpdate(false);
  Strip.Assign(Other);
  EXPECT_EQ(Strip.SheetInfo().LabelRows, 3);
  EXPECT_EQ(Strip.Picture(), Picture);
  EXPECT_TRUE(Strip.RealUpdate());
}

} // namespace
