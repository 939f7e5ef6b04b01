#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "designer/PageSupport.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "document/KXDLabel.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QTest>

namespace {

// The main window on a 2 x 8 A4 page, worked through its label strip.
class LabelStrip : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    if (IsSkipped())
      return;
    AddPage(TwoByEightStock());
    TestPresenter().Reset();
  }

  TKXPvLabel* Strip() const { return Window->CurrentPrvLabel(); }

  QPoint CentreOf(int LabelNo) const
  {
    const TKXPvGeometry Geometry(Strip()->SheetInfo(), Strip()->width(), Strip()->height());
    return Geometry.LabelRect((LabelNo - 1) % 2, (LabelNo - 1) / 2).center();
  }

  void Click(int LabelNo, Qt::KeyboardModifiers Keys = {})
  {
    QTest::mouseClick(Strip(), Qt::LeftButton, Keys, CentreOf(LabelNo));
  }

  void Drag(int From, int To, Qt::KeyboardModifiers Keys = {})
  {
    DragWidget(Strip(), CentreOf(From), CentreOf(To), Keys);
  }

  // Right-clicks the label and hands back the menu it shows.
  QMenu* RightClick(int LabelNo)
  {
    QTest::mouseClick(Strip(), Qt::RightButton, {}, CentreOf(LabelNo));
    auto* Menu = Window->findChild<QMenu*>("pmEdit");
    EXPECT_TRUE(Menu && Menu->isVisible());
    return Menu;
  }

  // Right-clicks the label and clicks the menu item of that caption.
  void Choose(int LabelNo, const QString& Caption)
  {
    QMenu* Menu = RightClick(LabelNo);
    ASSERT_NE(Menu, nullptr);
    for (QAction* Item : Menu->actions())
      if (Item->text() == Caption) {
        ASSERT_TRUE(Item->isEnabled()) << Caption.toStdString();
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
        return;
      }
    ADD_FAILURE() << "no item " << Caption.toStdString();
  }

  // Makes the label current and draws a rectangle on it.
  void DrawOn(int LabelNo)
  {
    Click(LabelNo);
    ASSERT_EQ(Page()->Page().CurrentLabel(), LabelNo);
    Press("btnRect");
  }

  // Label LabelNo's thumbnail as the strip shows it.
  QImage Thumbnail(int LabelNo) const
  {
    const TKXPvGeometry Geometry(Strip()->SheetInfo(), Strip()->width(), Strip()->height());
    return Strip()->grab(Geometry.LabelRect((LabelNo - 1) % 2, (LabelNo - 1) / 2)).toImage();
  }

  bool Has(int LabelNo) const { return Page()->Page().LabelHasContent(LabelNo); }
  QByteArray File(int LabelNo) const { return ReadTestFile(Page()->Page().LabelFiles().LabelTempFileName(LabelNo)); }
  size_t Stored(int LabelNo, bool WithMaster = false) const
  {
    std::vector<std::unique_ptr<TKXGraphic>> Objs;
    Page()->Page().LabelFiles().ListFromTempClipFile(Objs, LabelNo, WithMaster);
    return Objs.size();
  }
};

// A design laid out on its first label and then linked to records, saved,
// closed and opened again: the first label's thumbnail shows the layout as
// it did before, and the labels without content stay empty.
TEST_F(LabelStrip, AReopenedLinkedDesignShowsItsLayoutOnItsLabel)
{
  DrawOn(1);
  const QString Clients = Folders.Path("Clients.sqlite");
  WriteClientsFile(Clients, {"Name", "Town"}, {{"Kim", "Seoul"}, {"Lee", "Busan"}});
  LinkDataFile(Clients);
  QCoreApplication::processEvents();
  std::vector<QImage> Before;
  for (int LabelNo = 1; LabelNo <= 4; ++LabelNo)
    Before.push_back(Thumbnail(LabelNo));
  ASSERT_NE(Before[0], Before[2]) << "the label with the layout shows it";

  const QString Saved = Folders.Path("Linked.kvf");
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved));
  Window->FileCloseCmdExecute();
  ASSERT_EQ(Page(), nullptr);
  ASSERT_TRUE(Window->OpenDesignFile(Saved));
  EXPECT_TRUE(Window->MergeSet().Active()) << "the records come back with the design";
  QCoreApplication::processEvents();
  ASSERT_EQ(Page()->Page().CurrentLabel(), 1);
  for (int LabelNo = 1; LabelNo <= 4; ++LabelNo)
    EXPECT_EQ(Thumbnail(LabelNo), Before[LabelNo - 1]) << LabelNo;
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Strip()->grab().save(VM_TEST_OUTPUT_DIR "/shell_LabelStripReopened.png");
}

