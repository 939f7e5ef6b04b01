/*
 * Gathers the reasons for unreadable parts as they come and hands them over with the finished
 * book.
 */
#include "platform/sheet/DamagedParts.h"

void TDamagedPartList::Add(const QString& Why)
{
  if (!LeavesOut())
    throw EWorkbookError(Why);
  FLeftOut << Why;
}

TWorkbook TDamagedPartList::Finish(TWorkbook Book) const
{
  if (Book.Sheets.isEmpty())
    throw EWorkbookError(FLeftOut.isEmpty() ? QStringLiteral("it holds no worksheet") : FLeftOut.first());
  Book.LeftOut = FLeftOut;
  return Book;
}

void TDamagedCells::Add(const QString& Why)
{
  if (FCount++ == 0)
    FFirst = Why;
}

QString TDamagedCells::Summary() const
{
  if (FCount <= 1)
    return FFirst;
  // The first cell is named already, so a count of 4 reads as 3 more.
  return QStringLiteral("%1, and %2 more cells").arg(FFirst).arg(FCount - 1);
}
