#pragma once

#include <QString>

class QObject;
class QWidget;

// Commands whose behaviour is still to come. They show in the ribbon and the
// panels but stay off, so that no enabled command does nothing; a command
// leaves the list when its behaviour is built.
namespace PendingCommands {

bool IsPending(const QString& Name);
// Turns every pending command of Window off and marks it, so that the command
// state rules pass it by when they enable their commands.
void MarkIn(QWidget* Window);
bool IsMarked(const QObject* Control);

} // namespace PendingCommands
