#include "platform/db/LeftOutNotice.h"

#include "platform/MessagePresenter.h"

#include <algorithm>

namespace {

// A workbook may leave out a part on each of a thousand sheets; the box names
// the first few and counts the rest.
constexpr qsizetype PartsNamed = 10;

} // namespace

void TellPartsLeftOut(const QString& File, const QStringList& Parts)
{
  if (Parts.isEmpty())
    return;
  QString list = Parts.first(std::min(Parts.size(), PartsNamed)).join(QLatin1Char('\n'));
  if (Parts.size() > PartsNamed)
    list += QStringLiteral("\n… and %1 more").arg(Parts.size() - PartsNamed);
  PresentMessage(
      nullptr, QStringLiteral("Warning"),
      QStringLiteral("Parts of \"%1\" cannot be read and were left out; the rest was read.\n%2").arg(File, list),
      TMessageIcon::Warning, TMessageButtons::Ok);
}
