#include "platform/MessagePresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the box showed, measured on the screen it was shown on.
struct TShownBox {
  QRect Frame;
  QRect Screen;
  QRect OkButton;
  QString ScrolledText;
  bool Scrolls = false;
};

TShownBox ShowAndMeasure(const QString& Text)
{
  TDialogMessagePresenter Dialogs;
  TShownBox Shown;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Shown.Frame = Box->frameGeometry();
    Shown.Screen = Box->screen()->availableGeometry();
    QAbstractButton* Ok = Box->button(QMessageBox::Ok);
    Shown.OkButton = QRect(Ok->mapToGlobal(QPoint(0, 0)), Ok->size());
    if (const auto* Scrolled = Box->findChild<QLabel*>("ScrolledText")) {
      Shown.ScrolledText = Scrolled->text();
      const auto* Scroller = Box->findChild<QScrollArea*>();
      Shown.Scrolls = Scroller != nullptr && Scroller->verticalScrollBar()->maximum() > 0;
    }
    Box->accept();
  });
  Dialogs.Present(TMessageRequest{nullptr, "Error", Text, TMessageIcon::Error, TMessageButtons::Ok});
  return Shown;
}

} // namespace

// An error that lists every bad line of a file (thousands of them, or one
// line of a megabyte) is shown in a box that stays on the screen with its
// button in reach, its whole text scrolling inside; a short message is shown
// as before.
TEST(MessageBoxFit, ALongMessageScrollsInABoxThatFitsTheScreen)
{
  QStringList Lines;
  for (int Line = 1; Line <= 1000; ++Line)
    Lines << QStringLiteral("Line %1: the value \"%2\" cannot be read as a date.").arg(Line).arg(Line * 7);
  const QString OneLongLine = QString("Address too long ").repeated(20000);
  for (const QString& Text : {Lines.join('\n'), OneLongLine}) {
    SCOPED_TRACE(Text.left(40).toStdString());
    const TShownBox Shown = ShowAndMeasure(Text);
    EXPECT_LE(Shown.Frame.height(), Shown.Screen.height());
    EXPECT_TRUE(Shown.Screen.contains(Shown.OkButton)) << "the button is in reach";
    EXPECT_EQ(Shown.ScrolledText, Text) << "nothing of the text is cut";
    EXPECT_TRUE(Shown.Scrolls);
  }
  const TShownBox Short = ShowAndMeasure("The file has been moved or does not exist.");
  EXPECT_TRUE(Short.ScrolledText.isEmpty());
  EXPECT_LT(Short.Frame.height(), Short.Screen.height() / 2);
}
