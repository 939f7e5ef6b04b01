#include "FuzzApplication.h"
#include "platform/Exceptions.h"
#include "printengine/KXPPreview.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& WorkFolder()
{
  static QTemporaryDir folder;
  return folder;
}

// Loads Bytes through a file of their own, removed again at once: rewriting
// one file over and over is slow on some disks.
bool Load(TKXPPreview& Preview, const QByteArray& Bytes)
{
  static int count = 0;
  const QString name = QDir(WorkFolder().path()).filePath(QStringLiteral("%1.kxp").arg(++count));
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size())
    std::abort();
  file.close();
  bool loaded = true;
  try {
    Preview.LoadFromFile(name);
  } catch (const EReadError&) {
    loaded = false;
  }
  QFile::remove(name);
  return loaded;
}

QByteArray Saved(TKXPPreview& Preview)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Preview.SaveToStream(buffer);
  return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  StartFuzzApplication<QGuiApplication>(argc, argv);
  return 0;
}

// Any bytes load or raise EReadError without a crash or a hang. A document
// that fails leaves the preview as it was; one that loads has a page to show
// and is written, read and written again to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  TKXPPreview preview;
  preview.NewPage();
  preview.Header().SetCaption("before");
  if (!Load(preview, bytes)) {
    if (preview.NumPages() != 2 || preview.Header().Caption() != "before" || preview.PreviewState() != KXPIdle)
      std::abort();
    return 0;
  }
  if (preview.NumPages() < 1 || preview.PreviewState() != KXPIdle)
    std::abort();
  const QByteArray first = Saved(preview);
  TKXPPreview again;
  if (!Load(again, first) || Saved(again) != first)
    std::abort();
  return 0;
}
