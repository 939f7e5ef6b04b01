/*
 * Drives the rich text editor window with real clicks and keys, both on its own and opened from a
 * label on a page. The window runs modally, so a test first registers with WhenDialogShows what to
 * do in it and then makes the call that opens it. In the label tests Edit does both, and the
 * outcome is read from the label afterwards. Stored RTF is not compared as text after an edit but
 * parsed again by ReadBack, which leaves the writer free in its wording. Settings live in a
 * temporary folder, so a user's own font choice cannot change the results.
 */
#include "designer/page/KXDPageModel.h"
#include "document/KXDRichLabel.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXColorGallery.h"
#include "editors/KXTextDialogs.h"
#include "editors/UCharacterEdit.h"
#include "editors/UFillColor.h"
#include "platform/Registry.h"
#include "platform/rtf/RtfReader.h"
#include "support/ModalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// RTF gives sizes in half points, so \fs24 is the 12 points that the style test expects to find
// unchanged.
const QString PlainRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Plain words\\par}");

// The first character's format and its paragraph's alignment in Rtf.
struct TReadBack {
  QTextCharFormat Format;
  Qt::Alignment Alignment;
  QString Text;
};

TReadBack ReadBack(const QString& Rtf)
{
  QTextDocument Document;
  ReadRtf(QStringView(Rtf), Document);
  QTextCursor Cursor(&Document);
  // A cursor's charFormat describes the character before it, so the cursor has to step over the
  // first character. In an empty document it cannot move, and the format is the default one.
  Cursor.movePosition(QTextCursor::NextCharacter);
  return {Cursor.charFormat(), Cursor.blockFormat().alignment(), Document.toPlainText()};
}

// Types Text key by key, Korean included, as a keyboard that produces it would.
void TypeText(QWidget* Target, const QString& Text)
{
  // The character travels as the event's text because Korean letters have no key code of their
  // own. The loop goes by UTF-16 units, so a character outside the basic plane would arrive as two
  // events.
  for (const QChar Char : Text)
    QTest::sendKeyEvent(QTest::Click, Target, Qt::Key_unknown, QString(Char), Qt::NoModifier);
}

void SelectAll(TfrmCharacterEdit& Editor)
{
  Editor.RichEdit->selectAll();
}

// Answers the colour dialog the next click opens.
void ChooseTextColor(TfrmCharacterEdit& Editor, const QColor& Color)
{
  // The answer has to be registered before the click, since the click does not return until the
  // colour dialog has closed. ASSERT_NE leaves just this lambda, not the calling test.
  WhenDialogShows([Color](QDialog& Dialog) {
    auto* Colors = qobject_cast<QColorDialog*>(&Dialog);
    ASSERT_NE(Colors, nullptr);
    Colors->setCurrentColor(Color);
    Colors->accept();
  });
  QTest::mouseClick(Editor.btnFontColor, Qt::LeftButton);
}

// The editor reads the user's font from settings kept in a folder of the test's own.
class CharacterEditWindow : public testing::Test {
protected:
  // GoogleTest calls SetUp after the fixture's constructor, so whatever should read these settings
  // must be created in the test body, as the editor windows are.
  void SetUp() override { SetRegistryFolder(Settings.path()); }
  void TearDown() override { SetRegistryFolder(QString()); }

  QTemporaryDir Settings;
};

class CharacterEdit : public CharacterEditWindow {
protected:
  // Members are constructed in the order of their declaration, so Window must stay above Dialogs
  // and Page above Label, which are handed them here.
  CharacterEdit() : Dialogs(&Window), Label(Page)
  {
    Page.SetTextDialogs(&Dialogs);
    Label.SetCaption(PlainRtf);
    // Clears the mark after the caption is set, so that a modified page later on can be put down
    // to the editor and not to this preparation.
    Page.SetModified(false);
  }

  // Opens the object's editor and lets Act work in it.
  void Edit(const std::function<void(TfrmCharacterEdit&)>& Act)
  {
    // ShowPropertyEditor returns once the editor has closed, so the handler is registered first.
    // Act has to end by closing the window, either with btnDesignerDEL or with close(), and after
    // Edit the label can be checked at once.
    WhenDialogShows([Act](QDialog& Dialog) {
      auto* Editor = qobject_cast<TfrmCharacterEdit*>(&Dialog);
      ASSERT_NE(Editor, nullptr);
      Act(*Editor);
    });
    Label.ShowPropertyEditor(2);
  }

  TKXPageModel Page;
  QWidget Window;
  TKXEditorTextDialogs Dialogs;
  TKXRichLabel Label;
};

} // namespace

