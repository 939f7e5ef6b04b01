#include "editors/KXImageOneShot.h"

#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"

#include <QTransform>

namespace {

// The editor works on the whole picture: a JPEG shown at a reduced decoder
// scale is turned at its full size, as its file holds it.
QImage FullImageOf(const TPicture& Source)
{
  if (Source.Format() != TPictureFormat::pfJPEG)
    return Source.Image();
  return DecodePicture(Source.Bytes()).Image();
}

QImage Applied(const QImage& Image, int MenuTag)
{
  switch (MenuTag) {
  case OneShotTag::MirrorLeftRight:
    return Image.mirrored(true, false);
  case OneShotTag::MirrorTopBottom:
    return Image.mirrored(false, true);
  case OneShotTag::TurnClockwise:
    return Image.transformed(QTransform().rotate(90));
  case OneShotTag::TurnAnticlockwise:
    return Image.transformed(QTransform().rotate(-90));
  default:
    return Image;
  }
}

} // namespace

bool OneshotImageEffect(const TPicture& Source, int MenuTag, TPicture& Result)
{
  if (Source.Format() == TPictureFormat::pfMetafile || !Source.IsDecoded())
    return false;
  try {
    const QByteArray Bytes = EncodedPicture(Applied(FullImageOf(Source), MenuTag), Source.Format());
    if (Bytes.isEmpty())
      return false;
    Result = DecodePicture(Bytes, Source.JPEGOptions());
    return true;
  } catch (const EPictureError&) {
    return false;
  }
}
