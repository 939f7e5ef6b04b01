/*
 * Drives the editing commands of the ribbon, the keyboard and the mouse on a page, and checks both
 * their effect and the undo steps they leave. A test puts objects on the page, selects them in a
 * chosen order, runs commands and then takes the steps back one by one. The order of selection
 * matters, because the font commands start from the first selected object. The step count depends
 * on how an object was made: drawing a rectangle records a step, adopting a ready-made object does
 * not.
 */
#include "MainWindowPage.h"

#include "designer/PageSupport.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDObjectCreation.h"
#include "document/KXDBarcode.h"
#include "document/KXDFxLabel.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "editors/KXColorGallery.h"
#include "platform/KXColorBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <array>

namespace {

// The editing commands of the ribbon, clicked on their buttons as a user does.
class EditCommands : public TMainWindowPage {
protected:
  // The helpers below work on the current page, so one is added before any test body runs.
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
  }

  // Draws a rectangle of 40 by 30 pixels whose top is at 100. It goes through the same creation
  // path as a user's drawing and so leaves one undo step, which the expected counts in the tests
  // include.
  TKXGraphic* DrawRect(int Left)
  {
    return Page()->Creation().AddObject(TObjectType::otRect, {Left, 100, Left + 40, 130});
  }

  // Adds a text 30 mm wide and 8 mm high without an undo step, so a test that uses only this
  // helper starts with a step count of zero.
  TKXCustomLabel* AddText()
  {
    auto* Text = static_cast<TKXCustomLabel*>(Page()->AdoptObject(std::make_unique<TKXLabel>(Page()->Page())));
    Text->SetObjectBounds(2, 2, 30, 8);
    return Text;
  }

  // Replaces the selection. The first object in the list becomes the first selected, the one that
  // font and highlight commands look at to decide what they do.
  void Select(std::initializer_list<TKXGraphic*> Objects)
  {
    Page()->UnselectAll();
    for (TKXGraphic* Object : Objects)
      Page()->AddSelectedObject(Object);
  }

  // Clicks the ribbon button of the command; an item that is off takes no click.
  void Click(const char* Name)
  {
    QAction* Command = Window->Action(Name);
    ASSERT_NE(Command, nullptr) << Name;
    QToolButton* Button = nullptr;
    // One command can sit on several widgets, and only a visible tool button can be clicked; if
    // there are several, the last one found is used.
    for (QObject* Shown : Command->associatedObjects())
      if (auto* Tool = qobject_cast<QToolButton*>(Shown); Tool && Tool->isVisible())
        Button = Tool;
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after the failure is recorded.
    ASSERT_NE(Button, nullptr) << Name;
    QTest::mouseClick(Button, Qt::LeftButton);
  }

  // A missing editor is recorded as a failure, and the null pointer still goes back to the caller.
  template <class T> T* Editor(const char* Name) const
  {
    T* Found = Window->findChild<T*>(Name);
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }

  void TypeFontSize(const QString& Size)
  {
    auto* Box = Editor<QComboBox>("cbFontSize");
    // The old size is selected first so that the typed digits replace it instead of being added to
    // it; Return then commits the entry.
    Box->lineEdit()->selectAll();
    QTest::keyClicks(Box->lineEdit(), Size);
    QTest::keyClick(Box->lineEdit(), Qt::Key_Return);
  }

  // Counts the undo steps of the current page only; after another page is added, it reads that
  // page's own list.
  int Steps() const { return Page()->Page().Undo().UndoSteps().Count(); }
};

