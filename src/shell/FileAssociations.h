#pragma once

#include <QString>

// The desktop's knowledge of the design files: a program entry for the
// designer and one file type for the six design extensions, both in the
// user's data folder (applications/ and mime/packages/). Files already holding
// the right text are left alone, so a start rewrites nothing once registered.
// Answers whether anything was written.
bool RegisterDesignFileTypes(const QString& DataFolder, const QString& ProgramPath);

// The MIME type given to design files.
extern const QString DesignFileMimeType;
