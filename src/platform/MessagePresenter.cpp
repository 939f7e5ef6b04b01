#include "platform/MessagePresenter.h"

#include <QApplication>
#include <QMessageBox>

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

} // namespace

TMessageAnswer TDialogMessagePresenter::Present(const TMessageRequest& Request)
{
  QWidget* owner = Request.Owner ? Request.Owner : QApplication::activeWindow();
  QMessageBox box(ToQtIcon(Request.Icon), Request.Caption, Request.Text, ToQtButtons(Request.Buttons), owner);
  if (Request.Buttons == TMessageButtons::YesNoCancel)
    box.setEscapeButton(QMessageBox::Cancel);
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