TEST_F(CharacterEditWindow, ShowsItsToolbarInTheUsersLanguage)
{
  TfrmCharacterEdit Editor;
  EXPECT_EQ(Editor.windowTitle(), QStringLiteral("Extended string Registration information"));
  const std::pair<QToolButton*, const char*> Captions[] = {
      {Editor.btnBold, "Bold"},
      {Editor.btnItalic, "Italic"},
      {Editor.btnUnderLine, "Under Line"},
      {Editor.btnStrikeOut, "Strikethrough"},
      {Editor.btnFontColor, "Font Color"},
      {Editor.btnFillColor, "BackGround Color"},
      {Editor.btnLeft, "Left alignment"},
      {Editor.btnCenter, "Center alignment"},
      {Editor.btnRight, "Right alignment"},
      {Editor.btnBothSides, "Justify"},
  };
  for (const auto& [Button, Caption] : Captions) {
    EXPECT_EQ(Button->text(), QLatin1String(Caption));
    EXPECT_EQ(Button->toolTip(), QLatin1String(Caption));
  }
  // Despite its name, btnDesignerDEL is the button that confirms: the tests below click it to pass
  // the edited text on.
  EXPECT_EQ(Editor.btnDesignerDEL->text(), QStringLiteral("Confirm"));
  EXPECT_EQ(Editor.CBFontSize->count(), 20);
  EXPECT_EQ(Editor.CBFontSize->itemText(0), QStringLiteral("4"));
  EXPECT_EQ(Editor.CBFontSize->itemText(19), QStringLiteral("72"));
  EXPECT_EQ(Editor.CBFontSize->currentText(), QStringLiteral("10"));
  // RtfFillChk is true while the text has no fill colour; it is false for an opaque label and
  // after a colour has been picked.
  EXPECT_TRUE(Editor.RtfFillChk);
}

