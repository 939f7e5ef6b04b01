#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The pictures of the main window's commands: freedesktop icon names looked up
// in the Breeze theme, which the program finds without a desktop session.
namespace MainIcons {

// Tells Qt where the theme lies and that the program uses it.
void UseTheme();
// The theme's name for the command's picture, or empty for none.
QString IconName(const QString& Command);
// The command's picture from the theme; null for a command without one.
QIcon Icon(const QString& Command);
// Gives every command of Window that has a picture its icon.
void Apply(QWidget* Window);

} // namespace MainIcons
