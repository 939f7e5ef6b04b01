#include "platform/sheet/XlsxReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace {

// The parts an input fills, in the order its pieces come.
const char* const PartNames[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml",
                                 "xl/_rels/workbook.xml.rels"};

const QByteArray DefaultWorkbook =
    R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray DefaultRelations =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";

// An input that is a ZIP package is taken as the workbook file itself, so
// that the package layer is fuzzed too; any other input is cut at "\n--\n"
// into the worksheet, shared texts, styles, workbook and relations parts,
// so that mutations reach the XML readers instead of breaking the package.
void WriteWorkbook(const QByteArray& Input, const QString& File)
{
  if (Input.startsWith("PK")) {
    QFile file(File);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(Input);
    return;
  }
  QList<QByteArray> parts(1);
  for (const QByteArray& line : Input.split('\n')) {
    if (line == "--")
      parts.append(QByteArray());
    else
      parts.last() += line + '\n';
  }
  parts.resize(5);
  if (parts[3].isEmpty())
    parts[3] = DefaultWorkbook;
  if (parts[4].isEmpty())
    parts[4] = DefaultRelations;
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(File).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  for (int i = 0; i < 5; ++i) {
    if (parts[i].isEmpty())
      continue;
    zip_source_t* source = zip_source_buffer(archive, parts[i].constData(), parts[i].size(), 0);
    // Stored, not deflated: packing is not under test and deflating each
    // input would take most of the time.
    const zip_int64_t index = zip_file_add(archive, PartNames[i], source, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

// Any bytes must read into a workbook or give a workbook error, without a
// crash, a hang or memory beyond the bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath("input.xlsx");
  WriteWorkbook(QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size)), file);
  TXlsxLimits limits;
  limits.CellsPerSheet = 100'000;
  limits.SharedTexts = 100'000;
  limits.PartBytes = 16 * 1024 * 1024;
  limits.PackageBytes = 32 * 1024 * 1024;
  try {
    const TWorkbook book = ReadXlsxWorkbook(file, limits);
    for (const TWorksheet& sheet : book.Sheets)
      for (const TWorksheetCell& cell : sheet.Cells())
        CellText(cell.Value);
  } catch (const EWorkbookError&) {
  }
  return 0;
}
