#pragma once

#include <QString>
#include <QStringList>

// Tells the user, in one warning, which parts of the data file File were
// left out because they cannot be read while the rest was; nothing when
// Parts is empty.
void TellPartsLeftOut(const QString& File, const QStringList& Parts);
