#include "platform/MessagePresenter.h"

#include "platform/AnswerHold.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>

#include <optional>

namespace {

std::unique_ptr<TMessagePresenter>& InstalledPresenter()
{
  static std::unique_ptr<TMessagePresenter> presenter = std::make_unique<TDialogMessagePresenter>();
  return presenter;
}

QMessageBox::Icon ToQtIcon(TMessageIcon Icon)
{
  switch (Icon) {
  case TMessageIcon::Information:
    return QMessageBox::Information;
  case TMessageIcon::Question:
    return QMessageBox::Question;
  case TMessageIcon::Warning:
    return QMessageBox::Warning;
  case TMessageIcon::Error:
    return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(TMessageButtons Buttons)
{
  switch (Buttons) {
  case TMessageButtons::Ok:
    return QMessageBox::Ok;
  case TMessageButtons::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case TMessageButtons::YesNoCancel:
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// What a window manager's title bar takes beside the title: the window's
// icon and its close, minimise and maximise buttons.
constexpr int TitleBarButtonsPx = 160;

// A message box sizes itself to its text, and the window manager cuts a
// longer title short; the box is widened to show the whole title, as far as
// the screen allows.
void KeepTitleWhole(QMessageBox& Box)
{
  QFont TitleFont = Box.font();
  TitleFont.setBold(true);
  int WidthPx = QFontMetrics(TitleFont).horizontalAdvance(Box.windowTitle()) + TitleBarButtonsPx;
  if (const QScreen* Screen = Box.screen())
    WidthPx = qMin(WidthPx, Screen->availableGeometry().width());
  auto* Grid = qobject_cast<QGridLayout*>(Box.layout());
  if (Grid == nullptr) {
    Box.setMinimumWidth(WidthPx);
    return;
  }
  Grid->addItem(new QSpacerItem(WidthPx, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), Grid->rowCount(), 0, 1,
                Grid->columnCount());
}

// What a box takes beside its text: the title bar, the margins and the
// buttons.
constexpr int BoxAroundTextPx = 200;

// A box sizes itself to its text, however long: an error that lists
// thousands of lines made a box far taller than the screen, its buttons out of
// reach. Text that would not fit the screen scrolls in the box instead. The
// width is the one the box would wrap long text at.
void KeepWithinScreen(QMessageBox& Box)
{
  const QScreen* Screen = Box.screen();
  auto* Text = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* Grid = qobject_cast<QGridLayout*>(Box.layout());
  if (Screen == nullptr || Text == nullptr || Grid == nullptr || Grid->indexOf(Text) < 0)
    return;
  const QRect Available = Screen->availableGeometry();
  const int WidthPx = qMin(Available.width() / 2, 500);
  const int MostHeightPx = qMax(Available.height() - BoxAroundTextPx, Available.height() / 2);
  const QRect Needed = Text->fontMetrics().boundingRect(QRect(0, 0, WidthPx, INT_MAX),
                                                        Qt::TextWordWrap | Qt::TextExpandTabs, Box.text());
  if (Needed.height() <= MostHeightPx)
    return;
  auto* Scrolled = new QLabel(Box.text());
  Scrolled->setObjectName(QStringLiteral("ScrolledText"));
  Scrolled->setTextFormat(Qt::PlainText);
  Scrolled->setWordWrap(true);
  Scrolled->setTextInteractionFlags(Text->textInteractionFlags());
  Scrolled->setFont(Text->font());
  auto* Scroller = new QScrollArea(&Box);
  Scroller->setFrameShape(QFrame::NoFrame);
  Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Scroller->setWidgetResizable(true);
  Scroller->setWidget(Scrolled);
  Scroller->setFixedSize(WidthPx + Scroller->verticalScrollBar()->sizeHint().width(), MostHeightPx);
  int Row = 0, Column = 0, Rows = 1, Columns = 1;
  Grid->getItemPosition(Grid->indexOf(Text), &Row, &Column, &Rows, &Columns);
  // The box keeps its own label, and its text, hidden: it takes no room then.
  Text->hide();
  Grid->addWidget(Scroller, Row, Column, Rows, Columns);
}

} // namespace

TMessageAnswer TDialogMessagePresenter::Present(const TMessageRequest& Request)
{
  QWidget* owner = Request.Owner ? Request.Owner : QApplication::activeWindow();
  const QString Why = TUnaskedQuestions::Why();
  QMessageBox box(ToQtIcon(Request.Icon), Request.Caption,
                  Why.isEmpty() ? Request.Text : Why + QStringLiteral("\n\n") + Request.Text,
                  ToQtButtons(Request.Buttons), owner);
  // Messages carry what servers, archives and files said; none of it may
  // render as markup or offer a link.
  box.setTextFormat(Qt::PlainText);
  if (Request.Buttons == TMessageButtons::YesNoCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  KeepTitleWhole(box);
  KeepWithinScreen(box);
  std::optional<TAnswerHold> Hold;
  if (TUnaskedQuestions::Asking())
    Hold.emplace(box);
  switch (box.exec()) {
  case QMessageBox::Yes:
    return TMessageAnswer::Yes;
  case QMessageBox::No:
    return TMessageAnswer::No;
  case QMessageBox::Ok:
    return TMessageAnswer::Ok;
  default:
    // Escape or the close button: the answer that changes nothing.
    return Request.Buttons == TMessageButtons::YesNo ? TMessageAnswer::No : TMessageAnswer::Cancel;
  }
}

TMessagePresenter& MessagePresenter()
{
  return *InstalledPresenter();
}

std::unique_ptr<TMessagePresenter> SetMessagePresenter(std::unique_ptr<TMessagePresenter> Presenter)
{
  std::unique_ptr<TMessagePresenter> previous = std::move(InstalledPresenter());
  InstalledPresenter() = std::move(Presenter);
  return previous;
}

TMessageAnswer PresentMessage(QWidget* Owner, const QString& Caption, const QString& Text, TMessageIcon Icon,
                              TMessageButtons Buttons)
{
  return MessagePresenter().Present(TMessageRequest{Owner, Caption, Text, Icon, Buttons});
}
