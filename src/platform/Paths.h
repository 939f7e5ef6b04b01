#pragma once

#include <QString>

// Paths written on Windows ("C:\Data\x.mdb", "\\server\share\x") in the "/"
// form used here ("C:/Data/x.mdb", "//server/share/x").
QString PathFromStored(const QString& StoredPath);

// Folder + RelativePath, cleaned, when the result stays inside Folder; the
// empty text when RelativePath is absolute, names a drive, or climbs out of
// Folder with "..". A path from a file or a record goes through here before
// anything is written.
QString ConfinedPath(const QString& Folder, const QString& RelativePath);

// The user's documents folder, without trailing separator.
QString DocumentsFolder();
// Tests point the documents folder at a temporary folder; an empty text
// returns to the user's own.
void SetDocumentsFolder(const QString& Folder);

// Where the desktop looks for the user's program entries and file types
// (XDG data home), without trailing separator; tests point it elsewhere.
QString UserDataFolder();
void SetUserDataFolder(const QString& Folder);
