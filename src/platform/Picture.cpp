#include "platform/Picture.h"

#include <QPainter>

TPicture::TPicture(TPictureFormat AFormat, const QByteArray& ABytes, const QImage& AImage)
    : FFormat(AFormat), FBytes(ABytes), FImage(AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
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
