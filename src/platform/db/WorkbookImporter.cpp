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

QString ColumnType(const TWorksheet& Sheet, int Column)
{
  bool numbers = true, booleans = true, dates = true, any = false;
  qsizetype longest = 0;
  for (int row = 1; row < Sheet.RowCount(); ++row) {
    const QVariant value = Sheet.Cell(row, Column);
    if (!value.isValid())
      continue;
    any = true;
    const int type = value.typeId();
    numbers = numbers && type == QMetaType::Double;
    booleans = booleans && type == QMetaType::Bool;
    dates = dates && (type == QMetaType::QDate || type == QMetaType::QDateTime);
    longest = std::max(longest, CellText(value).size());
  }
  if (any && numbers)
    return QStringLiteral("DOUBLE");
  if (any && booleans)
    return QStringLiteral("LOGICAL");
  if (any && dates)
    return QStringLiteral("DATETIME");
  return longest > 255 ? QStringLiteral("MEMO") : QStringLiteral("VARCHAR(255)");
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

void ImportSheet(const TWorksheet& Sheet, QSqlDatabase& Target)
{
  const int columns = Sheet.ColumnCount();
  if (columns == 0)
    return;
  if (columns > MaxColumns)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("The worksheet \"%1\" has %2 columns; a data table holds at most %3. Remove "
                                        "the values beyond column %3 (stray values far to the right count too).")
                             .arg(Sheet.Name)
                             .arg(columns)
                             .arg(MaxColumns));
  const QStringList names = ColumnNames(Sheet, columns);
  QStringList definitions, placeholders;
  QList<bool> textColumns;
  for (int column = 0; column < columns; ++column) {
    const QString type = ColumnType(Sheet, column);
    textColumns << (type == QLatin1String("MEMO") || type.startsWith(QLatin1String("VARCHAR")));
    definitions << TJetSql::QuoteName(names[column]) + QLatin1Char(' ') + type;
    placeholders << QStringLiteral("?");
  }
  const QString table = TJetSql::QuoteName(Sheet.Name + QLatin1Char('$'));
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
  for (int row = 1; row < Sheet.RowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      const QVariant value = Sheet.Cell(row, column);
      query.bindValue(column, !value.isValid()      ? QVariant()
                              : textColumns[column] ? QVariant(CellText(value))
                                                    : ValueToStorage(value, TFieldType::ftUnknown));
    }
    ExecOrThrow(query);
  }
}

} // namespace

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
      ImportSheet(sheet, Target);
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}
