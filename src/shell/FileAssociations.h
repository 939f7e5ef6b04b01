#pragma once

#include <QString>

// The desktop's knowledge of the design files: a program entry for the
// designer and one file type for the six design extensions, both in the
// user's data folder (applications/ and mime/packages/). Files already holding
// the right text are left alone, so a start rewrites nothing once registered.
// Answers whether anything was written. An installation carries the same two
// files, written by this code, in its share folder.
bool RegisterDesignFileTypes(const QString& DataFolder, const QString& ProgramPath);

// The MIME type given to design files.
extern const QString DesignFileMimeType;
// Where the program entry and the file type lie below a data folder; a user's
// entry takes the place of an installed one of the same name.
extern const QString DesktopEntryPath;
extern const QString MimePackagePath;
// The icon the program entry names, from the desktop's icon theme.
extern const QString DesignerIconName;
