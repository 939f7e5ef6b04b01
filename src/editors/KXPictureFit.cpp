#include "editors/KXPictureFit.h"

#include "document/KXDImage.h"
#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"
#include "platform/Rounding.h"
#include "platform/Units.h"

int LabelWidthPixels(long double LabelWidthMM, int PixelsPerInch, int Zoom)
{
  return static_cast<int>(Round(LabelWidthMM * PixelsPerInch / MMPerInch * Zoom / 100));
}

std::optional<QSize> ReducedPictureSize(QSize Picture, long double LabelWidthMM, int PixelsPerInch, int Zoom)
{
  const int L = LabelWidthPixels(LabelWidthMM, PixelsPerInch, Zoom);
  if (Picture.width() <= 0 || Picture.width() < L || L <= 5)
    return std::nullopt;
  const int w = L - 5;
  return QSize(w, static_cast<int>(Round(static_cast<long double>(Picture.height()) * w / Picture.width())));
}

namespace {

// A data picture takes the reduced size as its box and each record's picture
// is fitted into it; the stand-by picture, when it gave the size, is spent.
bool FitDataPictureToLabel(TKXImage& Image, int Zoom, long double LabelWidthMM)
{
  const bool OwnPicture = Image.Picture().IsDecoded();
  const TPicture Picture = OwnPicture ? Image.Picture() : Image.PictureTmp();
  if (!OwnPicture)
    Image.SetPictureTmp({});
  const std::optional<QSize> Reduced =
      ReducedPictureSize(Picture.NaturalSize(), LabelWidthMM, Image.Designer().PixelsPerInch(), Zoom);
  if (!Reduced || Reduced->height() <= 0)
    return false;
  Image.SetObjectBounds(
      TRect{Image.Left(), Image.Top(), Image.Left() + Reduced->width(), Image.Top() + Reduced->height()});
  Image.DataChange();
  Image.Designer().UpdateSelectedObject(&Image);
  Image.Designer().SetModified(true);
  return true;
}

} // namespace

bool FitPictureToLabel(TKXImage& Image, int Zoom, long double LabelWidthMM)
{
  if (Image.ImageDataStatus())
    return FitDataPictureToLabel(Image, Zoom, LabelWidthMM);
  const TPicture& Picture = Image.Picture();
  const std::optional<QSize> Reduced =
      ReducedPictureSize(Picture.NaturalSize(), LabelWidthMM, Image.Designer().PixelsPerInch(), Zoom);
  if (!Reduced || Reduced->height() <= 0 || !Picture.IsDecoded())
    return false;
  // A metafile keeps its drawing and its bytes: only its box takes the size.
  if (!Picture.Vector()) {
    const QImage Resampled = Picture.Image().scaled(*Reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray Bytes = EncodedPicture(Resampled, Picture.Format());
    if (Bytes.isEmpty())
      return false;
    Image.SetPicture(DecodePicture(Bytes));
  }
  Image.SetObjectBounds(
      TRect{Image.Left(), Image.Top(), Image.Left() + Reduced->width(), Image.Top() + Reduced->height()});
  Image.Designer().UpdateSelectedObject(&Image);
  Image.Designer().SetModified(true);
  return true;
}
