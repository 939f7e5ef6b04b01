#include "datamerge/UDataManager.h"

#include "common/KXShellServices.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "platform/db/DbError.h"
#include "platform/db/DbFileKind.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Runs VACUUM INTO Target on Source and checks the copy; false leaves no copy.
bool CompactInto(const QString& Source, const QString& Target)
{
  try {
    {
      TDbConnection source;
      source.Open(Source);
      QSqlQuery vacuum(source.Database());
      vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
      vacuum.addBindValue(Target);
      if (!vacuum.exec())
        return false;
    }
    TDbConnection copy;
    copy.Open(Target);
    QSqlQuery check = copy.Select(QStringLiteral("PRAGMA integrity_check"));
    return check.next() && check.value(0).toString() == QLatin1String("ok");
  } catch (const EDatabaseError&) {
    return false;
  }
}

} // namespace

void TfrmDataManager::SaveAsExcel(const QString& FileName)
{
  QString file = FileName;
  QString filter = QStringLiteral("xlsx (*.xlsx)");
  if (file.isEmpty())
    file = AskSaveFileName(QStringLiteral("Save as..."), QStringLiteral("xls (*.xls);;xlsx (*.xlsx)"),
                           FHost.KXDataDir(), filter);
  if (file.isEmpty() || !FDataset || !FDataset->Active())
    return;
  const QFileInfo info(file);
  if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
    // Only the current workbook format is written; any other name is told.
    const QString asked = file;
    file = info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? file + QLatin1Char('x')
                                                                                 : file + QStringLiteral(".xlsx");
    if (!info.suffix().isEmpty())
      InfoBoxOwned(this, QStringLiteral("Only Excel workbooks (.xlsx) are written: the data is saved as \"%1\" "
                                        "instead of \"%2\".")
                             .arg(file, asked));
  }
  QList<TWorksheetCell> cells;
  QList<int> columns;
  for (int column = 0; column < dsMember->columnCount(); ++column)
    if (!dgMember->isColumnHidden(column)) {
      cells.append({0, static_cast<int>(columns.size()), dsMember->FieldName(column)});
      columns << column;
    }
  for (int row = 0; row < dsMember->RecordCount(); ++row) {
    dsMember->GotoRow(row);
    for (int c = 0; c < columns.size(); ++c) {
      const QVariant value = FDataset->Fields(columns[c]).Value();
      if (!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        cells.append({row + 1, c, value});
    }
  }
  TWorkbook book;
  book.Sheets.append(TWorksheet(SelectedGroup().isEmpty() ? QStringLiteral("Sheet1") : SelectedGroup(), cells));
  try {
    WriteXlsxWorkbook(book, file);
  } catch (const EWorkbookError& error) {
    ReportError(error.Message());
  }
}

void TfrmDataManager::CompactDataFile(const QString& FileName)
{
  if (!QFileInfo::exists(FileName))
    return;
  // Access originals are only read; they are never rewritten in place.
  if (DetectDbFileKind(FileName) != TDbFileKind::Sqlite) {
    ShowCatalogMessage(57, this);
    return;
  }
  const QFileInfo info(FileName);
  const QString target = info.dir().filePath(QStringLiteral("New") + info.fileName());
  QFile::remove(target);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool open =
      FDM.connData1.Connected() && QFileInfo(FDM.connData1.FileName()).absoluteFilePath() == info.absoluteFilePath();
  const QString group = SelectedGroup();
  if (open) {
    dsMember->SetDataset(nullptr);
    FDataset.reset();
    FDM.connData1.Close();
  }
  const bool compacted = CompactInto(FileName, target) && std::rename(QFile::encodeName(target).constData(),
                                                                      QFile::encodeName(FileName).constData()) == 0;
  if (!compacted)
    QFile::remove(target);
  if (open) {
    mstrCurrentTableName = group;
    OpenDataFile(FileName, group);
  }
  QApplication::restoreOverrideCursor();
  ShowCatalogMessage(compacted ? 56 : 57, this);
}
