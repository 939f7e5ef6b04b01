#pragma once

#include <QString>

// The file name an address of the content service ends in, as a bare name to
// create inside a folder of ours: the empty text when there is none, or when
// it holds a separator, a control character or is a dot name, so that no
// address can place a file elsewhere.
QString SafeNameFromAddress(const QString& Address);

// A category title as one folder name: without spaces, its separators and
// control characters replaced.
QString SafeFolderName(const QString& Title);

// The English name of a category title of the service (spaces ignored); the
// empty text for a title the table does not know.
QString TranslateCategoryName(const QString& Title);
