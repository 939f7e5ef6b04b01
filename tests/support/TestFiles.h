#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Writes Bytes to FileName, creating its folders; fails the test when it cannot.
void WriteTestFile(const QString& FileName, const QByteArray& Bytes);

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadTestFile(const QString& FileName);

// Every file and folder below Folder (hidden ones too) by relative name, with
// the bytes of each file and "<folder>" for each folder.
QMap<QString, QByteArray> TreeOf(const QString& Folder);
