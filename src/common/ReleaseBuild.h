#pragma once

#include <QString>

// The release a program was built as: its release version and when its
// version file was signed (ISO 8601, empty when the build names no time). No
// version file older than it, or signed before it, is taken, even where no
// release was recorded yet.
struct TReleaseFloor {
  QString Version;
  QString SignedText;
};

// What the release build carries in: the Base64 text of the public key its
// version files are signed with (empty when it names none), the update
// channel it follows and its own release.
QString BuiltInUpdateKeyText();
QString UpdateChannel();
TReleaseFloor BuiltInReleaseFloor();
