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

// The value of "SECTION/KEY" in an INI file, read afresh: a program may rewrite
// the file at the same size within one tick of the file clock, which a cached
// reader such as QSettings takes for no change.
QString ReadIniValue(const QString& FileName, const QString& SectionKey);
