#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Whether an address is set: the settings start with placeholders under the
// reserved ".invalid" domain, which lead nowhere, and an empty one is none.
bool WebAddressIsSet(const QUrl& Address);

// Opens Address in the desktop's browser or mail program. When no address is
// set for What, or nothing on the desktop opens it, the user is told so.
void OpenWebAddress(QWidget* Owner, const QUrl& Address, const QString& What);
