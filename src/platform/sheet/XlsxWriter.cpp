#include "platform/sheet/XlsxWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

[[noreturn]] void Fail(const QString& FileName, const QString& Why)
{
  throw EWorkbookError(QStringLiteral("'%1' cannot be written: %2").arg(FileName, Why));
}

lxw_datetime ToLxw(const QDate& Date, const QTime& Time)
{
  lxw_datetime value{};
  if (Date.isValid()) {
    value.year = Date.year();
    value.month = Date.month();
    value.day = Date.day();
  }
  value.hour = Time.hour();
  value.min = Time.minute();
  value.sec = Time.second() + Time.msec() / 1000.0;
  return value;
}

class TWorkbookWriter {
public:
  TWorkbookWriter(const QString& Target, const QString& Temporary)
      : FTarget(Target), FBook(workbook_new(QFile::encodeName(Temporary).constData()))
  {
    if (!FBook)
      Fail(Target, QStringLiteral("the file cannot be created"));
    FDate = workbook_add_format(FBook);
    format_set_num_format(FDate, "yyyy-mm-dd");
    FTime = workbook_add_format(FBook);
    format_set_num_format(FTime, "hh:mm:ss");
    FDateTime = workbook_add_format(FBook);
    format_set_num_format(FDateTime, "yyyy-mm-dd hh:mm:ss");
  }

  void AddSheet(const TWorksheet& Sheet, int Number)
  {
    QByteArray name = Sheet.Name.toUtf8();
    if (name.isEmpty() || workbook_validate_sheet_name(FBook, name.constData()) != LXW_NO_ERROR)
      name = QStringLiteral("Sheet%1").arg(Number).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(FBook, name.constData());
    if (!sheet)
      Fail(FTarget, QStringLiteral("the worksheet \"%1\" cannot be added").arg(Sheet.Name));
    // Only the cells that hold a value: a sheet with one far-away cell is
    // written as fast as one with a near one.
    for (const TWorksheetCell& cell : Sheet.Cells())
      WriteCell(sheet, cell.Row, cell.Column, cell.Value);
  }

  void Close()
  {
    const lxw_error error = workbook_close(FBook);
    FBook = nullptr;
    if (error != LXW_NO_ERROR)
      Fail(FTarget, QString::fromUtf8(lxw_strerror(error)));
  }

  ~TWorkbookWriter()
  {
    if (FBook)
      workbook_close(FBook);
  }
  TWorkbookWriter(const TWorkbookWriter&) = delete;
  TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

private:
  void WriteCell(lxw_worksheet* Sheet, int Row, int Column, const QVariant& Value)
  {
    const auto row = static_cast<lxw_row_t>(Row);
    const auto column = static_cast<lxw_col_t>(Column);
    lxw_error error = LXW_NO_ERROR;
    switch (Value.typeId()) {
    case QMetaType::UnknownType:
      return;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
      error = worksheet_write_number(Sheet, row, column, Value.toDouble(), nullptr);
      break;
    case QMetaType::Bool:
      error = worksheet_write_boolean(Sheet, row, column, Value.toBool() ? 1 : 0, nullptr);
      break;
    case QMetaType::QDate: {
      lxw_datetime date = ToLxw(Value.toDate(), QTime(0, 0));
      error = worksheet_write_datetime(Sheet, row, column, &date, FDate);
      break;
    }
    case QMetaType::QTime: {
      lxw_datetime time = ToLxw(QDate(), Value.toTime());
      error = worksheet_write_datetime(Sheet, row, column, &time, FTime);
      break;
    }
    case QMetaType::QDateTime: {
      const QDateTime stamp = Value.toDateTime();
      lxw_datetime dateTime = ToLxw(stamp.date(), stamp.time());
      error = worksheet_write_datetime(Sheet, row, column, &dateTime, FDateTime);
      break;
    }
    default: {
      const QString text = Value.toString();
      if (!text.isEmpty())
        error = worksheet_write_string(Sheet, row, column, text.toUtf8().constData(), nullptr);
    }
    }
    if (error != LXW_NO_ERROR)
      Fail(FTarget, QStringLiteral("cell %1 of row %2: %3")
                        .arg(Column + 1)
                        .arg(Row + 1)
                        .arg(QString::fromUtf8(lxw_strerror(error))));
  }

  QString FTarget;
  lxw_workbook* FBook;
  lxw_format* FDate = nullptr;
  lxw_format* FTime = nullptr;
  lxw_format* FDateTime = nullptr;
};

} // namespace

void WriteXlsxWorkbook(const TWorkbook& Book, const QString& FileName)
{
  const QFileInfo target(FileName);
  const QString temporary = target.absoluteDir().filePath(QStringLiteral(".~") + target.fileName());
  try {
    TWorkbookWriter writer(FileName, temporary);
    int number = 0;
    for (const TWorksheet& sheet : Book.Sheets)
      writer.AddSheet(sheet, ++number);
    if (Book.Sheets.isEmpty())
      writer.AddSheet(TWorksheet(), 1);
    writer.Close();
  } catch (...) {
    QFile::remove(temporary);
    throw;
  }
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(FileName).constData()) != 0) {
    QFile::remove(temporary);
    Fail(FileName, QStringLiteral("the new workbook cannot take the old one's place"));
  }
}
