#pragma once

#include <QByteArray>
#include <QString>

// What tells one state of a file from another without reading it: the device
// and inode it lies on, its size, and the times its bytes and its entry last
// changed, to the nanosecond. A file written again, or another put in its
// place, has another identity. Empty when the file cannot be looked at.
QByteArray FileIdentity(const QString& FileName);
