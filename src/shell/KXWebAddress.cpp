/*
 * Tells set addresses from unset ones by their host and hands only set ones to the desktop.
 */
#include "shell/KXWebAddress.h"

#include "common/uCommonMessages.h"
#include "platform/DesktopServices.h"

bool WebAddressIsSet(const QUrl& Address)
{
  // A mailto URL has no host, so the text after '@' is tested; without an '@' it is empty and
  // counts as unset.
  const QString Host =
      Address.scheme() == QLatin1String("mailto") ? Address.path().section(QLatin1Char('@'), 1) : Address.host();
  return Address.isValid() && !Host.isEmpty() && !Host.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive);
}

void OpenWebAddress(QWidget* Owner, const QUrl& Address, const QString& What)
{
  if (!WebAddressIsSet(Address)) {
    InfoBoxOwned(Owner, QStringLiteral("No address is set for %1.").arg(What));
    return;
  }
  if (!DesktopServices().OpenUrl(Address))
    ErrorBoxOwned(Owner, QStringLiteral("Nothing on this computer opens '%1'.").arg(Address.toString()));
}
