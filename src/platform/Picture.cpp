#include "platform/Picture.h"

TPicture::TPicture(TPictureFormat AFormat, const QByteArray& ABytes, const QImage& AImage)
    : FFormat(AFormat), FBytes(ABytes), FImage(AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
}

void TPicture::SetJPEGDecoding(const TJPEGOptions& Options, bool Progressive)
{
  FJPEGOptions = Options;
  FProgressiveEncoding = Progressive;
}
