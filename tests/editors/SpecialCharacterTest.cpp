/*
 * Tests the special character window by driving its real widgets: what its grids hold, and where a
 * chosen character goes. The first test builds the window alone and reads it without showing it.
 * The others go through a fixture that puts one label on a designer page, registers the steps to
 * run in the window, and then opens it on that label. What a test needs from the window is copied
 * out while the steps run. The label, the modified flag and the clipboard are checked once it has
 * closed.
 */
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "editors/UJSpecialCharacter.h"
#include "support/ModalDialogs.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Cell(const QTableWidget* Grid, int Row, int Column)
{
  // A table widget has no item for a cell that was never filled, so a null item reads as empty
  // text.
  const QTableWidgetItem* Item = Grid->item(Row, Column);
  return Item != nullptr ? Item->text() : QString();
}

// The characters of a grid, row by row, up to its first empty cell.
QString GridText(const QTableWidget* Grid)
{
  // Empty cells add nothing to the text, so its size is the number of filled cells as long as each
  // holds one UTF-16 unit.
  QString Text;
  for (int Row = 0; Row < Grid->rowCount(); ++Row)
    for (int Column = 0; Column < Grid->columnCount(); ++Column)
      Text += Cell(Grid, Row, Column);
  return Text;
}

// Double-clicks a grid's cell as the user does: the click selects it first.
void DoubleClickCell(QTableWidget* Grid, int Row, int Column)
{
  // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and not
  // to the grid itself.
  const QPoint At = Grid->visualRect(Grid->model()->index(Row, Column)).center();
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, At);
  QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, At);
}

TEST(SpecialCharacterWindow, ShowsItsSixGridsInEnglish)
{
  TfrmJSpecialCharacter Window(nullptr);
  EXPECT_EQ(Window.windowTitle(), QStringLiteral("Special characters"));
  EXPECT_EQ(Window.findChild<QGroupBox*>("cxGroupBox1")->title(), QStringLiteral("Apply"));
  EXPECT_EQ(Window.radObj->text(), QStringLiteral("Apply to current selected object"));
  EXPECT_TRUE(Window.radObj->isChecked());
  EXPECT_EQ(Window.btnInput->text(), QStringLiteral("Input"));
  EXPECT_EQ(Window.pSample->text(), QStringLiteral("☆"));
  EXPECT_TRUE(Window.SelChar->text().isEmpty());
  auto* Tabs = Window.findChild<QTabWidget*>();
  ASSERT_EQ(Tabs->count(), 6);
  EXPECT_EQ(Tabs->tabText(4), QStringLiteral("Japanese/Russian"));
  EXPECT_EQ(Tabs->tabText(5), QStringLiteral("Korean/Chinese/Japanese compatible Chinese characters"));

  // Count fixes where the last row ends. SgFontHira has 234 characters in 21 columns: 11 full rows
  // make 231, and three are left for row index 11. SgFontChina1 runs from U+F900 to U+FA0B, which
  // is 268 code points when none is skipped.
  const struct {
    QTableWidget* Grid;
    int Columns;
    int Rows;
    int Count;
    QString First;
    QString Last;
  } Grids[] = {
      {Window.SgFontDo, 22, 8, 122, "☆", "╊"},     {Window.SgFontKi, 22, 8, 148, "㈜", "ω"},
      {Window.SgFontSu, 22, 8, 171, "π", "ł"},     {Window.SgFontWon, 22, 8, 138, "①", "⒵"},
      {Window.SgFontHira, 21, 12, 234, "ぁ", "я"}, {Window.SgFontChina1, 21, 13, 268, QChar(0xF900), QChar(0xFA0B)},
  };
  for (const auto& Case : Grids) {
    SCOPED_TRACE(Case.Grid->objectName().toStdString());
    EXPECT_EQ(Case.Grid->columnCount(), Case.Columns);
    EXPECT_EQ(Case.Grid->rowCount(), Case.Rows);
    const QString Text = GridText(Case.Grid);
    EXPECT_EQ(Text.size(), Case.Count);
    EXPECT_EQ(Text.left(1), Case.First);
    EXPECT_EQ(Text.right(1), Case.Last);
  }
  // The Cyrillic small e, yu and ya end the Japanese/Russian set alone on its twelfth row.
  EXPECT_EQ(Cell(Window.SgFontHira, 11, 0) + Cell(Window.SgFontHira, 11, 1) + Cell(Window.SgFontHira, 11, 2),
            QStringLiteral("эюя"));
  EXPECT_TRUE(Cell(Window.SgFontHira, 11, 3).isEmpty());
  EXPECT_EQ(Cell(Window.SgFontHira, 10, 20), QStringLiteral("ь"));
  // Compatibility ideographs stay themselves rather than their unified twins.
  EXPECT_EQ(Cell(Window.SgFontChina1, 0, 0), QString(QChar(0xF900)));
}

