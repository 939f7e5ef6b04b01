#include "MainWindowPage.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/PeakMemory.h"
#include "support/UserPastes.h"

#include "designer/view/KXDMemoBox.h"
#include "editors/UCharacterEdit.h"
#include "platform/TextEdits.h"
#include "shell/uSelectSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

class LongPaste : public TMainWindowPage {};

// 20 MB of a log, as a wrong Ctrl+V after copying one brings.
QString Log()
{
  const QString Line = QStringLiteral("2026-12-17 10:00:00 INFO request served in 12 ms\n");
  QString Text;
  Text.reserve(20 * 1024 * 1024);
  while (Text.size() + Line.size() <= 20 * 1024 * 1024)
    Text += Line;
  Text += QString(20 * 1024 * 1024 - Text.size(), QLatin1Char('.'));
  return Text;
}

// The editor holds "Kept". A 20 MB paste leaves it so, says why and holds no
// great memory; a paste that fills it up to the longest text goes in whole,
// and one character more is refused again.
void PasteIntoTextOf(QWidget* Editor, const std::function<QString()>& Text)
{
  ASSERT_EQ(Text(), QStringLiteral("Kept"));
  TestPresenter().Reset();
  QApplication::clipboard()->setText(Log());
  ForgetPeakResidentMemory();
  const long Before = PeakResidentKB();
  QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return !TestPresenter().Shown().isEmpty(); }, 10000));
  EXPECT_LT(PeakResidentKB() - Before, MemoryAllowanceKB(200 * 1024));
  EXPECT_EQ(Text(), QStringLiteral("Kept"));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Caption, QStringLiteral("Warning"));
  EXPECT_EQ(TestPresenter().Shown().front().Text,
            QStringLiteral("The text cannot be pasted: a text holds at most 65,536 characters, and with what is "
                           "pasted it would hold 20,971,524."));

  const QString Filling(LongestPastedText - 4, QLatin1Char('x'));
  QApplication::clipboard()->setText(Filling);
  QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("Kept") + Filling);
  QApplication::clipboard()->setText(QStringLiteral("y"));
  QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return TestPresenter().Shown().size() == 2; }, 10000));
  EXPECT_EQ(Text().size(), LongestPastedText);
}

} // namespace

TEST_F(LongPaste, TheTextTypedInPlaceTakesNoPasteBeyondTheLongestText)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->activateWindow();
  Press("lbtnLabel");
  TKXMemoBox* Editor = Designer->MemoBox();
  ASSERT_NE(Editor, nullptr);
  QTest::keyClicks(Editor, QStringLiteral("Kept"));
  PasteIntoTextOf(Editor, [Editor] { return Editor->toPlainText(); });
}

TEST_F(LongPaste, TheExtendedStringEditorTakesNoPasteBeyondTheLongestText)
{
  AddPage(AddressStock());
  bool Answered = false;
  WhenDialogShows([&Answered](QDialog& Dialog) {
    auto& Editor = dynamic_cast<TfrmCharacterEdit&>(Dialog);
    QTest::keyClicks(Editor.RichEdit, QStringLiteral("Kept"));
    PasteIntoTextOf(Editor.RichEdit, [&Editor] { return Editor.RichEdit->toPlainText(); });
    QTest::mouseClick(Editor.btnDesignerDEL, Qt::LeftButton);
    Answered = true;
  });
  Press("lbtnRichLabel");
  EXPECT_TRUE(Answered);
}

// The stock page's code box, a one-line box of the main window, neither cuts
// a long paste from its own menu nor a long drop at its limit: it refuses them
// with a word and keeps its text; what fits goes in whole.
TEST_F(LongPaste, TheStockCodeBoxRefusesALongPasteFromItsMenuAndALongDrop)
{
  StartAsAtFirstStart();
  QLineEdit* Code = Window->SelectSheet()->CodeBox();
  ASSERT_TRUE(QTest::qWaitFor([Code] { return Code->isVisible(); }));
  const QString TooLong(40000, QLatin1Char('x'));
  const QString Refusal = QStringLiteral("The text cannot be pasted: this box holds at most 32,767 characters, and "
                                         "with what is pasted it would hold 40,004.");
  const std::function<void(const QString&)> Ways[] = {
      [Code](const QString& Text) {
        QApplication::clipboard()->setText(Text);
        EXPECT_TRUE(UserPastes::PasteFromContextMenu(*Code));
      },
      [Code](const QString& Text) {
        auto* Data = new QMimeData;
        Data->setText(Text);
        UserPastes::Drop(*Code, Data);
      },
  };
  for (const auto& Paste : Ways) {
    Code->setText(QStringLiteral("Kept"));
    Code->deselect();
    TestPresenter().Reset();
    Paste(TooLong);
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestPresenter().Shown().isEmpty(); }, 10000));
    EXPECT_EQ(Code->text(), QStringLiteral("Kept"));
    EXPECT_EQ(TestPresenter().Shown().front().Text, Refusal);
    Paste(QStringLiteral("1234"));
    EXPECT_EQ(Code->text().size(), 8);
    EXPECT_EQ(TestPresenter().Shown().size(), 1);
  }
}
