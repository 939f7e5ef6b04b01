/*
 * Carries a workbook's worksheets into a scratch SQLite database and back. Open loads the workbook
 * for its sheet names and imports the same file for its rows; GroupNames and Save then match
 * sheets to tables through TableOf. Save rebuilds each sheet from the database and writes to the
 * file given to Open, so it needs an Open that succeeded. The static helpers name the working copy
 * and respell its repeat count headers.
 */
#include "datamerge/KXWorkbookGroups.h"

#include "platform/db/DbError.h"
#include "platform/db/DbFieldType.h"
#include "platform/db/JetSql.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString RepeatField = QStringLiteral("NUM_OF_REPEAT");
const QString CopyMark = QStringLiteral("_FD01");

// Only blanks are ignored, and letter case must match. The exact name passes as well, so
// HasSpacedRepeatField compares once more to find the headers that differ.
bool IsSpacedRepeatHeader(const QString& Header)
{
  return QString(Header).remove(QLatin1Char(' ')) == RepeatField;
}

} // namespace

QString TKXWorkbookGroups::WorkingCopyName(const QString& File)
{
  const QFileInfo info(File);
  // The title ends at the first point: "members.old.xls" gives "members_FD01.XLSX".
  QString title = info.fileName().section(QLatin1Char('.'), 0, 0);
  if (title.isEmpty())
    title = QStringLiteral("Quorvel");
  if (title.contains(CopyMark) && DetectWorkbookFormat(File) == TWorkbookFormat::Xlsx)
    return File;
  // The mark is not doubled: a workbook "list_FD01.xls" in another format gets the copy
  // "list_FD01.XLSX".
  if (!title.contains(CopyMark))
    title += CopyMark;
  return info.dir().filePath(title + QStringLiteral(".XLSX"));
}

bool TKXWorkbookGroups::HasSpacedRepeatField(const TWorkbook& Book)
{
  for (const TWorksheet& sheet : Book.Sheets)
    for (int column = 0; column < sheet.ColumnCount(); ++column) {
      const QVariant header = sheet.Cell(0, column);
      if (header.typeId() == QMetaType::QString && IsSpacedRepeatHeader(header.toString()) &&
          header.toString() != RepeatField)
        return true;
    }
  return false;
}

void TKXWorkbookGroups::NormalizeRepeatHeaders(TWorkbook& Book)
{
  for (TWorksheet& sheet : Book.Sheets) {
    int found = 0;
    for (int column = 0; column < sheet.ColumnCount(); ++column) {
      const QVariant header = sheet.Cell(0, column);
      if (header.typeId() != QMetaType::QString || !IsSpacedRepeatHeader(header.toString()))
        continue;
      sheet.SetCell(0, column, found == 0 ? RepeatField : RepeatField + QStringLiteral("_%1").arg(found));
      ++found;
    }
  }
}

// Book is taken by value, so respelling the headers leaves the caller's workbook as it was.
void TKXWorkbookGroups::WriteWorkingCopy(TWorkbook Book, const QString& WorkingCopy)
{
  if (HasSpacedRepeatField(Book))
    NormalizeRepeatHeaders(Book);
  WriteXlsxWorkbook(Book, WorkingCopy);
}

void TKXWorkbookGroups::Open(const QString& WorkingCopy)
{
  Close();
  TWorkbook book;
  try {
    book = LoadWorkbook(WorkingCopy);
  } catch (const EWorkbookError& error) {
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, error.Message());
  }
  FScratch = std::make_unique<QTemporaryDir>(TDbConnection::WorkingFolder() + QStringLiteral("groups-XXXXXX"));
  if (!FScratch->isValid())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read: no temporary folder can be made (%2).")
                             .arg(WorkingCopy, FScratch->errorString()));
  const QString scratch = FScratch->filePath(QStringLiteral("groups.sqlite"));
  // SQLite accepts an empty file as a new database, so one is made before the connection opens it.
  QFile(scratch).open(QIODevice::WriteOnly);
  FConnection.Open(scratch);
  try {
    TWorkbookImporter::Import(WorkingCopy, FConnection.Database());
  } catch (...) {
    // A half-filled database must not stay open, or Active would report groups that were never
    // fully read.
    Close();
    throw;
  }
  FFileName = WorkingCopy;
  FSheetNames.clear();
  for (const TWorksheet& sheet : book.Sheets)
    FSheetNames << sheet.Name;
}

void TKXWorkbookGroups::Close()
{
  // The connection closes before its folder is removed, since Windows does not delete a file that
  // is still open.
  FConnection.Close();
  FScratch.reset();
  FFileName.clear();
  FSheetNames.clear();
}

QStringList TKXWorkbookGroups::GroupNames() const
{
  QStringList groups;
  const QStringList tables = FConnection.GetTableNames();
  // A sheet without a table is left out here, though Save still writes it as an empty sheet.
  for (const QString& sheet : FSheetNames)
    if (tables.contains(TableOf(sheet)))
      groups << sheet;
  return groups;
}

void TKXWorkbookGroups::Save()
{
  TWorkbook book;
  const QStringList tables = FConnection.GetTableNames();
  // Going by sheet names rather than tables keeps the workbook's order.
  for (const QString& sheetName : std::as_const(FSheetNames)) {
    QList<TWorksheetCell> cells;
    const QString table = TableOf(sheetName);
    if (tables.contains(table)) {
      const QList<TDbColumnInfo> columns = FConnection.Columns(table);
      // Field names fill row 0, which is why the records start at row 1.
      for (int c = 0; c < columns.size(); ++c)
        cells.append({0, c, columns[c].Name});
      // Without the explicit order SQLite promises none, and rows could change places on saving.
      QSqlQuery rows = FConnection.Select(QStringLiteral("SELECT * FROM ") + TJetSql::QuoteName(table) +
                                          QStringLiteral(" ORDER BY _rowid_"));
      for (int row = 1; rows.next(); ++row)
        for (int c = 0; c < columns.size(); ++c) {
          const QVariant value = ValueFromStorage(rows.value(c), columns[c].DataType);
          // Null and empty text leave the cell out of the sheet altogether.
          if (!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            cells.append({row, c, value});
        }
    }
    book.Sheets.append(TWorksheet(sheetName, cells));
  }
  WriteXlsxWorkbook(book, FFileName);
}
