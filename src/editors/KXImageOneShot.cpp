/*
 * Applies one mirror or quarter turn to a picture and encodes the outcome in the picture's own
 * format. The source is checked, decoded at full size, changed, then encoded and decoded again, so
 * Result holds what its bytes really give.
 */
#include "editors/KXImageOneShot.h"

#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"

#include <QTransform>

namespace {

QImage Applied(const QImage& Image, int MenuTag)
{
  switch (MenuTag) {
  case OneShotTag::MirrorLeftRight:
    return Image.mirrored(true, false);
  case OneShotTag::MirrorTopBottom:
    return Image.mirrored(false, true);
  case OneShotTag::TurnClockwise:
    // Positive angles turn clockwise because y grows downwards.
    return Image.transformed(QTransform().rotate(90));
  case OneShotTag::TurnAnticlockwise:
    return Image.transformed(QTransform().rotate(-90));
  default:
    return Image;
  }
}

} // namespace

bool IsEditablePicture(const TPicture& Source)
{
  return Source.Format() != TPictureFormat::pfMetafile && Source.IsDecoded();
}

QImage FullImageOf(const TPicture& Source)
{
  if (Source.Format() != TPictureFormat::pfJPEG)
    return Source.Image();
  // Decoding the bytes anew without the JPEG options brings back the full size.
  return DecodePicture(Source.Bytes()).Image();
}

bool EditedPicture(const QImage& Image, const TPicture& Source, TPicture& Result)
{
  try {
    const QByteArray Bytes = EncodedPicture(Image, Source.Format());
    if (Bytes.isEmpty())
      return false;
    // Assigned only once decoding has succeeded, so an exception leaves Result as it was.
    Result = DecodePicture(Bytes, Source.JPEGOptions());
    return true;
  } catch (const EPictureError&) {
    return false;
  }
}

bool OneshotImageEffect(const TPicture& Source, int MenuTag, TPicture& Result)
{
  if (!IsEditablePicture(Source))
    return false;
  // Covers the full-size decoding, which runs before EditedPicture's own handler.
  try {
    return EditedPicture(Applied(FullImageOf(Source), MenuTag), Source, Result);
  } catch (const EPictureError&) {
    return false;
  }
}
