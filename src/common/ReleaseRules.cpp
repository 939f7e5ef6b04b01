#include "common/ReleaseRules.h"

#include "common/UpdateCheck.h"

#include <QDateTime>
#include <QRegularExpression>

const QString UpdateProduct = QStringLiteral("VantaMark9");

QString UpdateChannel()
{
  return QStringLiteral(VM_UPDATE_CHANNEL);
}

bool IsReleaseVersion(const QString& Text)
{
  static const QRegularExpression Dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
  return Dotted.match(Text.trimmed()).hasMatch();
}

namespace {

TReleaseJudgement Refused(const QString& Reason)
{
  return {TReleaseVerdict::Refused, Reason};
}

QDateTime SigningTime(const TVersionFile& File)
{
  return QDateTime::fromString(File.SigningTimeText().trimmed(), Qt::ISODate);
}

} // namespace

TReleaseJudgement JudgeRelease(const TVersionFile& Offered, const TVersionFile& Recorded)
{
  const QString Product = Offered.Product().trimmed();
  const QString Channel = Offered.Channel().trimmed();
  const QString Version = Offered.SummaryVersion().trimmed();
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
  const QDateTime Signed = SigningTime(Offered);
  if (!Signed.isValid())
    return Refused(QStringLiteral("The version information does not say when it was signed; nothing from it is "
                                  "used."));

  const QString RecordedVersion = Recorded.SummaryVersion().trimmed();
  const QDateTime RecordedSigned = SigningTime(Recorded);
  if (RecordedSigned.isValid() && Signed < RecordedSigned)
    return Refused(QStringLiteral("The download server offers version information signed on %1, before that of "
                                  "the installed release (%2): an old file sent again. Nothing from it is used.")
                       .arg(Signed.toString(Qt::ISODate), RecordedSigned.toString(Qt::ISODate)));
  if (!IsReleaseVersion(RecordedVersion))
    return {TReleaseVerdict::Newer, {}};
  const int Order = CompareVersions(Version, RecordedVersion);
  if (Order < 0)
    return Refused(QStringLiteral("The download server offers release %1, older than the installed release %2; "
                                  "nothing from it is used.")
                       .arg(Version, RecordedVersion));
  return {Order > 0 ? TReleaseVerdict::Newer : TReleaseVerdict::Current, {}};
}
