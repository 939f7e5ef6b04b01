#include "platform/TextEdits.h"
#include "support/AnsweringMessagePresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What each editor of the program holds as plain text.
struct TEditor {
  const char* Name;
  std::function<std::unique_ptr<QWidget>()> Make;
  std::function<QString(QWidget&)> Text;
  std::function<bool(QWidget&)> CanPaste;
};

const TEditor Editors[] = {
    {"rich", [] { return std::make_unique<TKXTextEdit>(); },
     [](QWidget& Edit) { return static_cast<TKXTextEdit&>(Edit).toPlainText(); },
     [](QWidget& Edit) { return static_cast<TKXTextEdit&>(Edit).canPaste(); }},
    {"plain", [] { return std::make_unique<TKXPlainTextEdit>(); },
     [](QWidget& Edit) { return static_cast<TKXPlainTextEdit&>(Edit).toPlainText(); },
     [](QWidget& Edit) { return static_cast<TKXPlainTextEdit&>(Edit).canPaste(); }},
};

} // namespace

// Data without any format, as an empty clipboard hands it over, once ended
// the program inside Qt's paste; Ctrl+V and a drop of it now insert nothing,
// and the editor does not offer it for pasting. Text still pastes.
TEST(TextEdits, DataWithoutFormatsIsNeitherPastedNorDroppedAndTextIs)
{
  for (const TEditor& Kind : Editors) {
    SCOPED_TRACE(Kind.Name);
    const std::unique_ptr<QWidget> Edit = Kind.Make();
    Edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Edit.get()));
    QTest::keyClicks(Edit.get(), "ab");

    QApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(Kind.CanPaste(*Edit));
    QTest::keyClick(Edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Kind.Text(*Edit), "ab");

    QMimeData Nothing;
    QDropEvent Drop(QPointF(5, 5), Qt::CopyAction, &Nothing, Qt::LeftButton, Qt::NoModifier);
    QWidget* Viewport = Edit->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(Viewport, nullptr);
    QApplication::sendEvent(Viewport, &Drop);
    EXPECT_EQ(Kind.Text(*Edit), "ab");

    auto* Words = new QMimeData;
    Words->setText("cd");
    QApplication::clipboard()->setMimeData(Words);
    EXPECT_TRUE(Kind.CanPaste(*Edit));
    QTest::keyClick(Edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Kind.Text(*Edit), "abcd");
  }
}

// A rich paste counts by the text it brings, not by its markup; markup too
// long to read in a moment is refused whatever its text, as reading it would
// hold the window.
TEST(TextEdits, RichPastesCountTheirTextAndMarkupTooLongToReadIsRefused)
{
  const QString Styled = QStringLiteral("<span style=\"color:#102030;font-family:Arial\">w</span>");
  struct TCase {
    const char* Name;
    QString Html;
    QString Text;
    bool Pasted;
  };
  const TCase Cases[] = {
      {"styled words", Styled.repeated(2000), QString(2000, QLatin1Char('w')), true},
      {"markup past what is read", Styled.repeated(LongestPastedText / 4), QStringLiteral("w"), false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    TKXTextEdit Edit;
    Edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
    auto* Rich = new QMimeData;
    Rich->setHtml(Case.Html);
    Rich->setText(Case.Text);
    QApplication::clipboard()->setMimeData(Rich);
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Edit.toPlainText().size(), Case.Pasted ? 2000 : 0);
    EXPECT_EQ(TestPresenter().Shown().size(), Case.Pasted ? 0 : 1);
  }
}