// A page linked to records prints one layout on every label with its record,
// and that layout is what it saves: a click on another label in the strip
// keeps the layout on the surface, so what is drawn after it is saved too.
TEST_F(LabelStrip, OnALinkedPageEveryLabelKeepsTheOneLayoutThePageSaves)
{
  DrawOn(1);
  const QString Clients = Folders.Path("Clients.sqlite");
  WriteClientsFile(Clients, {"Name"}, {{"Kim"}, {"Lee"}, {"Park"}});
  LinkDataFile(Clients);
  EXPECT_EQ(Strip()->cursor().shape(), Qt::ArrowCursor) << "the labels are not picked one by one";
  Click(3);
  Click(4, Qt::ControlModifier);
  Drag(1, 5);
  EXPECT_EQ(Page()->Page().CurrentLabel(), 1);
  Window->activateWindow();
  Press("lbtnLabel");
  ASSERT_NE(Page()->MemoBox(), nullptr);
  QTest::keyClicks(Page()->MemoBox(), QStringLiteral("On every label"));
  Page()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(Page()->ObjectCount(), 2);

  const QString Saved = Folders.Path("Linked.kvf");
  Window->Document().SetFileName(Saved);
  Press("btnFileSave");
  EXPECT_FALSE(Window->AnyPageModified());
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(Saved));
  ASSERT_TRUE(Window->MergeSet().Active());
  ASSERT_EQ(Page()->ObjectCount(), 2) << "the rectangle and the text come back";
  const auto* Text = dynamic_cast<const TKXLabel*>(Page()->Objects().back().get());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Caption(), QStringLiteral("On every label"));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  // Let go of its records, the page has its labels edited one by one again.
  Press("lbtnDataClose");
  EXPECT_EQ(Strip()->cursor().shape(), Qt::PointingHandCursor);
  Click(3);
  EXPECT_EQ(Page()->Page().CurrentLabel(), 3);
}

TEST_F(LabelStrip, ADragMovesALabelAndACtrlDragCopiesIt)
{
  DrawOn(2);
  Click(1);
  Drag(2, 5);
  EXPECT_FALSE(Has(2));
  EXPECT_TRUE(Has(5));
  EXPECT_EQ(Stored(5), 1u);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  Drag(5, 6, Qt::ControlModifier);
  EXPECT_TRUE(Has(5));
  EXPECT_TRUE(Has(6));
  EXPECT_EQ(File(6), File(5));
}

TEST_F(LabelStrip, DraggingTheCurrentLabelTakesTheEditAlong)
{
  DrawOn(2);
  Drag(2, 5);
  EXPECT_EQ(Page()->Page().CurrentLabel(), 5);
  EXPECT_EQ(Page()->ObjectCount(), 1);
  Click(2);
  EXPECT_EQ(Page()->ObjectCount(), 0);
}

TEST_F(LabelStrip, ADropOnALabelWithContentAsksAndNoKeepsBoth)
{
  DrawOn(2);
  DrawOn(5);
  Press("btnRect");
  Click(1);
  const QByteArray Two = File(2);
  const QByteArray Five = File(5);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Drag(2, 5);
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(Has(2));
  EXPECT_TRUE(Has(5));
  EXPECT_EQ(File(2), Two);
  EXPECT_EQ(File(5), Five);
}

