#include "shell/uMainPendingCommands.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

#include <array>

namespace {

const char* const PendingProperty = "PendingCommand";

constexpr std::array<const char*, 0> Pending{};

void Disable(QObject* Control)
{
  if (auto* Command = qobject_cast<QAction*>(Control))
    Command->setEnabled(false);
  else if (auto* Widget = qobject_cast<QWidget*>(Control))
    Widget->setEnabled(false);
}

} // namespace

namespace PendingCommands {

bool IsPending(const QString& Name)
{
  for (const char* Command : Pending) {
    if (Name == QLatin1String(Command))
      return true;
  }
  return false;
}

void MarkIn(QWidget* Window)
{
  for (QObject* Control : Window->findChildren<QObject*>()) {
    if ((qobject_cast<QAction*>(Control) || qobject_cast<QWidget*>(Control)) && IsPending(Control->objectName())) {
      Control->setProperty(PendingProperty, true);
      Disable(Control);
    }
  }
}

bool IsMarked(const QObject* Control)
{
  return Control != nullptr && Control->property(PendingProperty).toBool();
}

} // namespace PendingCommands
