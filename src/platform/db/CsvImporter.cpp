#include "platform/db/CsvImporter.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

QString TCsvImporter::TableName(const QString& CsvFile)
{
  return QFileInfo(CsvFile).fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral("#csv");
}

QList<QStringList> TCsvImporter::ParseRows(const QString& Text)
{
  QList<QStringList> Rows;
  QStringList Row;
  QString Field;
  bool Quoted = false;
  // A quote opens a quoted field only at the field's start; inside an
  // unquoted field (5" disk) it is one of its characters.
  bool FieldStarted = false;
  bool RowHasContent = false;
  int Line = 1;
  int QuoteLine = 0;
  const auto EndField = [&] {
    Row << Field;
    Field.clear();
    FieldStarted = false;
  };
  const auto EndRow = [&] {
    EndField();
    if (RowHasContent || Row.size() > 1 || !Row.first().isEmpty())
      Rows << Row;
    Row.clear();
    RowHasContent = false;
  };
  for (qsizetype At = 0; At < Text.size(); ++At) {
    const QChar Char = Text.at(At);
    if (Char == QLatin1Char('\n'))
      ++Line;
    if (Quoted) {
      if (Char != QLatin1Char('"'))
        Field += Char;
      else if (At + 1 < Text.size() && Text.at(At + 1) == QLatin1Char('"'))
        Field += Text.at(++At);
      else
        Quoted = false;
    } else if (Char == QLatin1Char('"') && !FieldStarted) {
      Quoted = true;
      QuoteLine = Line;
      FieldStarted = true;
      RowHasContent = true;
    } else if (Char == QLatin1Char(',')) {
      EndField();
      RowHasContent = true;
    } else if (Char == QLatin1Char('\n')) {
      EndRow();
    } else if (Char != QLatin1Char('\r') || At + 1 >= Text.size() || Text.at(At + 1) != QLatin1Char('\n')) {
      Field += Char;
      FieldStarted = true;
    }
  }
  // The rest of the file would be one value: damage, not data.
  if (Quoted)
    throw EReadError(QStringLiteral("the quote opened on line %1 is never closed").arg(QuoteLine));
  if (!Field.isEmpty() || !Row.isEmpty() || RowHasContent)
    EndRow();
  return Rows;
}

void TCsvImporter::Import(const QString& CsvFile, QSqlDatabase& Target)
{
  QFile File(CsvFile);
  if (!File.open(QIODevice::ReadOnly))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read: %2").arg(CsvFile, File.errorString()));
  QList<QStringList> Rows;
  try {
    Rows = ParseRows(DecodeUtf8OrAnsi(File.readAll()));
  } catch (const EReadError& Damage) {
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' is damaged: %2.").arg(CsvFile, Damage.Message()));
  }
  // The first line names the columns, and no name may hold a NUL.
  if (!Rows.isEmpty() && Rows.first().join(QString()).contains(QChar(0)))
    throw EDatabaseError(
        TDbErrorKind::UnreadableFormat,
        QStringLiteral("'%1' is damaged: its first line, which names the columns, holds a NUL byte.").arg(CsvFile));
  QList<TWorksheetCell> Cells;
  for (int Row = 0; Row < Rows.size(); ++Row)
    for (int Column = 0; Column < Rows.at(Row).size(); ++Column)
      if (!Rows.at(Row).at(Column).isEmpty())
        Cells.append({Row, Column, Rows.at(Row).at(Column)});
  const TWorksheet Sheet(QFileInfo(CsvFile).fileName(), Cells);
  if (Sheet.ColumnCount() == 0)
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' holds no values: its first line must name the columns.").arg(CsvFile));
  Target.transaction();
  try {
    TWorkbookImporter::ImportTable(CsvFile, Sheet, TableName(CsvFile), Target);
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}
