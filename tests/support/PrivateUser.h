#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of a user whose home is HomeFolder, with its settings,
// desktop data, runtime and documents folders made below it, for a program a
// test starts: the real user's settings and documents stay untouched, and the
// program's single-instance channel lies in HomeFolder/runtime.
QProcessEnvironment PrivateUserEnvironment(const QString& HomeFolder);
