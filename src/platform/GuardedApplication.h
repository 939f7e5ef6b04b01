#pragma once

#include <QApplication>
#include <QEvent>
#include <QString>

#include <functional>

// The program's application object. An error that escapes an event handler
// (a slot, a timer, a dialog's button) is caught here before it reaches Qt's
// event loop, which would end the program with the user's unsaved work: the
// event is dropped, and the user is told through the message presenter what
// failed and why, once the event loop is back to a clean state. The program
// goes on. This is the net under the handlers, not the mend of any of them.
// It also keeps every one-line box from cutting a long paste without a word.
class TGuardedApplication : public QApplication {
public:
  TGuardedApplication(int& Argc, char** Argv);

  bool notify(QObject* Receiver, QEvent* Event) override;

  // Told the text of each error as it is caught, on the thread that failed,
  // whether or not a box shows it (one box shows at a time; the others go to
  // the log only).
  std::function<void(const QString& Message)> OnEscapedError;

  // "What" could not be completed, with Cause on a line of its own.
  static QString EscapedErrorText(const QString& What, const QString& Cause);

private:
  void Caught(QObject* Receiver, QEvent::Type Type, const QString& Cause);
  void Tell(const QString& Message);

  bool FTelling = false;
};