TEST_F(LabelStrip, SelectedLabelsDroppedNearTheEndFillOnlyTheLabelsLeft)
{
  for (int Label : {1, 2, 3})
    DrawOn(Label);
  Click(1);
  Click(2, Qt::ControlModifier);
  Click(3, Qt::ControlModifier);
  ASSERT_TRUE(Strip()->MultiSelectedCheck());
  Drag(1, 15, Qt::ControlModifier);
  EXPECT_EQ(File(15), File(1));
  EXPECT_EQ(File(16), File(2));
  for (int Label : {1, 2, 3, 15, 16})
    EXPECT_TRUE(Has(Label)) << Label;
  EXPECT_FALSE(Strip()->MultiSelectedCheck());
}

TEST_F(LabelStrip, TheMenuOffersWhatTheRightClickedLabelAllows)
{
  RightClick(4);
  EXPECT_EQ(Strip()->PopupMenuState(), 0);
  EXPECT_FALSE(Window->Action("mnPaste")->isEnabled());
  EXPECT_FALSE(Window->Action("mnClear")->isEnabled());
  Window->findChild<QMenu*>("pmEdit")->hide();

  DrawOn(2);
  DrawOn(6);
  RightClick(2);
  EXPECT_EQ(Strip()->PopupMenuState(), 13);
  EXPECT_TRUE(Window->Action("mnCopy")->isEnabled());
  EXPECT_FALSE(Window->Action("mnPaste")->isEnabled());
  Window->findChild<QMenu*>("pmEdit")->hide();
  Choose(2, "Copy");
  RightClick(6);
  EXPECT_EQ(Strip()->PopupMenuState(), 15);
  EXPECT_TRUE(Window->Action("mnPaste")->isEnabled());
}

TEST_F(LabelStrip, CutCopyAndPasteWithinAPage)
{
  DrawOn(2);
  Choose(2, "Copy");
  Choose(5, "Paste");
  EXPECT_TRUE(Has(2));
  EXPECT_TRUE(Has(5));
  EXPECT_EQ(Page()->Page().CurrentLabel(), 5);
  EXPECT_EQ(Page()->ObjectCount(), 1);

  Choose(5, "Cut");
  Choose(7, "Paste");
  EXPECT_FALSE(Has(5));
  EXPECT_TRUE(Has(7));
  EXPECT_EQ(Page()->ObjectCount(), 1);
  Click(5);
  EXPECT_EQ(Page()->ObjectCount(), 0);
}

TEST_F(LabelStrip, ALabelCopiedOnOnePageIsPastedOnAnother)
{
  DrawOn(2);
  Press("btnRect");
  Choose(2, "Copy");
  Press("btnNewPage");
  ASSERT_EQ(Window->mnCurrDesigner, 1);
  Choose(3, "Paste");
  EXPECT_TRUE(Has(3));
  EXPECT_EQ(Stored(3), 2u);
  EXPECT_EQ(Page()->ObjectCount(), 2);
  Click(1);
  Click(3);
  EXPECT_EQ(Page()->ObjectCount(), 2);

  // A later cut on this page is what the next paste brings.
  DrawOn(1);
  Choose(1, "Cut");
  Choose(4, "Paste");
  EXPECT_EQ(Stored(4), 1u);
  EXPECT_FALSE(Has(1));
}

TEST_F(LabelStrip, ClearEmptiesOnlyThatLabelAndTheMasterLayerStays)
{
  DrawOn(2);
  Press("btnRect");
  Page()->Objects().back()->SetLayer(1);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Choose(2, "Clear");
  EXPECT_FALSE(Has(2));
  EXPECT_TRUE(Has(0));
  ASSERT_EQ(Page()->ObjectCount(), 1);
  EXPECT_EQ(Page()->Objects().front()->Layer(), 1);
  EXPECT_TRUE(Page()->Modified());
}

