#include "platform/Picture.h"

#include <QPainter>

TPicture::TPicture(TPictureFormat AFormat, const QByteArray& ABytes, const QImage& AImage)
    : TPicture(AFormat, ABytes,
               std::make_shared<const TDecodedPicture>(
                   TDecodedPicture{AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied), nullptr, {}}))
{
}

TPicture::TPicture(TPictureFormat AFormat, const QByteArray& ABytes, std::shared_ptr<const TDecodedPicture> ADecoded)
    : FFormat(AFormat), FBytes(ABytes), FDecoded(std::move(ADecoded))
{
}

const QImage& TPicture::Image() const
{
  static const QImage None;
  return FDecoded ? FDecoded->Image : None;
}

const std::shared_ptr<const QPicture>& TPicture::Vector() const
{
  static const std::shared_ptr<const QPicture> None;
  return FDecoded ? FDecoded->Vector : None;
}

QSize TPicture::NaturalSize() const
{
  if (!FDecoded)
    return {0, 0};
  if (FDecoded->Vector)
    return FDecoded->Vector->boundingRect().size();
  return FDecoded->NaturalSize.isValid() ? FDecoded->NaturalSize : FDecoded->Image.size();
}

void TPicture::SetJPEGDecoding(const TJPEGOptions& Options, bool Progressive)
{
  FJPEGOptions = Options;
  FProgressiveEncoding = Progressive;
}

void DrawVectorsInto(QPainter& Painter, const QRectF& Box, const QPicture& Vectors)
{
  const QRect Frame = Vectors.boundingRect();
  if (Frame.isEmpty())
    return;
  const QPaintDevice& Device = *Painter.device();
  Painter.save();
  Painter.translate(Box.topLeft());
  Painter.scale(Box.width() / Frame.width(), Box.height() / Frame.height());
  Painter.translate(-Frame.topLeft());
  Painter.scale(Vectors.logicalDpiX() / static_cast<qreal>(Device.logicalDpiX()),
                Vectors.logicalDpiY() / static_cast<qreal>(Device.logicalDpiY()));
  Painter.drawPicture(0, 0, Vectors);
  Painter.restore();
}
