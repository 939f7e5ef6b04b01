#pragma once

#include "platform/sheet/Workbook.h"

#include <QString>
#include <QStringList>

// The parts of one workbook its reader cannot read. Refusing, the first one
// refuses the workbook (EWorkbookError); leaving out, each is named in the
// workbook's LeftOut and the reader goes on with the rest.
class TDamagedPartList {
public:
  explicit TDamagedPartList(TDamagedParts Mode) : FMode(Mode) {}

  bool LeavesOut() const { return FMode == TDamagedParts::LeaveOut; }
  // A part that cannot be read; Why names it ("worksheet "Data": …").
  void Add(const QString& Why);
  // The book, refused with its first damaged part when it kept no worksheet.
  TWorkbook Finish(TWorkbook Book) const;

private:
  TDamagedParts FMode;
  QStringList FLeftOut;
};

// The cells of one worksheet that cannot be read: why the first one could
// not, and how many there are, so that a sheet of a thousand such cells is
// named once.
class TDamagedCells {
public:
  void Add(const QString& Why);
  bool IsEmpty() const { return FCount == 0; }
  // "the cell C1 names no shared text", with "and 3 more cells" after it
  // where there are more.
  QString Summary() const;

private:
  QString FFirst;
  qsizetype FCount = 0;
};
