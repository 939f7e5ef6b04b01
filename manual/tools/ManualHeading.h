#pragma once

#include <QList>
#include <QString>

// A heading of the manual where it stands once the pages are set: what the
// bookmarks list and the contents' links lead to.
struct TManualHeading {
  QString Title;
  // 1 for a chapter, 2 for a section of it.
  int Level = 1;
  // The link that leads to it from the contents, "#" and a name.
  QString Anchor;
  // Counted from 0.
  int Page = 0;
  // From the page's top edge, in points.
  double Top = 0;
};

using TManualHeadings = QList<TManualHeading>;
