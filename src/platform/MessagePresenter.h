#pragma once

#include <QString>

#include <memory>

class QWidget;

enum class TMessageIcon { Information, Question, Warning, Error };
enum class TMessageButtons { Ok, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Yes, No, Cancel };

// One modal message box as the caller asks for it. A null owner means the
// application's own window.
struct TMessageRequest {
  QWidget* Owner = nullptr;
  QString Caption;
  QString Text;
  TMessageIcon Icon = TMessageIcon::Information;
  TMessageButtons Buttons = TMessageButtons::Ok;
};

// Every message box of the system goes through the installed presenter, so
// that tests can answer boxes instead of waiting on a modal window.
class TMessagePresenter {
public:
  virtual ~TMessagePresenter() = default;
  virtual TMessageAnswer Present(const TMessageRequest& Request) = 0;
};

// Shows the box with QMessageBox, its text as plain text, and waits for the
// user; a box that comes up unasked holds its answer (TAnswerHold) and says
// first what brought it.
class TDialogMessagePresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& Request) override;
};

TMessagePresenter& MessagePresenter();

// Installs Presenter and returns the one it replaces.
std::unique_ptr<TMessagePresenter> SetMessagePresenter(std::unique_ptr<TMessagePresenter> Presenter);

// Shorthand for the callers that only need the answer.
TMessageAnswer PresentMessage(QWidget* Owner, const QString& Caption, const QString& Text, TMessageIcon Icon,
                              TMessageButtons Buttons);
