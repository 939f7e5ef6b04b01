#pragma once

#include "platform/db/DbConnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct TWorkbook;

// The groups of a workbook while the data manager edits them: the working
// copy beside the original is read into a scratch database of its own (one
// table per worksheet, named as the worksheet with "$"), edited there, and
// written back whole, every worksheet in its place. The scratch database
// holds the user's rows, so it lies in the folder of working copies that
// goes with the designer, and goes when the groups close.
class TKXWorkbookGroups {
public:
  // ‹title›_FD01.XLSX beside File; File itself when its title holds "_FD01"
  // and it is an .xlsx workbook.
  static QString WorkingCopyName(const QString& File);

  // Whether Sheet's headers name the repeat count with blanks or in another
  // spelling, and the rewriting of such headers: the first becomes
  // NUM_OF_REPEAT, later ones NUM_OF_REPEAT_1, _2 … within each worksheet.
  static bool HasSpacedRepeatField(const TWorkbook& Book);
  static void NormalizeRepeatHeaders(TWorkbook& Book);

  // Writes the working copy of a workbook read whole, its repeat-count
  // headers spelled as the merge expects. Throws EWorkbookError.
  static void WriteWorkingCopy(TWorkbook Book, const QString& WorkingCopy);

  // Throws EDatabaseError when the working copy cannot be read.
  void Open(const QString& WorkingCopy);
  void Close();
  bool Active() const { return FConnection.Connected(); }
  const QString& FileName() const { return FFileName; }
  TDbConnection& Connection() { return FConnection; }

  // The worksheets that hold a table, in the workbook's order.
  QStringList GroupNames() const;
  static QString TableOf(const QString& Group) { return Group + QLatin1Char('$'); }

  // Writes every worksheet back into the working copy. Throws EWorkbookError.
  void Save();

private:
  std::unique_ptr<QTemporaryDir> FScratch;
  TDbConnection FConnection;
  QString FFileName;
  QStringList FSheetNames;
};
