#include "platform/Exceptions.h"
#include "platform/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes must unpack or be refused without a crash or a hang; a refusal
// leaves no target folder behind, and nothing ever lands beside the folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  QTemporaryDir work;
  const QDir folder(work.path());
  QFile archive(folder.filePath("in.zip"));
  if (!archive.open(QIODevice::WriteOnly) ||
      archive.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size)) != static_cast<qint64>(Size))
    std::abort();
  archive.close();
  bool refused = false;
  try {
    UnzipArchive(folder.filePath("in.zip"), folder.filePath("out"));
  } catch (const EZipError&) {
    refused = true;
  }
  if (refused && QFile::exists(folder.filePath("out")))
    std::abort();
  const QStringList beside = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : beside)
    if (name != "in.zip" && name != "out")
      std::abort();
  return 0;
}
