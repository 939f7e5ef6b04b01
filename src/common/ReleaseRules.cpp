/*
 * Decides whether an offered version file may replace the installed release. The offer is checked
 * for product, channel, version and signing time in turn, and the first failure ends the judgement
 * with a reason for the user. What counts as installed is worked out from the recorded file and
 * the build's own release, under the same clock limit as the offer. Only then are signing times
 * and versions compared, so the comparison never sees a malformed offer.
 */
#include "common/ReleaseRules.h"

#include "common/UpdateCheck.h"

#include <QRegularExpression>

const QString UpdateProduct = QStringLiteral("VantaMark9");

bool IsReleaseVersion(const QString& Text)
{
  // Nine digits at most keep each part within a 32-bit integer. "2026.2" passes; "2026.", "v2" and
  // an empty text do not.
  static const QRegularExpression Dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
  return Dotted.match(Text.trimmed()).hasMatch();
}

namespace {

TReleaseJudgement Refused(const QString& Reason)
{
  return {TReleaseVerdict::Refused, Reason};
}

QDateTime SigningTime(const QString& Text)
{
  // Text that is not an ISO date gives an invalid time, which both users of this function test
  // for.
  return QDateTime::fromString(Text.trimmed(), Qt::ISODate);
}

// The installed release: the higher of the recorded one and the program's
// own, and the later of their signing times.
struct TInstalledRelease {
  QString Version;
  QDateTime Signed;
};

TInstalledRelease InstalledRelease(const TVersionFile& Recorded, const TReleaseFloor& Floor, const QDateTime& Latest)
{
  TInstalledRelease Installed;
  const QString RecordedVersion = Recorded.SummaryVersion().trimmed();
  const QString FloorVersion = Floor.Version.trimmed();
  if (IsReleaseVersion(RecordedVersion))
    Installed.Version = RecordedVersion;
  if (IsReleaseVersion(FloorVersion) &&
      (Installed.Version.isEmpty() || CompareVersions(FloorVersion, Installed.Version) > 0))
    Installed.Version = FloorVersion;
  // A time beyond Latest is skipped here; otherwise one wrong record would make every later offer
  // look older than the installed release.
  for (const QDateTime& Time : {SigningTime(Recorded.SigningTimeText()), SigningTime(Floor.SignedText)}) {
    if (Time.isValid() && Time <= Latest && (!Installed.Signed.isValid() || Time > Installed.Signed))
      Installed.Signed = Time;
  }
  return Installed;
}

} // namespace

TReleaseJudgement JudgeRelease(const TVersionFile& Offered, const TVersionFile& Recorded, const TReleaseFloor& Floor,
                               const QDateTime& Now)
{
  const QString Product = Offered.Product().trimmed();
  const QString Channel = Offered.Channel().trimmed();
  const QString Version = Offered.SummaryVersion().trimmed();
  // The texts come from the offered file, so left() bounds how much of them a message can show.
  if (Product != UpdateProduct)
    return Refused(QStringLiteral("The version information is made for the product '%1', not for %2; nothing "
                                  "from it is used.")
                       .arg(Product.left(TVersionFile::MaxValueLength), UpdateProduct));
  if (Channel != UpdateChannel())
    return Refused(QStringLiteral("The version information is made for the update channel '%1', not for '%2' "
                                  "that this installation follows; nothing from it is used.")
                       .arg(Channel.left(TVersionFile::MaxValueLength), UpdateChannel()));
  if (!IsReleaseVersion(Version))
    return Refused(QStringLiteral("The version information names no release version; nothing from it is used."));
  const QDateTime Signed = SigningTime(Offered.SigningTimeText());
  if (!Signed.isValid())
    return Refused(QStringLiteral("The version information does not say when it was signed; nothing from it is "
                                  "used."));
  // The same limit serves the offer and the recorded times. With Now at noon on the 1st, a signing
  // time up to and including noon on the 2nd is accepted.
  const QDateTime Latest = Now.addSecs(SigningClockToleranceSecs);
  if (Signed > Latest)
    return Refused(QStringLiteral("The version information says it was signed on %1, more than a day after this "
                                  "computer's clock (%2): its signing time is wrong, or the clock is. Nothing from "
                                  "it is used.")
                       .arg(Signed.toUTC().toString(Qt::ISODate), Now.toUTC().toString(Qt::ISODate)));

  const TInstalledRelease Installed = InstalledRelease(Recorded, Floor, Latest);
  // An equal time passes, so the very file that was installed can be offered again and be judged
  // Current below.
  if (Installed.Signed.isValid() && Signed < Installed.Signed)
    return Refused(QStringLiteral("The download server offers version information signed on %1, before that of "
                                  "the installed release (%2): an old file sent again. Nothing from it is used.")
                       .arg(Signed.toUTC().toString(Qt::ISODate), Installed.Signed.toUTC().toString(Qt::ISODate)));
  // With no usable version on either side there is nothing to fall behind, so any well-formed
  // offer is newer.
  if (Installed.Version.isEmpty())
    return {TReleaseVerdict::Newer, {}};
  const int Order = CompareVersions(Version, Installed.Version);
  if (Order < 0)
    return Refused(QStringLiteral("The download server offers release %1, older than the installed release %2; "
                                  "nothing from it is used.")
                       .arg(Version, Installed.Version));
  return {Order > 0 ? TReleaseVerdict::Newer : TReleaseVerdict::Current, {}};
}
