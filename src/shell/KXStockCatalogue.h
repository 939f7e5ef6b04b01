#pragma once

#include "designer/page/KXDSheetInfo.h"

#include <QString>
#include <QStringList>

class TDbConnection;

// The shapes of a mixed stock as the catalogue holds them (one TA131 row per
// shape), and the row keys in the same order, which the catalogue editor
// writes the shapes back by.
struct TKXMixedShapes {
  TKXMixLBLInfo Info;
  // MIXD_NOXX of every shape, each followed by "/".
  QString MixdNoxx;
  int Count = 0;
};

// Reads the shapes of stock LablNoxx in their order: by SORT_ORDR when the
// table has that column and the first shape row holds a value, else in the
// table's own order. Throws EDatabaseError, naming the catalogue file, also
// for a cell that holds text or a number out of range where a number belongs.
TKXMixedShapes ReadMixLBLInfo(TDbConnection& Catalogue, qint64 LablNoxx);

// The product codes listed in "SO.ini" of the program's folder, whose stocks
// are offered in landscape.
class TKXLandscapeCodes {
public:
  // A missing file lists no code.
  static TKXLandscapeCodes Load(const QString& ProgramFolder);

  // The trimmed code equals a trimmed listed one exactly (case counts).
  bool Contains(const QString& ProductCode) const;
  const QStringList& Codes() const { return FCodes; }

private:
  QStringList FCodes;
};
