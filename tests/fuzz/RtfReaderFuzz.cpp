#include "FuzzApplication.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

// Any bytes must read without a crash, a hang or runaway memory, and what was
// read must write and read again.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  StartFuzzApplication<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  QTextDocument document;
  ReadRtf(rtf, document);
  QTextDocument again;
  ReadRtf(WriteRtf(document), again);
  return 0;
}
