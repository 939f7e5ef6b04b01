#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray ReadAll(const QString& FileName)
{
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Any bytes must read without a crash or a hang. A file that does not decode
// whole is never written; one that does takes a new value and reads it back
// with its other values unchanged.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  static QTemporaryDir work;
  const QString fileName = QDir(work.path()).filePath("fuzz.ini");
  const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    std::abort();
  file.close();

  TIniFile ini(fileName);
  const QString before = ini.ReadString("Main", "Name");
  const int number = ini.ReadInteger("Main", "Count", 0);
  const auto values = ini.ReadSectionValues("Main");
  if (values.value("name", QString()) != before && values.contains("name"))
    std::abort();
  try {
    ini.WriteString("Fuzz", "Written", "value");
  } catch (const EWriteError&) {
    if (ReadAll(fileName) != bytes)
      std::abort();
    return 0;
  }
  if (!ini.DamageText().isEmpty())
    std::abort();
  const TIniFile again(fileName);
  if (again.ReadString("Fuzz", "Written") != "value" || again.ReadString("Main", "Name") != before ||
      again.ReadInteger("Main", "Count", 0) != number)
    std::abort();
  return 0;
}
