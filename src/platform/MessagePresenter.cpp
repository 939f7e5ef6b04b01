#include "platform/MessagePresenter.h"

#include "platform/AnswerHold.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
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