// Texts open in the font the user chose in the settings, Arial without one;
// a new text always starts in Arial.
TEST_F(CharacterEditWindow, TextsOpenInTheUsersFont)
{
  // This editor must come before the key is written, because it shows the font used without a
  // setting.
  EXPECT_EQ(TfrmCharacterEdit().CBFontName->currentFont().family(), QFont(QStringLiteral("Arial")).family());
  TRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey(QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG"), true));
  Registry.WriteString(QStringLiteral("UseFont"), QStringLiteral("DejaVu Serif"));
  Registry.CloseKey();
  // The font setting is picked up on construction, so a second editor is needed to see the value
  // just written.
  TfrmCharacterEdit Editor;
  EXPECT_EQ(Editor.CBFontName->currentFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(Editor.RichEdit->currentFont().family(), QStringLiteral("DejaVu Serif"));
  TKXCharacterEditFields Fields;
  // The setting still names the other font at this point, which shows that NewText takes
  // precedence over it.
  Fields.NewText = true;
  Editor.Load(Fields);
  EXPECT_EQ(Editor.RichEdit->currentFont().family(), QStringLiteral("Arial"));
}

// Bold, a text colour and centring made in the editor reach the object.
TEST_F(CharacterEdit, StyleColourAndAlignmentReachTheObject)
{
  Edit([](TfrmCharacterEdit& Editor) {
    EXPECT_EQ(Editor.RichEdit->toPlainText(), QStringLiteral("Plain words"));
    // With the whole text selected, the buttons change the existing words. Without a selection
    // they would set the format for the next typed character only.
    SelectAll(Editor);
    QTest::mouseClick(Editor.btnBold, Qt::LeftButton);
    ChooseTextColor(Editor, QColor(0x20, 0x80, 0x40));
    QTest::mouseClick(Editor.btnCenter, Qt::LeftButton);
    EXPECT_EQ(Editor.chkAlign, 2);
    QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
  });
  const TReadBack Read = ReadBack(Label.Caption());
  EXPECT_EQ(Read.Text, QStringLiteral("Plain words"));
  EXPECT_GE(Read.Format.fontWeight(), QFont::Bold);
  EXPECT_EQ(Read.Format.foreground().color(), QColor(0x20, 0x80, 0x40));
  EXPECT_EQ(Read.Format.fontPointSize(), 12);
  // The mask leaves the horizontal part of the alignment, so other flags in the value cannot upset
  // the comparison.
  EXPECT_EQ(Read.Alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(Label.Transparent());
  EXPECT_TRUE(Page.Modified());
}

TEST_F(CharacterEdit, ClosingWithoutOkLeavesTheObjectButMarksTheDesign)
{
  Label.SetTransparent(false);
  Label.SetColor(clYellow);
  // The two setters above may mark the page as well, so the mark is cleared again right before the
  // editor opens.
  Page.SetModified(false);
  Edit([](TfrmCharacterEdit& Editor) {
    EXPECT_FALSE(Editor.RtfFillChk);
    EXPECT_EQ(Editor.EditColor(), clYellow);
    SelectAll(Editor);
    QTest::mouseClick(Editor.btnBold, Qt::LeftButton);
    // Typing replaces the selected words, so both text and style differ from the label's when the
    // window closes unconfirmed.
    QTest::keyClicks(Editor.RichEdit, QStringLiteral("Replaced"));
    Editor.close();
  });
  EXPECT_EQ(Label.Caption(), PlainRtf);
  EXPECT_FALSE(Label.Transparent());
  EXPECT_EQ(Label.Color(), clYellow);
  // The label keeps its caption and fill, yet the page counts as modified: opening the editor and
  // leaving it unconfirmed is enough.
  EXPECT_TRUE(Page.Modified());
}

// Justify survives OK, the stored text and reopening; a fill colour makes
// the object opaque.
TEST_F(CharacterEdit, JustifyAndFillSurviveOkAndReopening)
{
  Edit([](TfrmCharacterEdit& Editor) {
    EXPECT_TRUE(Editor.btnLeft->isChecked());
    QTest::mouseClick(Editor.btnBothSides, Qt::LeftButton);
    EXPECT_FALSE(Editor.btnLeft->isChecked());
    // This handler is for the fill dialog, which opens on top of the editor when btnFillColor is
    // clicked. The cast to a reference throws if some other dialog turns up.
    WhenDialogShows([](QDialog& Dialog) {
      auto& Fill = dynamic_cast<TfrmFillColor&>(Dialog);
      EXPECT_TRUE(Fill.chkFillBox->isChecked());
      Fill.chkFillBox->setChecked(false);
      // Takes the third colour button in child order, so the expected 0xD2B48C depends on the
      // order in which the palette creates its buttons. No click on btnOk follows, unlike in the
      // second round.
      Fill.pnColorSelect->findChildren<QToolButton*>().at(2)->click();
    });
    QTest::mouseClick(Editor.btnFillColor, Qt::LeftButton);
    EXPECT_FALSE(Editor.RtfFillChk);
    QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
  });
  // Justified text is recorded twice, in the label's mbBothSide and in the paragraph format of its
  // RTF, and both have to agree.
  EXPECT_TRUE(Label.mbBothSide);
  EXPECT_FALSE(Label.Transparent());
  EXPECT_EQ(Label.Color(), 0xD2B48C);
  EXPECT_EQ(ReadBack(Label.Caption()).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignJustify);

  // The second round starts from what the first one stored in the label, so the checks on the
  // buttons and the colour test the way back into the editor.
  Edit([](TfrmCharacterEdit& Editor) {
    EXPECT_TRUE(Editor.btnBothSides->isChecked());
    EXPECT_FALSE(Editor.btnLeft->isChecked());
    EXPECT_EQ(Editor.EditColor(), 0xD2B48C);
    // A transparent choice paints the area in the window colour again.
    WhenDialogShows([](QDialog& Dialog) {
      dynamic_cast<TfrmFillColor&>(Dialog).chkFillBox->setChecked(true);
      dynamic_cast<TfrmFillColor&>(Dialog).btnOk->click();
    });
    QTest::mouseClick(Editor.btnFillColor, Qt::LeftButton);
    EXPECT_TRUE(Editor.RtfTransparent);
    EXPECT_EQ(Editor.EditColor(), clWindow);
    QTest::mouseClick(Editor.btnRight, Qt::LeftButton);
    // Choosing another alignment has to clear the flag, or the label would still be taken as
    // justified next to RTF that is right-aligned.
    EXPECT_FALSE(Editor.mbBothSide);
    QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
  });
  EXPECT_FALSE(Label.mbBothSide);
  EXPECT_TRUE(Label.Transparent());
  EXPECT_EQ(ReadBack(Label.Caption()).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Korean typed or committed by an input method keeps the font chosen in the box.
TEST_F(CharacterEditWindow, TypedKoreanKeepsTheChosenFont)
{
  TfrmCharacterEdit Editor;
  TKXCharacterEditFields Fields;
  Fields.NewText = true;
  Editor.Load(Fields);
  Editor.show();
  const QString Chosen = QStringLiteral("DejaVu Serif");
  // Nothing is selected, so the font and size chosen here apply to whatever is entered next and
  // have to be set before the typing.
  Editor.CBFontName->setCurrentFont(QFont(Chosen));
  Editor.CBFontSize->setCurrentText(QStringLiteral("18"));
  TypeText(Editor.RichEdit, QStringLiteral("가나"));
  // An input method delivers finished text as a commit string and not as key events, so this
  // covers a second way into the text box.
  QInputMethodEvent Commit;
  Commit.setCommitString(QStringLiteral("다"));
  QApplication::sendEvent(Editor.RichEdit, &Commit);
  EXPECT_EQ(Editor.RichEdit->toPlainText(), QStringLiteral("가나다"));
  QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
  EXPECT_TRUE(Editor.RtfIntName);
  EXPECT_EQ(Editor.rtfRealText, QStringLiteral("가나다"));
  QTextDocument Document;
  // RtfFileName holds the RTF text itself, not a path, which is why it can go straight to the
  // reader.
  ReadRtf(QStringView(Editor.RtfFileName), Document);
  // Text splits into runs wherever the format changes. Going through each run catches a single
  // letter that fell back to another font, and value(0) gives an empty name if a run has no
  // family.
  for (QTextBlock::iterator Run = Document.begin().begin(); !Run.atEnd(); ++Run) {
    EXPECT_EQ(Run.fragment().charFormat().fontFamilies().toStringList().value(0), Chosen);
    EXPECT_EQ(Run.fragment().charFormat().fontPointSize(), 18);
  }
}

// Stored RTF in the Korean code page shows its text, named or taken from the
// legacy code page; an empty editor gives an empty text.
TEST_F(CharacterEditWindow, CodePageTextsShowAndAnEmptyEditorGivesNoText)
{
  // In code page 949 the bytes B0 A1 are the syllable 가. The first text names that page through
  // \ansicpg949 and \fcharset129, the second names none and depends on the fallback.
  for (const char* Rtf : {"{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'b0\\'a1}",
                          "{\\rtf1\\ansi{\\fonttbl{\\f0 Gulim;}}\\f0 \\'b0\\'a1}"}) {
    TfrmCharacterEdit Editor;
    TKXCharacterEditFields Fields;
    Fields.Rtf = QString::fromLatin1(Rtf);
    Editor.Load(Fields);
    EXPECT_EQ(Editor.RichEdit->toPlainText(), QStringLiteral("가")) << Rtf;
  }
  TfrmCharacterEdit Empty;
  QTest::mouseClick(Empty.btnDesignerDEL, Qt::LeftButton);
  EXPECT_TRUE(Empty.RtfIntName);
  // Confirming an editor without text still sets RtfIntName, but the result is an empty string and
  // not RTF with an empty paragraph.
  EXPECT_TRUE(Empty.RtfFileName.isEmpty());
}

// An empty clipboard is ordinary (after login, or once the program copied
// from has quit): Ctrl+V in the object's editor then pastes nothing and the
// designer goes on, where it once ended inside Qt's paste. Text still pastes.
TEST_F(CharacterEdit, CtrlVPastesWhatTheClipboardHoldsAndNothingFromAnEmptyOne)
{
  const QString Words = QStringLiteral("Pasted 한글");
  // A null Text gives data with no format at all, while an empty string gives data that has a text
  // format but no characters. The clipboard takes ownership of the object, so it is not deleted
  // here.
  const auto Holding = [](const QString* Text) {
    auto* Data = new QMimeData;
    if (Text != nullptr)
      Data->setText(*Text);
    return Data;
  };
  const QString NoText;
  const struct {
    const char* Name;
    std::function<void(QClipboard&)> Fill;
    QString Pasted;
  } Cases[] = {
      {"cleared", [](QClipboard& Clipboard) { Clipboard.clear(); }, QString()},
      {"data without formats", [&](QClipboard& Clipboard) { Clipboard.setMimeData(Holding(nullptr)); }, QString()},
      {"empty text", [&](QClipboard& Clipboard) { Clipboard.setMimeData(Holding(&NoText)); }, QString()},
      {"text", [&](QClipboard& Clipboard) { Clipboard.setMimeData(Holding(&Words)); }, Words},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Case.Fill(*QApplication::clipboard());
    QString Shown;
    // Shown is captured by reference, which works because Edit returns only after the editor has
    // closed.
    Edit([&Shown](TfrmCharacterEdit& Editor) {
      QTest::keyClick(Editor.RichEdit, Qt::Key_V, Qt::ControlModifier);
      Shown = Editor.RichEdit->toPlainText();
      QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
    });
    // The cursor stands at the start of a freshly opened text, so pasted words come before the
    // existing ones.
    EXPECT_EQ(Shown, Case.Pasted + QStringLiteral("Plain words"));
    EXPECT_EQ(ReadBack(Label.Caption()).Text, Shown);
    // Puts the caption back, or the words pasted in one case would still be there in the next.
    Label.SetCaption(PlainRtf);
  }
}