// Follows the object count through a chain of commands: two drawn, 3 after the paste, 2 after the
// delete, 3 after its undo, 2 after the cut and 3 after the second paste. Copying leaves no step,
// and the undone delete is gone from the list, so five steps remain for the undo part at the end.
TEST_F(EditCommands, ClipboardDeleteAndUndoActOnTheSelection)
{
  TKXGraphic* First = DrawRect(60);
  DrawRect(160);
  EXPECT_FALSE(Enabled("lbtnPaste"));
  EXPECT_TRUE(Enabled("btnUndo"));
  Select({First});

  Click("btnCopy");
  ASSERT_TRUE(Enabled("lbtnPaste"));
  Click("lbtnPaste");
  ASSERT_EQ(Page()->ObjectCount(), 3);
  TKXGraphic* Pasted = Page()->Objects().back().get();
  EXPECT_EQ(AsObject(Page()->SelectedObjects().front()), Pasted);
  EXPECT_EQ(Pasted->ObjectLeftMM(), First->ObjectLeftMM());

  Click("btnDelete");
  EXPECT_EQ(Page()->ObjectCount(), 2);
  Click("btnUndo");
  ASSERT_EQ(Page()->ObjectCount(), 3);
  // Undo brings the deleted object back selected, and the cut below relies on that, as nothing is
  // selected by hand in between.
  EXPECT_EQ(Page()->SelectedObjects().size(), 1u);

  Click("btnCut");
  EXPECT_EQ(Page()->ObjectCount(), 2);
  Click("lbtnPaste");
  EXPECT_EQ(Page()->ObjectCount(), 3);

  // Ctrl+Z is the Undo command's key. Every click takes back one action: the
  // paste, the cut, the first paste, a drawn rectangle.
  QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page()->ObjectCount(), 2);
  for (const int Expected : {3, 2, 1}) {
    Click("btnUndo");
    EXPECT_EQ(Page()->ObjectCount(), Expected);
  }
}

