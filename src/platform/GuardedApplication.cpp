#include "platform/GuardedApplication.h"

#include "platform/Exceptions.h"
#include "platform/MessagePresenter.h"
#include "platform/TextEdits.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace {

// A caption as the user reads it, without the mark of its shortcut letter.
QString WithoutMnemonic(const QString& Text)
{
  return QString(Text).remove(QLatin1Char('&')).trimmed();
}

// The text the user reads on the control he used, or its name.
QString ControlName(QWidget& Control)
{
  if (auto* Button = qobject_cast<QAbstractButton*>(&Control)) {
    if (!Button->text().isEmpty())
      return WithoutMnemonic(Button->text());
    if (auto* Tool = qobject_cast<QToolButton*>(Button); Tool && Tool->defaultAction())
      return WithoutMnemonic(Tool->defaultAction()->text());
    if (!Button->toolTip().isEmpty())
      return Button->toolTip();
  }
  if (auto* Menu = qobject_cast<QMenu*>(&Control); Menu && Menu->activeAction())
    return WithoutMnemonic(Menu->activeAction()->text());
  if (!Control.objectName().isEmpty())
    return Control.objectName();
  return QString::fromLatin1(Control.metaObject()->className());
}

bool IsInput(QEvent::Type Type)
{
  switch (Type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Shortcut:
    return true;
  default:
    return false;
  }
}

// The control the user used, or the window that handled the event. A handler
// may have deleted the object the event was sent to before it failed, so only
// a widget that still exists is asked for its name.
QString WhatFailed(QObject* Receiver, QEvent::Type Type)
{
  const QWidgetList Widgets = QThread::currentThread() == qApp->thread() ? QApplication::allWidgets() : QWidgetList();
  if (std::any_of(Widgets.begin(), Widgets.end(), [Receiver](QWidget* Widget) { return Widget == Receiver; })) {
    QWidget& Control = *static_cast<QWidget*>(Receiver);
    const QString Window = QStringLiteral("the window \"%1\"").arg(Control.window()->windowTitle());
    if (!IsInput(Type))
      return QStringLiteral("An event of ") + Window;
    return QStringLiteral("\"%1\" in %2").arg(ControlName(Control), Window);
  }
  switch (Type) {
  case QEvent::Timer:
    return QStringLiteral("A timed task");
  case QEvent::MetaCall:
    return QStringLiteral("A queued task");
  default:
    return QStringLiteral("An event handler");
  }
}

} // namespace

TGuardedApplication::TGuardedApplication(int& Argc, char** Argv) : QApplication(Argc, Argv)
{
  installEventFilter(new TOneLinePasteGuard(this));
}

QString TGuardedApplication::EscapedErrorText(const QString& What, const QString& Cause)
{
  return QStringLiteral(
             "%1 could not be completed:\r\n%2\r\nThe program goes on; save your design before going further.")
      .arg(What, Cause);
}

bool TGuardedApplication::notify(QObject* Receiver, QEvent* Event)
{
  // Only the type is kept: the event may be gone once the handler failed.
  const QEvent::Type Type = Event->type();
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const EKXError& Error) {
    Caught(Receiver, Type, Error.Message());
  } catch (const std::exception& Error) {
    Caught(Receiver, Type, QString::fromLocal8Bit(Error.what()));
  }
  return false;
}

void TGuardedApplication::Caught(QObject* Receiver, QEvent::Type Type, const QString& Cause)
{
  const QString Message = EscapedErrorText(WhatFailed(Receiver, Type), Cause);
  qWarning("%s", qPrintable(Message));
  if (OnEscapedError)
    OnEscapedError(Message);
  // The box waits until the handler's callers are done, so that no paint or
  // mouse grab is still under way while it shows, and it shows on the GUI
  // thread whichever thread failed.
  QMetaObject::invokeMethod(
      this, [this, Message] { Tell(Message); }, Qt::QueuedConnection);
}

void TGuardedApplication::Tell(const QString& Message)
{
  if (FTelling)
    return;
  FTelling = true;
  try {
    PresentMessage(nullptr, QStringLiteral("Error"), Message, TMessageIcon::Error, TMessageButtons::Ok);
  } catch (const std::exception& Error) {
    qWarning("The error could not be shown: %s", Error.what());
  }
  FTelling = false;
}
