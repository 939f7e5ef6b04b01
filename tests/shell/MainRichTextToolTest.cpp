#include "MainWindowPage.h"
#include "support/ModalDialogs.h"

#include "document/KXDRichLabel.h"
#include "editors/UCharacterEdit.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

class RichTextTool : public TMainWindowPage {};

using ot = TObjectType;

// Types Text key by key, Korean included, as a keyboard that produces it would.
void TypeText(QWidget* Target, const QString& Text)
{
  for (const QChar Char : Text)
    QTest::sendKeyEvent(QTest::Click, Target, Qt::Key_unknown, QString(Char), Qt::NoModifier);
}

// Types Text into the editor the next tool press opens, then presses OK or closes it.
void AnswerCharacterEdit(const QString& Text, bool Ok)
{
  WhenDialogShows([Text, Ok](QDialog& Dialog) {
    auto* Editor = qobject_cast<TfrmCharacterEdit*>(&Dialog);
    ASSERT_NE(Editor, nullptr);
    TypeText(Editor->RichEdit, Text);
    if (Ok)
      QTest::mouseClick(Editor->btnDesignerDEL, Qt::LeftButton);
    else
      Editor->close();
  });
}

} // namespace

// Both tools open the character editor on a new object; what was typed
// becomes an object sized to its text.
TEST_F(RichTextTool, TheToolPlacesTheTypedTextSizedToIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  for (const char* Tool : {"lbtnRichLabel", "btnRichLabelCmd"}) {
    SCOPED_TRACE(Tool);
    ASSERT_TRUE(Enabled(Tool));
    const int Before = Designer->ObjectCount();
    AnswerCharacterEdit(QStringLiteral("Rich 한글"), true);
    Press(Tool);
    ASSERT_EQ(Designer->ObjectCount(), Before + 1);
    const auto* Made = dynamic_cast<const TKXRichLabel*>(Designer->Objects().back().get());
    ASSERT_NE(Made, nullptr);
    EXPECT_TRUE(Made->Caption().startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(Made->Transparent());
    EXPECT_TRUE(Made->Visible());
    EXPECT_GT(Made->ObjectWidthMM(), 10);
    EXPECT_LT(Made->ObjectWidthMM(), 40);
    EXPECT_GT(Made->ObjectHeightMM(), 3);
    EXPECT_LT(Made->ObjectHeightMM(), 8);
    EXPECT_TRUE(Designer->Modified());
    EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
  }
}

// Closed without OK, or with OK on an empty editor, the new object goes away again.
TEST_F(RichTextTool, ANewObjectLeftEmptyIsRemoved)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  AnswerCharacterEdit(QStringLiteral("Not kept"), false);
  Press("lbtnRichLabel");
  EXPECT_EQ(Designer->ObjectCount(), 0);
  AnswerCharacterEdit(QString(), true);
  Press("btnRichLabelCmd");
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_TRUE(Designer->SelectedObjects().empty());
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
  EXPECT_TRUE(Window->findChild<QAbstractButton*>("btnNoSelectCmd")->isChecked());
}

// A double click reopens the editor on the object's text.
TEST_F(RichTextTool, DoubleClickEditsThePlacedText)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  AnswerCharacterEdit(QStringLiteral("First"), true);
  Press("lbtnRichLabel");
  ASSERT_EQ(Designer->ObjectCount(), 1);
  auto* Made = dynamic_cast<TKXRichLabel*>(Designer->Objects().back().get());
  ASSERT_NE(Made, nullptr);
  QString Shown;
  WhenDialogShows([&Shown](QDialog& Dialog) {
    auto& Editor = dynamic_cast<TfrmCharacterEdit&>(Dialog);
    Shown = Editor.RichEdit->toPlainText();
    Editor.RichEdit->selectAll();
    QTest::mouseClick(Editor.btnBold, Qt::LeftButton);
    QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
  });
  const QPoint At(Made->Left() + Made->Width() / 2, Made->Top() + Made->Height() / 2);
  QTest::mouseDClick(Designer->viewport(), Qt::LeftButton, {}, At);
  QTest::mouseRelease(Designer->viewport(), Qt::LeftButton, {}, At);
  EXPECT_EQ(Shown, QStringLiteral("First"));
  EXPECT_TRUE(Made->Caption().contains(QStringLiteral("\\b")));
}
