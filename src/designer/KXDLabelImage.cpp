#include "designer/KXDLabelImage.h"

#include "designer/KXDBitmapRotation.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace {

void PaintLabel(QImage& Image, const TKXLabelImageBackground& Background,
                const std::function<void(QPainter&)>& DrawObjects)
{
  Image.fill(TColorToQColor(Background.Color));
  QPainter Canvas(&Image);
  if (!Background.Picture.isNull())
    Canvas.drawImage(Image.rect(), Background.Picture);
  DrawObjects(Canvas);
}

} // namespace

QImage RenderLabelImage(QSize Size, const TKXLabelImageBackground& Background, bool Turned, QImage& Work,
                        const std::function<void(QPainter&)>& DrawObjects)
{
  if (!Turned) {
    QImage Image(Size, QImage::Format_RGB32);
    PaintLabel(Image, Background, DrawObjects);
    return Image;
  }
  Work = QImage(Size.transposed(), QImage::Format_RGB32);
  PaintLabel(Work, Background, DrawObjects);
  QImage Image;
  RotateBitmap90(Work, Image);
  return Image;
}

const TKXReadLabelFiles::TObjects& TKXReadLabelFiles::Objects(const QString& FileName, const QByteArray& ReadWay,
                                                              const TRead& Read)
{
  static const TObjects None;
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    FFiles.erase(FileName);
    return None;
  }
  QByteArray Key = ReadWay + File.readAll();
  TFileRead& Kept = FFiles[FileName];
  if (Kept.Key != Key || Key.isEmpty()) {
    QBuffer Bytes;
    Bytes.setData(Key.mid(ReadWay.size()));
    Bytes.open(QIODevice::ReadOnly);
    Kept.Objects = Read(Bytes);
    Kept.Key = std::move(Key);
  }
  return Kept.Objects;
}
