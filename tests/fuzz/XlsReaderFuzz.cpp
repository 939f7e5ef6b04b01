#include "platform/sheet/XlsReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

// Any bytes named .xls must read into a workbook or give a workbook error,
// without a crash, an endless walk or undefined behaviour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath("input.xls");
  QFile output(file);
  output.open(QIODevice::WriteOnly | QIODevice::Truncate);
  output.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size));
  output.close();
  try {
    const TWorkbook book = ReadXlsWorkbook(file);
    for (const TWorksheet& sheet : book.Sheets)
      for (const TWorksheetCell& cell : sheet.Cells())
        CellText(cell.Value);
  } catch (const EWorkbookError&) {
  }
  return 0;
}