// Ctrl+Shift+Z, redo in other programs, takes nothing back, on the page or on
// the window; Ctrl+Z on the page still does.
TEST_F(EditCommands, CtrlShiftZUndoesNothing)
{
  DrawRect(60);
  DrawRect(160);
  Page()->setFocus();
  QTest::keyClick(Page(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Page()->ObjectCount(), 2);
  QTest::keyClick(Page(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Page()->ObjectCount(), 1);
}

// Ctrl+C, Ctrl+X and Ctrl+V typed on the page do what Copy, Cut and Paste do.
// The page's labels per number go with its last serial text and come back
// with it: after Undo the next print shares each number as before.
TEST_F(EditCommands, UndoingTheLastSerialTextsDeletionBringsBackItsLabelsPerNumber)
{
  auto* Serial = Page()->AdoptObject(std::make_unique<TKXFxLabel>(Page()->Page()));
  Serial->SetObjectBounds(2, 2, 30, 8);
  const TKXFxLabelRepeat Repeat{true, 3, 2, 10};
  // The repeat belongs to the page and not to the text, so undoing the deletion has to restore it
  // as well as the object.
  Page()->Page().SetFxLabelRepeat(Repeat);
  Select({Serial});

  Click("btnDelete");
  ASSERT_EQ(Page()->ObjectCount(), 0);
  EXPECT_EQ(Page()->Page().FxLabelRepeat(), TKXFxLabelRepeat{});
  Click("btnUndo");
  ASSERT_EQ(Page()->ObjectCount(), 1);
  EXPECT_EQ(Page()->Page().FxLabelRepeat(), Repeat);
}

TEST_F(EditCommands, ClipboardKeysOnThePageCopyCutAndPaste)
{
  TKXGraphic* First = DrawRect(60);
  DrawRect(160);
  Select({First});
  Page()->setFocus();
  QTest::keyClick(Page(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Enabled("lbtnPaste"));
  QTest::keyClick(Page(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Page()->ObjectCount(), 3);
  TKXGraphic* Pasted = Page()->Objects().back().get();
  EXPECT_EQ(AsObject(Page()->SelectedObjects().front()), Pasted);
  // The pasted object is the selected one, so this cuts the copy and leaves the two drawn
  // rectangles.
  QTest::keyClick(Page(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Page()->ObjectCount(), 2);
  QTest::keyClick(Page(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Page()->ObjectCount(), 3);
  // A paste made by key is a step like one made by button, and the Undo button takes it back.
  Click("btnUndo");
  EXPECT_EQ(Page()->ObjectCount(), 2);
}

// The paragraph buttons show the alignment and layout of the selected text,
// also after one of them changed it; nothing else presses them.
TEST_F(EditCommands, ParagraphButtonsShowTheSelectedTextsAlignment)
{
  // Gives the names of the pressed buttons in the fixed order of this list, so one string
  // comparison also proves that no other paragraph button is down.
  const auto Pressed = [this] {
    QStringList Down;
    for (const char* Name : {"btnHArLeft", "btnHArCenter", "btnHArRight", "btnVArTop", "btnVArCenter", "btnVArBottom"})
      if (Window->Action(Name)->isChecked())
        Down << Name;
    return Down.join(' ').toStdString();
  };
  TKXCustomLabel* Text = AddText();
  Text->SetAlignment(taCenter);
  Text->SetLayout(tlBottom);
  TKXGraphic* Rect = DrawRect(160);
  Select({Text});
  EXPECT_EQ(Pressed(), "btnHArCenter btnVArBottom");
  Click("btnHArRight");
  EXPECT_EQ(Text->Alignment(), taRightJustify);
  EXPECT_EQ(Pressed(), "btnHArRight btnVArBottom");
  // A checkable button would normally pop up on a second click. Here it has to stay down, since
  // the text is still right-justified.
  Click("btnHArRight");
  EXPECT_EQ(Pressed(), "btnHArRight btnVArBottom") << "a second click leaves it right-justified";
  Select({Rect});
  EXPECT_EQ(Pressed(), "");
  Select({Text});
  EXPECT_EQ(Pressed(), "btnHArRight btnVArBottom");
}

// The line-width box shows a selected shape's line in millimetres and sets
// the lines of the selected shapes; one undo takes the change back.
TEST_F(EditCommands, TheLineWidthBoxShowsAndSetsAShapesLine)
{
  TKXGraphic* First = DrawRect(60);
  TKXGraphic* Second = DrawRect(160);
  // The box shows this 0.75 as 0.7. If showing it wrote the value back, the shape would turn to
  // 0.7 and a third step would join the two from drawing; the undo below also expects 0.75 again.
  First->SetPenWidthMM(0.75L);
  auto* Box = Editor<QDoubleSpinBox>("seFigureDrawWidth");
  ASSERT_NE(Box, nullptr);
  Select({});
  EXPECT_FALSE(Enabled("seFigureDrawWidth"));
  Select({First});
  EXPECT_TRUE(Enabled("seFigureDrawWidth"));
  EXPECT_DOUBLE_EQ(Box->value(), 0.7);
  EXPECT_EQ(Steps(), 2) << "showing the width changes nothing";
  Select({First, Second});
  Box->setValue(1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(First->PenWidthMM()), 1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(Second->PenWidthMM()), 1.5);
  Click("btnUndo");
  EXPECT_DOUBLE_EQ(static_cast<double>(First->PenWidthMM()), 0.75);
  EXPECT_NE(Second->PenWidthMM(), 1.5L);
}

// Four key events make one step and the separate key press after them a second one. With one step
// from drawing, the count goes from 1 to 3 and back to 1.
TEST_F(EditCommands, AHeldArrowKeyIsOneStepOfTheUndoButton)
{
  TKXGraphic* Rect = DrawRect(60);
  Select({Rect});
  const auto Left = [Rect] { return Rect->ObjectLeftMM(); };
  const long double Start = Left();
  const int Before = Steps();
  // The key held down: its first press, then the keyboard's repeats.
  for (const bool Repeated : {false, true, true, true}) {
    // The event is built by hand because it has to carry the auto-repeat flag. No release is sent
    // after the loop, so the joining of the repeats cannot depend on one.
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), Repeated);
    QApplication::sendEvent(Page(), &Press);
  }
  const long double Held = Left();
  ASSERT_GT(Held, Start);
  QTest::keyClick(Page(), Qt::Key_Right);
  ASSERT_GT(Left(), Held);
  EXPECT_EQ(Steps(), Before + 2);

  Click("btnUndo");
  EXPECT_EQ(Left(), Held);
  Click("btnUndo");
  EXPECT_EQ(Left(), Start);
  EXPECT_EQ(Steps(), Before);
}

TEST_F(EditCommands, AMouseDragAndAHandleDragAreEachOneStepOfTheUndoButton)
{
  TKXGraphic* Rect = DrawRect(60);
  // Filled, so that a press inside catches it.
  Rect->SetBrush({clWhite, bsSolid});
  using TBox = std::array<long double, 4>;
  // The box is compared in exact millimetres, without a tolerance, so undo has to give back the
  // very values held before the drag.
  const auto BoxOf = [Rect] {
    return TBox{Rect->ObjectLeftMM(), Rect->ObjectTopMM(), Rect->ObjectWidthMM(), Rect->ObjectHeightMM()};
  };
  const TBox Drawn = BoxOf();
  const TRect Shown = Rect->BoundsRect();
  const int Before = Steps();
  const QPoint Inside = Shown.ToQRect().center();
  DragWidget(Page()->viewport(), Inside, Inside + QPoint(30, 20));
  EXPECT_EQ(Rect->BoundsRect(), (TRect{Shown.Left + 30, Shown.Top + 20, Shown.Right + 30, Shown.Bottom + 20}));
  const TBox Moved = BoxOf();
  TGrabHandles* Handles = Page()->GrabHandlesOf(Rect);
  ASSERT_NE(Handles, nullptr);
  // The points count from the handle's own corner, so this drags by 20 and 10 pixels. Only the
  // right and bottom edges follow: right goes from 30 to 50 past the drawn place and bottom from
  // 20 to 30, while left and top stay where the move put them.
  DragWidget(&Handles->Handle(8), QPoint(3, 3), QPoint(23, 13));
  EXPECT_EQ(Rect->BoundsRect(), (TRect{Shown.Left + 30, Shown.Top + 20, Shown.Right + 50, Shown.Bottom + 30}));
  EXPECT_EQ(Steps(), Before + 2);

  Click("btnUndo");
  EXPECT_EQ(BoxOf(), Moved);
  Click("btnUndo");
  EXPECT_EQ(BoxOf(), Drawn);
  EXPECT_EQ(Steps(), Before);
}

TEST_F(EditCommands, PasteDeleteAndUndoWaitForAnOpenPropertyEditor)
{
  TKXGraphic* Rect = DrawRect(60);
  Select({Rect});
  // Fills the clipboard first, so that the paste below has something it could insert if it did not
  // wait.
  Click("btnCopy");
  Page()->SetPropertyEditing(true);
  for (const char* Name : {"lbtnPaste", "btnDelete", "btnUndo"})
    Click(Name);
  EXPECT_EQ(Page()->ObjectCount(), 1);
  // The one step is the drawing of the rectangle: none of the three clicks added a step or took
  // one back.
  EXPECT_EQ(Steps(), 1);
  Page()->SetPropertyEditing(false);
}

TEST_F(EditCommands, PastedObjectsArriveOnAnotherPage)
{
  TKXGraphic* Rect = DrawRect(60);
  const long double LabelLeftMM = Rect->ObjectLeftMM();
  Select({Rect});
  Click("btnCopy");
  // The new page becomes the current one, so from here on Page() means the second page while the
  // clipboard still holds the object of the first.
  AddPage(AddressStock());
  ASSERT_EQ(Page()->ObjectCount(), 0);
  // The undo limit is the window's setting and has to reach pages added later too.
  EXPECT_EQ(Page()->Page().Undo().MaxUndoLevel(), Window->mnMaxUndoLevel);
  EXPECT_EQ(Page()->Page().Undo().MaxUndoLevel(), 100);
  Click("lbtnPaste");
  ASSERT_EQ(Page()->ObjectCount(), 1);
  EXPECT_NEAR(double(Page()->Objects()[0]->ObjectLeftMM()), double(LabelLeftMM), 1e-9);
}

TEST_F(EditCommands, FontSizeButtonsStepThroughTheList)
{
  TKXCustomLabel* Text = AddText();
  Select({Text});
  // At the ends the size stays: 72 has nothing larger to go to and 1 nothing smaller. A size
  // between two entries goes to its neighbour in the direction of the button, so 13 becomes 14 or
  // 12.
  const struct {
    const char* Typed;
    const char* Button;
    int Expected;
  } Cases[] = {{"72", "btnFontSizeIn", 72},  {"1", "btnFontSizeOut", 1},  {"13", "btnFontSizeIn", 14},
               {"13", "btnFontSizeOut", 12}, {"10", "btnFontSizeIn", 11}, {"36", "btnFontSizeOut", 28}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Typed) + " " + Case.Button);
    const int Before = Steps();
    TypeFontSize(Case.Typed);
    EXPECT_EQ(Text->FontSize(), QString(Case.Typed).toInt());
    // Typing a size takes several keystrokes but may leave one step at most.
    EXPECT_LE(Steps(), Before + 1);
    Click(Case.Button);
    EXPECT_EQ(Text->FontSize(), Case.Expected);
  }
}

// A larger font grows a text's box downwards so that no letter is cut off; a
// smaller one leaves the box as it is, and Undo takes both back.
TEST_F(EditCommands, ALargerFontSizeGrowsTheTextsBox)
{
  TKXCustomLabel* Text = AddText();
  Text->SetCaption(QStringLiteral("Quorvel gjpqy"));
  Select({Text});
  const long double Width = Text->ObjectWidthMM();
  for (const int Size : {18, 36}) {
    SCOPED_TRACE(Size);
    TypeFontSize(QString::number(Size));
    ASSERT_EQ(Text->FontSize(), Size);
    // A line is at least as high as the letters' em, and wraps at the box's width.
    const long double Em = Size * 25.4L / 72;
    const auto Lines = static_cast<long double>(Text->DisplayLines().size());
    // At 18 points the em is 6.35 mm and at 36 points 12.7 mm, so a text that wraps to two lines
    // at 36 needs at least 25.4 mm, far more than the 8 mm it started with.
    EXPECT_GE(double(Text->ObjectHeightMM()), double(Lines * Em));
    EXPECT_EQ(double(Text->ObjectWidthMM()), double(Width));
  }
  const long double Grown = Text->ObjectHeightMM();
  TypeFontSize(QStringLiteral("9"));
  EXPECT_EQ(double(Text->ObjectHeightMM()), double(Grown));
  // Three sizes were typed, 18, 36 and 9, each a step. The first undo returns to 36 and the second
  // to 18, where the box is lower again; the third restores the original 8 mm.
  Click("btnUndo");
  Click("btnUndo");
  EXPECT_EQ(Text->FontSize(), 18);
  EXPECT_LT(double(Text->ObjectHeightMM()), double(Grown));
  Click("btnUndo");
  EXPECT_EQ(double(Text->ObjectHeightMM()), 8.0);
}

TEST_F(EditCommands, FontCommandsChangeTheFirstTextAndCopyToTheOthers)
{
  TKXCustomLabel* First = AddText();
  TKXCustomLabel* Second = AddText();
  TKXGraphic* Line = Page()->AdoptObject(std::make_unique<TKXLine>(Page()->Page()));
  // The line has no font. It is selected along with the texts to show that the command passes over
  // it and keeps no undo entry for it.
  Select({First, Second, Line});
  Click("btnBold");
  EXPECT_TRUE(First->Font().bold());
  EXPECT_TRUE(Second->Font().bold());
  ASSERT_EQ(Steps(), 1);
  // The step over two texts and a line keeps the two texts.
  EXPECT_EQ(Page()->Page().Undo().UndoSteps().Step(0).UndoInfoList.size(), 2u);
  Click("btnUndo");
  EXPECT_FALSE(First->Font().bold());
  EXPECT_FALSE(Second->Font().bold());

  auto* FontBox = Editor<QComboBox>("cbFont");
  FontBox->lineEdit()->selectAll();
  QTest::keyClicks(FontBox->lineEdit(), "Liberation Serif");
  QTest::keyClick(FontBox->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(First->FontName(), "Liberation Serif");
  EXPECT_EQ(Second->FontName(), "Liberation Serif");
  // The step for bold was undone before, so the whole typed font name counts as a single step.
  EXPECT_EQ(Steps(), 1);
  Click("btnUndo");
  EXPECT_NE(Second->FontName(), "Liberation Serif");

  Click("btnHArRight");
  EXPECT_EQ(Second->Alignment(), taRightJustify);
  Click("btnVArBottom");
  EXPECT_EQ(Second->Layout(), tlBottom);
  Click("btnUndo");
  Click("btnUndo");
  EXPECT_EQ(Second->Alignment(), taLeftJustify);
  EXPECT_EQ(Second->Layout(), tlTop);
}

// The same two objects are selected in both orders. With the text first, italic reaches the text
// and not the barcode; with the barcode first, bold changes the barcode and is not copied to the
// text.
TEST_F(EditCommands, ABarcodeTakesOnlyTheFontGroupsOfABarcode)
{
  TKXCustomLabel* Text = AddText();
  auto* Code = static_cast<TKXBarcode*>(Page()->AdoptObject(std::make_unique<TKXBarcode>(Page()->Page())));
  Select({Text, Code});
  Click("btnItalic");
  EXPECT_TRUE(Text->Font().italic());
  EXPECT_FALSE(Code->bcFont().italic());
  Select({Code, Text});
  Click("btnBold");
  EXPECT_TRUE(Code->bcFont().bold());
  EXPECT_FALSE(Text->Font().bold());
}

TEST_F(EditCommands, RowSpacingGoesNoLowerThanZero)
{
  TKXCustomLabel* Text = AddText();
  // The spacing starts closer to zero than one reduction takes away, so the first click has to
  // stop at 0 instead of going negative.
  Text->SetRowDist(0.3L);
  Select({Text});
  Click("btnLineGapReduce");
  EXPECT_EQ(Text->RowDist(), 0);
  Click("btnLineGapReduce");
  EXPECT_EQ(Text->RowDist(), 0);
  // Despite its name this command widens the spacing, here from 0 to 0.5.
  Click("btnFontLineGapReduce");
  EXPECT_EQ(Text->RowDist(), 0.5L);
}

TEST_F(EditCommands, HighlightColourLeavesAGroupFirstSelectionAlone)
{
  TKXGraphic* Left = DrawRect(60);
  TKXGraphic* Right = DrawRect(160);
  // The picker is the highlight command's drop-down.
  auto* Gallery = Window->Action("btnBGColor")->menu()->findChild<TKXColorGallery*>("btnBGColorGallery");
  ASSERT_NE(Gallery, nullptr);
  const TColor Chosen = Gallery->Colors()[4];
  const int Before = Steps();

  Page()->UnselectAll();
  // The signal is emitted directly, in place of a click in the drop-down. With nothing selected it
  // must not leave an empty step.
  emit Gallery->ColorClicked(Chosen);
  EXPECT_EQ(Steps(), Before);

  Select({Left, Right});
  // The two rectangles now count as one group, which is then the first selected object. Binding
  // records no step either, since the count below still equals the one taken before it.
  Page()->BindGroup();
  emit Gallery->ColorClicked(Chosen);
  EXPECT_EQ(Steps(), Before);
  EXPECT_NE(Left->Brush().Color, Chosen);

  Page()->ReleaseGroup();
  Select({Left, Right});
  emit Gallery->ColorClicked(Chosen);
  EXPECT_EQ(Left->Brush().Color, Chosen);
  EXPECT_EQ(Right->Brush().Color, Chosen);
  // The colour was set on both rectangles in one step, so a single undo restores both.
  Click("btnUndo");
  EXPECT_NE(Left->Brush().Color, Chosen);
  EXPECT_NE(Right->Brush().Color, Chosen);
}

// The steps after drawing are fill colour, line colour, fill off and fill on again; the four undos
// at the end walk back through them in reverse.
TEST_F(EditCommands, FillAndLineColourAreUndoneAndTransparencyTurnsTheFillOff)
{
  TKXGraphic* Rect = DrawRect(60);
  Select({Rect});
  const TBrush Start = Rect->Brush();
  Editor<TKXColorBox>("eiFigureFillColor")->ChooseColor(clBlue);
  EXPECT_EQ(Rect->Brush(), (TBrush{clBlue, bsSolid}));
  ASSERT_GT(Steps(), 0);
  EXPECT_EQ(Page()->Page().Undo().UndoSteps().Step(Steps() - 1).UndoInfoList.front().Tag, 60);
  Editor<TKXColorBox>("eiFigureDrawColor")->ChooseColor(clRed);
  EXPECT_EQ(Rect->Pen().Color, clRed);

  Click("cbFigureTransfer");
  EXPECT_EQ(Rect->Brush().Style, bsClear);
  Click("cbFigureTransfer");
  // Turning the fill off changes only its style. The blue is kept, so the second click brings the
  // same fill back.
  EXPECT_EQ(Rect->Brush(), (TBrush{clBlue, bsSolid}));

  // Each transparency click is a step of its own.
  Click("btnUndo");
  EXPECT_EQ(Rect->Brush().Style, bsClear);
  Click("btnUndo");
  EXPECT_EQ(Rect->Brush(), (TBrush{clBlue, bsSolid}));
  Click("btnUndo");
  EXPECT_NE(Rect->Pen().Color, clRed);
  Click("btnUndo");
  EXPECT_EQ(Rect->Brush().Color, Start.Color);
}

} // namespace
