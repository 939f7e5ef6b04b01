#pragma once

#include <QString>

// The folder where the program keeps files of its own while it runs.
struct TPrivateTempFolder {
  // With a trailing separator; empty when no private folder could be made.
  QString Path;
  // The program made the folder now, so it may delete it at the end.
  bool Created = false;
};

// Wanted, when it is a real folder (no link) owned by this user and open to
// no one else, or can be made so; else a fresh private folder in the user's
// cache location, as files there must not be read or replaced by others.
TPrivateTempFolder PrivateTempFolder(const QString& Wanted);

// Folder is a real folder owned by this user with owner-only permissions.
bool IsPrivateFolder(const QString& Folder);