class SpecialCharacters : public testing::Test {
protected:
  SpecialCharacters()
  {
    // The designer receives the label through a unique_ptr, so the fixture keeps a plain pointer
    // to what AdoptObject returns.
    Label = static_cast<TKXLabel*>(Designer.AdoptObject(std::make_unique<TKXLabel>(Designer.Page())));
    Label->SetCaption(QStringLiteral("Tel"));
    // Adopting and captioning the label are set-up, so the flag is cleared and a later Modified()
    // speaks for the window's work alone.
    Designer.SetModified(false);
  }

  // Opens the window on the label; Act works in it while it shows.
  void Open(const std::function<void(TfrmJSpecialCharacter&)>& Act)
  {
    // The steps are registered before the window opens. The cast is to a reference, so a dialog of
    // another type throws instead of passing unnoticed.
    WhenDialogShows([Act](QDialog& Dialog) { Act(dynamic_cast<TfrmJSpecialCharacter&>(Dialog)); });
    TfrmJSpecialCharacter Window(nullptr);
    Window.ShowSpeicalFontInput(&Designer, Label);
  }

  TKXDesigner Designer;
  TKXLabel* Label = nullptr;
};

TEST_F(SpecialCharacters, DoubleClickEnterAndInputAddToTheTextAndTheBox)
{
  // Window is local to Open, so the box's text is copied out before it is gone.
  QString Box;
  Open([&Box](TfrmJSpecialCharacter& Window) {
    DoubleClickCell(Window.SgFontKi, 0, 11);
    Window.SgFontDo->setCurrentCell(0, 9);
    QTest::keyClick(Window.SgFontDo, Qt::Key_Return);
    // Row 11, column 2 is the last filled cell of this grid, index 11 * 21 + 2 = 233. Making it
    // current is enough to change the sample; btnInput then adds it.
    Window.SgFontHira->setCurrentCell(11, 2);
    EXPECT_EQ(Window.pSample->text(), QStringLiteral("я"));
    QTest::mouseClick(Window.btnInput, Qt::LeftButton);
    Box = Window.SelChar->text();
    EXPECT_TRUE(Window.isVisible()) << "Enter took no button";
    QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  });
  EXPECT_EQ(Box, QStringLiteral("℡☏я"));
  EXPECT_EQ(Label->Caption(), QStringLiteral("Tel℡☏я"));
  EXPECT_TRUE(Designer.Modified());
}

TEST_F(SpecialCharacters, SavedToTheClipboardTheTextStaysAndCloseCopiesTheBox)
{
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QString OnClipboardWhileOpen;
  Open([&OnClipboardWhileOpen](TfrmJSpecialCharacter& Window) {
    Window.radClipboard->click();
    DoubleClickCell(Window.SgFontWon, 0, 0);
    DoubleClickCell(Window.SgFontWon, 0, 1);
    // Read after two characters are chosen but before closing, this shows that the clipboard is
    // written on close and not per character.
    OnClipboardWhileOpen = QGuiApplication::clipboard()->text();
    QTest::mouseClick(Window.btnClose, Qt::LeftButton);
  });
  EXPECT_EQ(OnClipboardWhileOpen, QStringLiteral("before"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("①②"));
  EXPECT_EQ(Label->Caption(), QStringLiteral("Tel"));
  EXPECT_FALSE(Designer.Modified());
}

TEST_F(SpecialCharacters, EscapeClosesWithoutCopyingAndAVerticalStringTakesCharactersAlike)
{
  Label->SetCaption(QStringLiteral("A\rB"));
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  Open([](TfrmJSpecialCharacter& Window) {
    // The first character goes to the label, the default target. The second is chosen after the
    // switch to the clipboard, so it must not reach the caption, and Escape drops it.
    DoubleClickCell(Window.SgFontDo, 0, 1);
    Window.radClipboard->click();
    DoubleClickCell(Window.SgFontDo, 0, 0);
    QTest::keyClick(&Window, Qt::Key_Escape);
  });
  // The carriage return inside the caption stays, and the new character follows the last one, B.
  EXPECT_EQ(Label->Caption(), QStringLiteral("A\rB★"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
