#include "FuzzApplication.h"
#include "platform/PictureLoader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes decode into a picture or are refused with a message, never a
// crash; a stored picture keeps its bytes whatever they hold.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  StartFuzzApplication<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size == 0)
    return 0;
  // The first byte chooses the JPEG settings, the rest is the file.
  TJPEGOptions Options;
  Options.Scale = Data[0] & 3;
  Options.PixelFormat = (Data[0] >> 2) & 1;
  Options.Grayscale = (Data[0] >> 3) & 1;
  Options.Performance = (Data[0] >> 4) & 1;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1));
  try {
    const TPicture Picture = DecodePicture(Bytes, Options);
    if (Picture.Image().isNull() || Picture.Width() <= 0)
      std::abort();
  } catch (const EPictureError& Error) {
    if (Error.Message().isEmpty())
      std::abort();
  }
  const TPicture Stored = StoredPicture(PictureFormatOf(Bytes), Bytes, Options);
  if (!Stored.IsEmpty() && Stored.Bytes() != Bytes)
    std::abort();
  return 0;
}
