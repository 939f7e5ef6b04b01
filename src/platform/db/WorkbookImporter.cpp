#include "platform/db/WorkbookImporter.h"

#include "platform/db/DbError.h"
#include "platform/db/DbFieldType.h"
#include "platform/db/JetSql.h"
#include "platform/db/LeftOutNotice.h"
#include "platform/sheet/Workbook.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Column names from the header row: an empty header becomes F1, F2, … by its
// position and a repeated one gets its position appended.
QStringList ColumnNames(const QList<QVariant>& Header, int Columns)
{
  QStringList names;
  QSet<QString> taken;
  for (int column = 0; column < Columns; ++column) {
    QString name = CellText(Header.value(column)).trimmed();
    if (name.isEmpty() || taken.contains(name.toLower()))
      name = (name.isEmpty() ? QStringLiteral("F") : name) + QString::number(column + 1);
    taken.insert(name.toLower());
    names << name;
  }
  return names;
}

// A column whose values are all numbers, all Yes/No values or all dates gets
// that type, any other column holds text.
QString ColumnType(const TImportColumnSeen& Column)
{
  return Column.Any && Column.Numbers    ? QStringLiteral("DOUBLE")
         : Column.Any && Column.Booleans ? QStringLiteral("LOGICAL")
         : Column.Any && Column.Dates    ? QStringLiteral("DATETIME")
         : Column.Longest > 255          ? QStringLiteral("MEMO")
                                         : QStringLiteral("VARCHAR(255)");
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
  QList<QVariant> header(columns);
  QList<TImportColumnSeen> seen(columns);
  for (const TWorksheetCell& cell : Sheet.Cells()) {
    if (cell.Row == 0)
      header[cell.Column] = cell.Value;
    else
      seen[cell.Column].See(cell.Value);
  }
  TImportedTable table(WorkbookFile, Sheet.Name, TableName, header, seen, Sheet.RowCount(), Target);
  // Rows are walked through the cells they hold and an empty row is one
  // statement, so that a far-away cell costs one row of work, not one per
  // empty place before it.
  const QList<TWorksheetCell>& cells = Sheet.Cells();
  qsizetype next = 0;
  while (next < cells.size() && cells[next].Row == 0)
    ++next;
  for (int row = 1; row < Sheet.RowCount(); ++row) {
    const qsizetype first = next;
    while (next < cells.size() && cells[next].Row == row)
      ++next;
    table.AddRow(cells.mid(first, next - first));
  }
}

} // namespace

void TImportColumnSeen::See(const QVariant& Value)
{
  const int type = Value.typeId();
  Any = true;
  Numbers = Numbers && type == QMetaType::Double;
  Booleans = Booleans && type == QMetaType::Bool;
  Dates = Dates && (type == QMetaType::QDate || type == QMetaType::QDateTime);
  Longest = std::max(Longest, CellText(Value).size());
}

TImportedTable::TImportedTable(const QString& SourceFile, const QString& SheetName, const QString& TableName,
                               const QList<QVariant>& Header, const QList<TImportColumnSeen>& Columns, int RowCount,
                               QSqlDatabase& Target)
    : FInsert(Target), FEmptyRow(Target)
{
  const int columns = static_cast<int>(Columns.size());
  if (columns > MaxColumns)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%4' cannot be opened: the worksheet \"%1\" has %2 columns; a data table "
                                        "holds at most %3. Remove the values beyond column %3 (stray values far to the "
                                        "right count too).")
                             .arg(SheetName)
                             .arg(columns)
                             .arg(MaxColumns)
                             .arg(SourceFile));
  if (qint64(RowCount) * columns > MaxTableCells)
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' cannot be opened: the worksheet \"%2\" spans %3 rows and %4 columns, more "
                       "than the %5 cells a data table may hold. Remove the stray values far below or "
                       "to the right.")
            .arg(SourceFile, SheetName)
            .arg(RowCount)
            .arg(columns)
            .arg(MaxTableCells));
  const QStringList names = ColumnNames(Header, columns);
  QStringList definitions, placeholders;
  for (int column = 0; column < columns; ++column) {
    const QString type = ColumnType(Columns[column]);
    FTextColumns << (type == QLatin1String("MEMO") || type.startsWith(QLatin1String("VARCHAR")));
    definitions << TJetSql::QuoteName(names[column]) + QLatin1Char(' ') + type;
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
  if (!FInsert.prepare(insert))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, FInsert.lastError().text());
  if (!FEmptyRow.prepare(QLatin1String("INSERT INTO ") + table + QLatin1String(" DEFAULT VALUES")))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat, FEmptyRow.lastError().text());
  for (int column = 0; column < columns; ++column)
    FInsert.bindValue(column, QVariant());
}

TImportedTable::~TImportedTable() = default;

void TImportedTable::AddRow(const QList<TWorksheetCell>& Cells)
{
  if (Cells.isEmpty()) {
    ExecOrThrow(FEmptyRow);
    return;
  }
  for (const int column : std::as_const(FFilled))
    FInsert.bindValue(column, QVariant());
  FFilled.clear();
  for (const TWorksheetCell& cell : Cells) {
    FInsert.bindValue(cell.Column, FTextColumns[cell.Column] ? QVariant(CellText(cell.Value))
                                                             : ValueToStorage(cell.Value, TFieldType::ftUnknown));
    FFilled << cell.Column;
  }
  ExecOrThrow(FInsert);
}

void TWorkbookImporter::ImportTable(const QString& SourceFile, const TWorksheet& Sheet, const QString& TableName,
                                    QSqlDatabase& Target)
{
  ImportSheet(SourceFile, Sheet, TableName, Target);
}

void TWorkbookImporter::Import(const QString& WorkbookFile, QSqlDatabase& Target)
{
  TWorkbook book;
  try {
    book = LoadWorkbook(WorkbookFile, TDamagedParts::LeaveOut);
  } catch (const EWorkbookPasswordError& error) {
    throw EDatabaseError(TDbErrorKind::PasswordProtected, error.Message());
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
  TellPartsLeftOut(WorkbookFile, book.LeftOut);
}
