#include "platform/IconImages.h"

int IconImageIndex(const QList<QSize>& Sizes, QSize Asked)
{
  const auto Area = [](QSize Size) { return qint64(Size.width()) * Size.height(); };
  const auto Distance = [Asked](QSize Size) {
    return qAbs(qint64(Size.width()) - Asked.width()) + qAbs(qint64(Size.height()) - Asked.height());
  };
  int Best = -1;
  for (int Index = 0; Index < Sizes.size(); ++Index) {
    if (Best < 0) {
      Best = Index;
      continue;
    }
    const QSize Size = Sizes[Index];
    const QSize Kept = Sizes[Best];
    const bool Better = Asked.isValid() ? Distance(Size) < Distance(Kept) ||
                                              (Distance(Size) == Distance(Kept) && Area(Size) > Area(Kept))
                                        : Area(Size) > Area(Kept);
    if (Better)
      Best = Index;
  }
  return Best;
}
