#pragma once

#include <QString>

// What the program does with a file of the user's own (settings, the user
// database, the copy of the catalogue) that it cannot read or write: the file
// is kept beside itself under a dated name, never deleted, the user is told
// once which file and why, and the program goes on with a fresh one.
class TUserFileRescue {
public:
  // Moves File to "File.<Tag>-yyyy-MM-dd-hhmm" (numbered when that name is
  // taken); the new name, or the empty text when it cannot be moved (a
  // read-only folder, a folder in its place).
  static QString SetAside(const QString& File, const QString& Tag = QStringLiteral("damaged"));

  // Tells the user, once a run for each file, why File cannot be used and
  // where it went (SetAsideAs empty: it stayed and the program works without it).
  static void Report(const QString& File, const QString& Reason, const QString& SetAsideAs);
};
