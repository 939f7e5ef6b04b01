#pragma once

#include "platform/sheet/Workbook.h"

#include <QString>

class QWidget;

// How a workbook is worked on: read whole, and its working copy beside it,
// which is written only when Write says so.
struct TWorkbookCopyPlan {
  TWorkbook Book;
  QString Copy;
  bool Write = false;
};

// Reads File whole before anything is written beside it, so that a damaged
// workbook leaves no copy behind; tells the user a copy protects the
// original and asks before an earlier copy's changes are replaced. Throws
// EWorkbookError when File cannot be read.
TWorkbookCopyPlan PlanWorkbookCopy(QWidget* Owner, const QString& File);
