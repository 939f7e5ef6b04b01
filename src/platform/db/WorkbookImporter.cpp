#include "platform/db/WorkbookImporter.h"

#include "platform/db/DbError.h"
#include "platform/db/DbFieldType.h"
#include "platform/db/JetSql.h"
#include "platform/sheet/Workbook.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Column names from the header row: an empty header becomes F1, F2, … by its
// position and a repeated one gets its position appended.
QStringList ColumnNames(const TWorksheet& Sheet, int Columns)
{
  QStringList names;
  QSet<QString> taken;
  for (int column = 0; column < Columns; ++column) {
    QString name = CellText(Sheet.Cell(0, column)).trimmed();
    if (name.isEmpty() || taken.contains(name.toLower()))
      name = (name.isEmpty() ? QStringLiteral("F") : name) + QString::number(column + 1);
    taken.insert(name.toLower());
    names << name;
  }
  return names;
}

// The type of each column from the values below the header row: a column
// whose values are all numbers, all Yes/No values or all dates gets that
// type, any other column holds text.
QStringList ColumnTypes(const TWorksheet& Sheet, int Columns)
{
  struct TSeen {
    bool Numbers = true, Booleans = true, Dates = true, Any = false;
    qsizetype Longest = 0;
  };
  QList<TSeen> seen(Columns);
  for (const TWorksheetCell& cell : Sheet.Cells()) {
    if (cell.Row == 0)
      continue;
    TSeen& column = seen[cell.Column];
    const int type = cell.Value.typeId();
    column.Any = true;
    column.Numbers = column.Numbers && type == QMetaType::Double;
    column.Booleans = column.Booleans && type == QMetaType::Bool;
    column.Dates = column.Dates && (type == QMetaType::QDate || type == QMetaType::QDateTime);
    column.Longest = std::max(column.Longest, CellText(cell.Value).size());
  }
  QStringList types;
  for (const TSeen& column : seen)
    types << (column.Any && column.Numbers    ? QStringLiteral("DOUBLE")
              : column.Any && column.Booleans ? QStringLiteral("LOGICAL")
              : column.Any && column.Dates    ? QStringLiteral("DATETIME")
              : column.Longest > 255          ? QStringLiteral("MEMO")
                                              : QStringLiteral("VARCHAR(255)"));
  return types;
}

void ExecOrThrow(QSqlQuery& Query)
{
  if (!Query.exec())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, Query.lastError().text());
}

// A table of a data file holds at most as many fields as an Access table. A
// sheet wider than that is almost always one stray value far to the right,
// and filling the table out to it would take minutes before failing.
constexpr int MaxColumns = 255;

// Empty places cost as much as filled ones once they are rows of a table; a
// few stray values far apart would otherwise make a small file take minutes.
constexpr qint64 MaxTableCells = 25'000'000;

void ImportSheet(const QString& WorkbookFile, const TWorksheet& Sheet, const QString& TableName, QSqlDatabase& Target)
{
  const int columns = Sheet.ColumnCount();
  if (columns == 0)
    return;
  if (columns > MaxColumns)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%4' cannot be opened: the worksheet \"%1\" has %2 columns; a data table "
                                        "holds at most %3. Remove the values beyond column %3 (stray values far to the "
                                        "right count too).")
                             .arg(Sheet.Name)
                             .arg(columns)
                             .arg(MaxColumns)
                             .arg(WorkbookFile));
  if (qint64(Sheet.RowCount()) * columns > MaxTableCells)
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' cannot be opened: the worksheet \"%2\" spans %3 rows and %4 columns, more "
                       "than the %5 cells a data table may hold. Remove the stray values far below or "
                       "to the right.")
            .arg(WorkbookFile, Sheet.Name)
            .arg(Sheet.RowCount())
            .arg(columns)
            .arg(MaxTableCells));
  const QStringList names = ColumnNames(Sheet, columns);
  const QStringList types = ColumnTypes(Sheet, columns);
  QStringList definitions, placeholders;
  QList<bool> textColumns;
  for (int column = 0; column < columns; ++column) {
    textColumns << (types[column] == QLatin1String("MEMO") || types[column].startsWith(QLatin1String("VARCHAR")));
    definitions << TJetSql::QuoteName(names[column]) + QLatin1Char(' ') + types[column];
    placeholders << QStringLiteral("?");
  }
  const QString table = TJetSql::QuoteName(TableName);
  QSqlQuery query(Target);
  for (const QString& statement : TJetSql::Translate(QLatin1String("CREATE TABLE ") + table + QLatin1String(" (") +
                                                     definitions.join(QLatin1String(", ")) + QLatin1Char(')'))) {
    if (!query.prepare(statement))
      throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
    ExecOrThrow(query);
  }
  const QString insert = TJetSql::Translate(QLatin1String("INSERT INTO ") + table + QLatin1String(" VALUES (") +
                                            placeholders.join(QLatin1String(", ")) + QLatin1Char(')'))
                             .value(0);
  if (!query.prepare(insert))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, query.lastError().text());
  // Rows are walked through the cells they hold and an empty row is one
  // statement, so that a far-away cell costs one row of work, not one per
  // empty place before it.
  QSqlQuery emptyRow(Target);
  if (!emptyRow.prepare(QLatin1String("INSERT INTO ") + table + QLatin1String(" DEFAULT VALUES")))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, emptyRow.lastError().text());
  for (int column = 0; column < columns; ++column)
    query.bindValue(column, QVariant());
  const QList<TWorksheetCell>& cells = Sheet.Cells();
  qsizetype next = 0;
  while (next < cells.size() && cells[next].Row == 0)
    ++next;
  QList<int> filled;
  for (int row = 1; row < Sheet.RowCount(); ++row) {
    if (next == cells.size() || cells[next].Row != row) {
      ExecOrThrow(emptyRow);
      continue;
    }
    for (const int column : std::as_const(filled))
      query.bindValue(column, QVariant());
    filled.clear();
    for (; next < cells.size() && cells[next].Row == row; ++next) {
      const TWorksheetCell& cell = cells[next];
      query.bindValue(cell.Column, textColumns[cell.Column] ? QVariant(CellText(cell.Value))
                                                            : ValueToStorage(cell.Value, TFieldType::ftUnknown));
      filled << cell.Column;
    }
    ExecOrThrow(query);
  }
}

} // namespace

void TWorkbookImporter::ImportTable(const QString& SourceFile, const TWorksheet& Sheet, const QString& TableName,
                                    QSqlDatabase& Target)
{
  ImportSheet(SourceFile, Sheet, TableName, Target);
}

void TWorkbookImporter::Import(const QString& WorkbookFile, QSqlDatabase& Target)
{
  TWorkbook book;
  try {
    book = LoadWorkbook(WorkbookFile);
  } catch (const EWorkbookError& error) {
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, error.Message());
  }
  Target.transaction();
  try {
    for (const TWorksheet& sheet : book.Sheets)
      ImportSheet(WorkbookFile, sheet, sheet.Name + QLatin1Char('$'), Target);
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}
