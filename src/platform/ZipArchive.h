#pragma once

#include <QString>

// Unpacks every entry of ZipFile into Folder, creating the entries' folders
// and replacing files that exist. Entries are checked before anything is
// written: one that would land outside Folder (an absolute name, a drive, a
// climb with "..") or that is a symbolic link stops the whole unpacking with an
// EZipError that names it. Other failures also throw EZipError.
void UnzipArchive(const QString& ZipFile, const QString& Folder);

// Adds every file and subfolder of Folder, recursively, to ZipFile under names
// relative to Folder; ZipFile is created when missing and entries of the same
// name are replaced. Failures throw EZipError.
void ZipFolder(const QString& Folder, const QString& ZipFile);
