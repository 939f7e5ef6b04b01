#include "datamerge/KXReportTemplate.h"
#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes must read without a crash or a hang, or be refused with a
// message. What was read writes a template that reads back to the same text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  TKXPreviewInfo info;
  TKXColumnList columns;
  try {
    ReadReportTemplate(DecodeUtf8OrAnsi(bytes), info, columns);
  } catch (const EKXError&) {
    return 0;
  }
  const QByteArray written = ReportTemplateText(info, columns);
  TKXPreviewInfo again;
  TKXColumnList againColumns;
  ReadReportTemplate(DecodeUtf8OrAnsi(written), again, againColumns);
  if (ReportTemplateText(again, againColumns) != written)
    std::abort();
  return 0;
}
