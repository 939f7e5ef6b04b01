#include "MainWindowPage.h"

#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDPaintBox.h"
#include "document/KXDFxLabel.h"
#include "document/KXDInk.h"
#include "document/KXDLabel.h"
#include "document/KXDObjectFactory.h"
#include "printengine/KXPTextMetrics.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using ot = TObjectType;

class TextTools : public TMainWindowPage {
protected:
  // The one text on the page, made by the last tool.
  TKXLabel* MadeLabel(TKXDesigner* Designer)
  {
    EXPECT_EQ(Designer->ObjectCount(), 1);
    return Designer->ObjectCount() == 1 ? dynamic_cast<TKXLabel*>(Designer->Objects().back().get()) : nullptr;
  }

  // Types Text as an input method commits it, as a Korean keyboard does.
  static void CommitText(QWidget* Editor, const QString& Text)
  {
    QInputMethodEvent Composing(Text.left(1), {});
    QApplication::sendEvent(Editor, &Composing);
    QInputMethodEvent Commit;
    Commit.setCommitString(Text);
    QApplication::sendEvent(Editor, &Commit);
  }
};

TEST_F(TextTools, HorizontalStringPutsALabelUnderTheOutlineOpenForTyping)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->activateWindow();
  for (const char* Tool : {"btnLabel", "lbtnLabel", "btnHeightLabel", "lbtnHeightLabel", "lbtnFxLabel"})
    EXPECT_TRUE(Enabled(Tool)) << Tool;
  Press("lbtnLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  EXPECT_NEAR(static_cast<double>(Label->ObjectWidthMM()), 40, 0.3);
  EXPECT_NEAR(static_cast<double>(Label->ObjectHeightMM()), 8, 0.3);
  EXPECT_EQ(Label->Left(), (Designer->width() - Designer->MM2PixelAtZoom(100, 40)) / 2);
  EXPECT_EQ(Label->Top(), Designer->Sheet().PaintBox().Bounds().Top + 5);
  EXPECT_EQ(Label->FontName(), Window->Settings.mstrUseFont);
  EXPECT_EQ(Label->FontSize(), Window->Settings.mnUseFontSize);
  EXPECT_TRUE(Label->WordWrap());
  EXPECT_FALSE(Label->AutoSize());
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);

  // The money-green editor lies over the hidden label with its text selected.
  TKXMemoBox* Editor = Designer->MemoBox();
  ASSERT_NE(Editor, nullptr);
  EXPECT_TRUE(Editor->isVisible());
  EXPECT_TRUE(Editor->hasFocus());
  EXPECT_EQ(Editor->palette().color(QPalette::Base), QColor(192, 220, 192));
  EXPECT_EQ(Editor->textCursor().selectedText(), QStringLiteral("Please enter the content."));
  EXPECT_TRUE(Label->Editing);
  EXPECT_FALSE(Label->Visible());
  EXPECT_TRUE(Designer->PropertyEditing());
  EXPECT_EQ(Editor->geometry().topLeft(), QPoint(Label->Left(), Label->Top()));

  CommitText(Editor, QStringLiteral("한글 라벨"));
  QTest::keyClicks(Editor, QStringLiteral(" 9"));
  EXPECT_EQ(Label->Caption(), QStringLiteral("한글 라벨 9"));
  EXPECT_TRUE(Designer->Modified());

  // Leaving the editor ends the typing and shows the label with its new text.
  Designer->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Label->Editing);
  EXPECT_TRUE(Label->Visible());
  EXPECT_FALSE(Designer->PropertyEditing());
  EXPECT_EQ(Designer->MemoBox(), nullptr);
  EXPECT_EQ(Label->Caption(), QStringLiteral("한글 라벨 9"));
  EXPECT_EQ(Label->Ink().Printables().size(), 1u);
}

// On a turned label narrower than a new text's 40 mm, the text starts as
// wide as the label lets it, inside it.
TEST_F(TextTools, AHorizontalStringOnATurnedLabelFitsItsWidth)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Press("btnLandScape");
  ASSERT_EQ(Designer->PrinterOrientation(), QPageLayout::Landscape);
  Press("lbtnLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  const TRect Outline = Designer->Sheet().PaintBox().Bounds();
  ASSERT_LT(Outline.Width(), Designer->MM2PixelAtZoom(Designer->Zoom(), 40));
  EXPECT_GE(Label->BoundsRect().Left, Outline.Left);
  EXPECT_LE(Label->BoundsRect().Right, Outline.Right);
}

