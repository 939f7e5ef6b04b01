#include "platform/sheet/XlsReader.h"

#include "platform/ContainedRun.h"
#include "platform/StoppableWait.h"
#include "platform/sheet/XlsRecordScan.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <memory>

namespace {

struct TXlsCloser {
  void operator()(const void* Handle) const { freexl_close(Handle); }
};
using TXlsHandle = std::unique_ptr<const void, TXlsCloser>;

[[noreturn]] void Fail(const QString& FileName, const QString& Why)
{
  throw EWorkbookError(QStringLiteral("'%1' cannot be read as an Excel workbook: %2").arg(FileName, Why));
}

// What the user can do something about, instead of freexl's error number.
QString OpenFailureText(int Code)
{
  switch (Code) {
  case FREEXL_FILE_NOT_FOUND:
    return QStringLiteral("the file cannot be opened");
  case FREEXL_INSUFFICIENT_MEMORY:
    return QStringLiteral("there is not enough memory");
  case FREEXL_CFBF_READ_ERROR:
  case FREEXL_CFBF_SEEK_ERROR:
    return QStringLiteral("the file was cut short");
  case FREEXL_INVALID_CHARACTER:
  case FREEXL_UNSUPPORTED_CHARSET:
    return QStringLiteral("its texts are in a character set that cannot be read");
  default:
    return QStringLiteral("the file is damaged (error %1)").arg(Code);
  }
}

QVariant ValueOf(const FreeXL_CellValue& Cell)
{
  switch (Cell.type) {
  case FREEXL_CELL_INT:
    return static_cast<double>(Cell.value.int_value);
  case FREEXL_CELL_DOUBLE:
    return Cell.value.double_value;
  case FREEXL_CELL_TEXT:
  case FREEXL_CELL_SST_TEXT:
    return QString::fromUtf8(Cell.value.text_value);
  case FREEXL_CELL_DATE:
    return QDate::fromString(QString::fromLatin1(Cell.value.text_value), Qt::ISODate);
  case FREEXL_CELL_DATETIME:
    return QDateTime::fromString(QString::fromLatin1(Cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  case FREEXL_CELL_TIME:
    return QTime::fromString(QString::fromLatin1(Cell.value.text_value), Qt::ISODate);
  default:
    return {};
  }
}

TWorkbook ReadWithFreexl(const QString& FileName)
{
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(FileName).constData(), &raw);
  TXlsHandle handle(raw);
  if (opened != FREEXL_OK)
    Fail(FileName, OpenFailureText(opened));
  unsigned int value = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value != FREEXL_BIFF_PLAIN)
    Fail(FileName, QStringLiteral("the workbook is protected by a password"));
  unsigned int sheetCount = 0;
  // Every workbook holds a worksheet; none listed means the list is damaged.
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0 || sheetCount > 65535)
    Fail(FileName, QStringLiteral("the worksheets cannot be listed"));

  TWorkbook book;
  for (unsigned int number = 0; number < sheetCount; ++number) {
    const auto index = static_cast<unsigned short>(number);
    TWorksheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(raw, index, &name) != FREEXL_OK || !name)
      Fail(FileName, QStringLiteral("the name of worksheet %1 cannot be read").arg(index + 1));
    sheet.Name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(raw, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
      Fail(FileName, QStringLiteral("worksheet %1 cannot be read").arg(index + 1));
    for (unsigned int row = 0; row < rows; ++row)
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK)
          Fail(FileName, QStringLiteral("a cell of worksheet %1 cannot be read").arg(index + 1));
        const QVariant cellValue = ValueOf(cell);
        if (cellValue.isValid())
          sheet.SetCell(static_cast<int>(row), column, cellValue);
      }
    book.Sheets << sheet;
  }
  return book;
}

// freexl reads a worksheet whose records it cannot follow as an empty one,
// or leaves it out; the records themselves tell that from an empty sheet.
void CheckNoWorksheetLost(const QString& FileName, const TWorkbook& Book)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    Fail(FileName, QStringLiteral("the file cannot be opened"));
  const std::optional<QList<TXlsSheetRecords>> stored = ScanXlsSheets(file.readAll());
  if (!stored)
    Fail(FileName, QStringLiteral("the file is damaged: its worksheets cannot be followed"));
  if (stored->size() > Book.Sheets.size())
    Fail(FileName, QStringLiteral("the file is damaged: it lists %1 worksheets, of which only %2 can be read")
                       .arg(stored->size())
                       .arg(Book.Sheets.size()));
  // A longer list than the records show leaves nothing to compare by place.
  if (stored->size() < Book.Sheets.size())
    return;
  for (qsizetype i = 0; i < stored->size(); ++i) {
    const TXlsSheetRecords& records = (*stored)[i];
    const TWorksheet& sheet = Book.Sheets[i];
    if (records.ValueCells > 0 && sheet.Cells().isEmpty())
      Fail(FileName, QStringLiteral("worksheet \"%1\" is damaged: the %2 cells it holds cannot be read")
                         .arg(sheet.Name)
                         .arg(records.ValueCells));
    // An empty sheet names no range; one that names a range but holds no
    // cell at all lost its cells to a damaged record before them.
    if (records.DeclaresCells && records.ValueCells + records.BlankCells == 0)
      Fail(FileName, QStringLiteral("worksheet \"%1\" is damaged: it names a range of cells but none can be found")
                         .arg(sheet.Name));
  }
}

} // namespace

TWorkbook ReadXlsWorkbook(const QString& FileName)
{
  // freexl loops or crashes on some damaged files. A trial read in a child
  // process finds those out; freexl is deterministic, so a file the trial got
  // through is then read here the same way.
  TStoppableWait wait(QStringLiteral("Reading the workbook '%1'...").arg(QFileInfo(FileName).fileName()));
  const TContainedBounds bounds{5 + static_cast<int>(QFileInfo(FileName).size() / (1024 * 1024)), 1024 * 1024,
                                [&wait] { return wait.KeepWaiting(); }};
  switch (RunContained([&FileName] { return !ReadWithFreexl(FileName).Sheets.isEmpty(); }, bounds)) {
  case TContainedEnd::Finished:
  case TContainedEnd::Failed: {
    TWorkbook book = ReadWithFreexl(FileName);
    CheckNoWorksheetLost(FileName, book);
    return book;
  }
  case TContainedEnd::Crashed:
    Fail(FileName, QStringLiteral("the file is damaged: reading it fails"));
  case TContainedEnd::OutOfMemory:
    Fail(FileName, QStringLiteral("there is not enough memory"));
  case TContainedEnd::Stopped:
    Fail(FileName, QStringLiteral("reading it was stopped"));
  case TContainedEnd::TimedOut:
  case TContainedEnd::Chattered:
    break;
  }
  Fail(FileName, QStringLiteral("the file is damaged: reading it does not come to an end"));
}
