#pragma once

#include <QByteArray>
#include <QString>

// Replaces FileName by Bytes in one step: on any failure the file keeps its
// old content (or stays absent) and false is returned.
bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes);

// Copies Source over Target whole or not at all; false when Source cannot be
// read or Target cannot be written.
bool CopyWholeFile(const QString& Source, const QString& Target);

// The SHA-256 of the file's bytes in hexadecimal; empty when it cannot be read.
QString Sha256OfFile(const QString& FileName);

// Path names a file inside Folder (at any depth) once links are resolved.
bool IsInsideFolder(const QString& Folder, const QString& Path);