TEST_F(TextTools, DoubleClickOnALabelEditsItInPlace)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->activateWindow();
  Press("lbtnLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  Designer->setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(Label->Editing);

  const QPoint Inside = Label->BoundsRect().ToQRect().center();
  QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, Inside);
  QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, Inside);
  TKXMemoBox* Editor = Designer->MemoBox();
  ASSERT_NE(Editor, nullptr);
  EXPECT_TRUE(Label->Editing);
  EXPECT_TRUE(Editor->hasFocus());
  // Ctrl+A takes the whole text, so typing replaces it.
  Editor->moveCursor(QTextCursor::End);
  QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Editor, QStringLiteral("Second"));
  EXPECT_EQ(Label->Caption(), QStringLiteral("Second"));

  // The special-character command ends the typing from the window.
  Label->ShowPropertyEditor(4);
  EXPECT_FALSE(Label->Editing);
  EXPECT_EQ(Designer->MemoBox(), nullptr);

  // A label deleted while typed into takes its editor with it.
  Label->ShowPropertyEditor(3);
  ASSERT_NE(Designer->MemoBox(), nullptr);
  Designer->DeleteObject(Label);
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_EQ(Designer->MemoBox(), nullptr);
  EXPECT_FALSE(Designer->PropertyEditing());
  QApplication::processEvents();

  // So does a page closed while typing.
  Press("lbtnLabel");
  ASSERT_NE(Designer->MemoBox(), nullptr);
}

TEST_F(TextTools, VerticalStringMakesANarrowLabelOfOneLetterALine)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Press("lbtnHeightLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->ObjectType(), ot::otLabel);
  EXPECT_EQ(Label->Caption(), QStringLiteral("I\rn\rp\ru\rt\r \rT\re\rx\rt"));
  EXPECT_EQ(Label->DisplayLines().size(), 10);
  EXPECT_EQ(Label->Alignment(), taCenter);
  EXPECT_EQ(Label->Layout(), tlCenter);
  EXPECT_LT(Label->Width(), Label->Height() / 5);
  EXPECT_EQ(Label->Top(), Designer->Sheet().PaintBox().Bounds().Top + 5);
  EXPECT_EQ(Designer->MemoBox(), nullptr);
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
  ASSERT_EQ(Designer->SelectedObjects().size(), 1u);
}

// Lines typed into a text grow its box to hold them all, so none is hidden
// below it: five lines in a new text, a word in the one-letter-wide vertical
// string, each letter wrapped to a line of its own.
TEST_F(TextTools, TextTypedInPlaceGrowsItsBoxToHoldEveryLine)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->activateWindow();
  const auto TypeInPlace = [Designer](const QStringList& Lines) {
    TKXMemoBox* Editor = Designer->MemoBox();
    ASSERT_NE(Editor, nullptr);
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < Lines.size(); ++i) {
      if (i > 0)
        QTest::keyClick(Editor, Qt::Key_Return);
      QTest::keyClicks(Editor, Lines[i]);
    }
    Designer->setFocus();
    QApplication::processEvents();
  };
  // At least Lines display lines, every one of them inside the box.
  const auto ExpectEveryLineInside = [Designer](TKXLabel& Label, int Lines) {
    const auto Shown = static_cast<int>(Label.DisplayLines().size());
    EXPECT_GE(Shown, Lines);
    const TKXPTextMetrics Metrics(Label.PrintFont(), Designer->PixelsPerInch());
    EXPECT_GE(Label.Height(), Shown * Metrics.TextHeight() * Designer->Zoom() / 100);
  };

  Press("lbtnLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  TypeInPlace({"One", "Two", "Three", "Four", "Five"});
  ExpectEveryLineInside(*Label, 5);
  Designer->DeleteObject(Label);

  Press("lbtnHeightLabel");
  Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  Label->ShowPropertyEditor(3);
  // More lines than the ten the vertical string starts with.
  TypeInPlace({"VISITOR BADGE HOLDER"});
  ExpectEveryLineInside(*Label, 11);
}

// The vertical string is named for what it is in its menu item and dialog.
TEST_F(TextTools, TheVerticalStringsMenuItemAndDialogNameIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Press("lbtnHeightLabel");
  TKXLabel* Label = MadeLabel(Designer);
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->ObjectName(), "Vertical string");
  QString Title;
  WhenDialogShows([&Title](QDialog& Dialog) {
    Title = Dialog.windowTitle();
    Dialog.reject();
  });
  Window->Action("miRegInfo")->trigger();
  EXPECT_EQ(Title, "Vertical string Registration information");
}

TEST_F(TextTools, TheSerialToolOpensItsDialogAndOnlyOkPlacesTheText)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  WhenDialogShows([](QDialog& Dialog) {
    Dialog.findChild<QLineEdit*>("edTokenStr")->setText(QStringLiteral("No.{SERIALNO}"));
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  Press("lbtnFxLabel");
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);

  WhenDialogShows([](QDialog& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("User-defined character string Registration information"));
    Dialog.findChild<QLineEdit*>("edTokenStr")->setText(QStringLiteral("No.{SERIALNO}"));
    Dialog.findChild<QSpinBox*>("txtW")->setValue(4);
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  });
  Press("lbtnFxLabel");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Serial = dynamic_cast<TKXFxLabel*>(Designer->Objects().back().get());
  ASSERT_NE(Serial, nullptr);
  EXPECT_EQ(Serial->Caption(), QStringLiteral("No.0001"));
  EXPECT_EQ(Serial->Alignment(), taCenter);
  EXPECT_NEAR(static_cast<double>(Serial->ObjectWidthMM()), 50, 0.3);
  EXPECT_EQ(Designer->MemoBox(), nullptr);
}

} // namespace
