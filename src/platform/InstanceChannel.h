#pragma once

#include <QString>

// The designer's single-instance channel: a local socket in the user's
// runtime folder, named after the window title, on which a running designer
// reads one line per connection: a file to open, or the close request.
QString DesignerChannelName();

// The line that asks the running designer to close as its user would, with
// its save question; it cannot be a file name.
extern const QString DesignerCloseRequest;

// Sends Line to whoever listens on Name; false when nobody does.
bool SendToInstance(const QString& Name, const QString& Line);

// Somebody listens on Name.
bool InstanceListening(const QString& Name);
