#include "shell/KXStockCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any "SO.ini" must load in one pass without a crash or a hang, and every
// code it lists must be found again.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static QTemporaryDir work;
  QFile file(QDir(work.path()).filePath("SO.ini"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size)) != static_cast<qint64>(Size))
    std::abort();
  file.close();
  const TKXLandscapeCodes codes = TKXLandscapeCodes::Load(work.path());
  for (const QString& code : codes.Codes())
    if (!codes.Contains(code))
      std::abort();
  return 0;
}
