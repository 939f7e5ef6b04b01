#pragma once

#include "common/ReleaseBuild.h"

#include <QDateTime>
#include <QString>

class TVersionFile;

// The product whose releases the programs install; a version file made for
// another product, or for another channel than UpdateChannel(), is refused.
extern const QString UpdateProduct;

// A release version: dotted whole numbers ("2026.2", "9.10.1"), compared part
// by part by value.
bool IsReleaseVersion(const QString& Text);

// How far a signing time may lie beyond the computer's clock: clocks and
// time zones differ by hours, never by more than a day.
constexpr qint64 SigningClockToleranceSecs = 24 * 60 * 60;

enum class TReleaseVerdict { Newer, Current, Refused };

struct TReleaseJudgement {
  TReleaseVerdict Verdict = TReleaseVerdict::Refused;
  // Why the offered file is refused, for the user; empty otherwise.
  QString Reason;
};

// Judges the server's signed version file against the installed release: the
// larger of the release recorded locally and Floor, the release the program
// was built as, so that an installation that recorded none yet still knows
// its own. The file must name this product and channel, a release version
// and the time it was signed, no more than a day beyond Now; it is newer only
// with a higher release version than the installed one, current with the
// same, and refused with a lower one or with a signing time before the
// installed one's, so that a server replaying an older signed file moves
// nothing backwards. A recorded signing time beyond Now's bound cannot be
// true and is not held against later releases.
TReleaseJudgement JudgeRelease(const TVersionFile& Offered, const TVersionFile& Recorded, const TReleaseFloor& Floor,
                               const QDateTime& Now = QDateTime::currentDateTimeUtc());