TEST_F(LabelStrip, PasteOnPresentPageFillsEveryLabelAndLeavesTheMasterLayer)
{
  DrawOn(1);
  Press("btnRect");
  Page()->Objects().back()->SetLayer(1);
  Choose(1, "Paste on present page");
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  for (int Label = 1; Label <= 16; ++Label) {
    EXPECT_TRUE(Has(Label)) << Label;
    EXPECT_EQ(Stored(Label), 1u) << Label;
  }
  EXPECT_EQ(Stored(0), 1u);
  EXPECT_EQ(Stored(9, true), 2u);
}

// The page commands of the ribbon carry what was drawn, not only files.
TEST_F(LabelStrip, CopyPageAndPastePageCarryTheDrawnLabels)
{
  DrawOn(1);
  Press("btnCopyPage");
  // Later edits of the copied page do not reach the paste.
  Press("btnRect");
  Press("btnNewPage");
  TKXDesigner* Second = Page();
  ASSERT_NE(&Second->Page(), Window->Document().Page(0));
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Press("btnPastePage");
  EXPECT_TRUE(Has(1));
  EXPECT_EQ(Second->Page().CurrentLabel(), 1);
  EXPECT_EQ(Second->ObjectCount(), 1);
  EXPECT_EQ(File(1), ReadTestFile(Window->Document().Page(0)->LabelFiles().LabelTempFileName(1)));
}

// On a landscape page the strip shows the sheet turned as the page prints it:
// portrait rows become columns, the first label at the bottom left.
TEST_F(LabelStrip, ALandscapePageShowsItsSheetTurnedAsItPrints)
{
  Press("btnLandScape");
  ASSERT_EQ(Page()->PrinterOrientation(), QPageLayout::Landscape);
  const TKXSheetInfo Shown = Strip()->ShownSheet();
  EXPECT_EQ(Shown.SheetWidth, Strip()->SheetInfo().SheetHeight);
  EXPECT_EQ(Shown.LabelRows, Strip()->SheetInfo().LabelCols);
  const TKXPvGeometry Turned(Shown, Strip()->width(), Strip()->height());
  EXPECT_GT(Turned.SheetWidthPx(), Turned.SheetHeightPx());
  const struct {
    QPoint Cell;
    int LabelNo;
  } Cases[] = {{{0, 1}, 1}, {{0, 0}, 2}, {{1, 1}, 3}, {{7, 0}, 16}};
  for (const auto& Case : Cases) {
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Turned.LabelRect(Case.Cell.x(), Case.Cell.y()).center());
    EXPECT_EQ(Page()->Page().CurrentLabel(), Case.LabelNo);
    EXPECT_EQ(Strip()->CellOfLabel(Case.LabelNo), Case.Cell);
  }
  Press("btnLandScape");
  EXPECT_EQ(Strip()->ShownSheet().SheetWidth, Strip()->SheetInfo().SheetWidth);
}

TEST_F(LabelStrip, PasteOnPresentPageAndOnAllPagesFromTheRibbon)
{
  Press("btnNewPage");
  Click(4);
  Window->PageTabs()->setCurrentIndex(0);
  DrawOn(1);
  const QByteArray Before = File(16);
  Press("btnNowPaste");
  EXPECT_TRUE(Has(16));
  // Undo takes the pasted labels back; the label in front keeps its content.
  Press("btnUndo");
  EXPECT_FALSE(Has(16));
  EXPECT_EQ(File(16), Before);
  EXPECT_TRUE(Has(1));
  EXPECT_EQ(Page()->ObjectCount(), 1);
  Press("btnNowPaste");
  EXPECT_TRUE(Has(16));

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Press("btnAllPaste");
  const TKXPageModel* Second = Window->Document().Page(1);
  EXPECT_EQ(Window->mnCurrDesigner, 0);
  for (int Label = 1; Label <= 16; ++Label)
    EXPECT_TRUE(Second->LabelHasContent(Label)) << Label;
  EXPECT_FALSE(Second->LabelHasContent(0));
  EXPECT_EQ(Second->CurrentLabel(), 4);
  EXPECT_EQ(Second->ObjectCount(), 1);
}

} // namespace
