#pragma once

#include <QString>

class TVersionFile;

// The product whose releases the programs install, and the channel this
// build follows; a version file made for another of either is refused.
extern const QString UpdateProduct;
QString UpdateChannel();

// A release version: dotted whole numbers ("2026.2", "9.10.1"), compared part
// by part by value.
bool IsReleaseVersion(const QString& Text);

enum class TReleaseVerdict { Newer, Current, Refused };

struct TReleaseJudgement {
  TReleaseVerdict Verdict = TReleaseVerdict::Refused;
  // Why the offered file is refused, for the user; empty otherwise.
  QString Reason;
};

// Judges the server's signed version file against the release recorded
// locally. It must name this product and channel, a release version and the
// time it was signed; it is newer only with a higher release version than
// the recorded one, current with the same, and refused with a lower one or
// with a signing time before the recorded one's, so that a server replaying
// an older signed file moves nothing backwards.
TReleaseJudgement JudgeRelease(const TVersionFile& Offered, const TVersionFile& Recorded);
