#include "FuzzApplication.h"
#include "platform/PictureLoader.h"
#include "platform/metafile/MetafilePlayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

// Any bytes either are refused by their headers or play onto a small image
// and load as a picture at their own size, never crashing, hanging or taking
// memory the bytes do not account for.
// AddressSanitizer keeps up to 256 MB of freed memory aside to catch its use
// after free, and the process's pages hold it: over a long run that alone
// doubles what the pictures take and passes the memory limit, though no
// input comes near it. A smaller quarantine still catches a use soon after
// the free, and the limit measures the drawing.
extern "C" const char* __asan_default_options()
{
  return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  StartFuzzApplication<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  const TMetafile Metafile(Bytes);
  if (!Metafile.IsValid())
    return 0;
  QImage Image(64, 64, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::white);
  QPainter Painter(&Image);
  Metafile.Play(Painter, QRectF(4, 4, 56, 56));
  try {
    DecodePicture(Bytes);
  } catch (const EPictureError&) {
    // Too large a picture is refused with a message.
  }
  return 0;
}
