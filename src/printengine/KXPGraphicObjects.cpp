/*
 * Draws stretched pictures and postal barcodes on a painter at a given resolution. Both turn their
 * recorded corner into device pixels with DevicePoint. A picture is played as vectors, through the
 * context's kept pictures where it has them, or drawn as a raster image; a barcode is a row of
 * filled bars chosen by a table of digit patterns.
 */
#include "printengine/KXPGraphicObjects.h"

#include "platform/Picture.h"
#include "platform/Rounding.h"
#include "platform/Units.h"
#include "printengine/KXPKeptPictures.h"

#include <QPainter>

QSize TKXPPicture::SizeInPixels() const
{
  if (IsMetafile())
    return Metafile->boundingRect().size();
  return Image.size();
}

void TKXPGraphicObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const
{
  const QPoint topLeft = DevicePoint(FX, FY, Ppi, Offset);
  const QPoint bottomRight = DevicePoint(X2, Y2, Ppi, Offset);
  const QRect box(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
  if (AType == gtMetafile) {
    if (TKXPKeptPictures* Kept = FPreview.KeptPictures())
      Kept->Draw(ACanvas, box, Metafile);
    else if (Metafile)
      DrawVectorsInto(ACanvas, box, *Metafile);
  } else if (!Bitmap.isNull()) {
    ACanvas.drawImage(box, Bitmap);
  }
  ACanvas.setBrush(Qt::NoBrush);
}

// Digit indexes the table directly, so it must be 0 to 9. For 1 the pattern is 15, binary 001111:
// two empty positions, then four bars.
int ZipDigitPattern(int Digit)
{
  static const int patterns[] = {57, 15, 23, 39, 27, 43, 51, 29, 45, 53};
  return patterns[Digit];
}

void TKXPZipBarcode::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  RecordToBrush(ACanvas, Brush);
  RecordToPen(ACanvas, Pen);
  const QPoint origin = DevicePoint(FX, FY, Ppi, Offset);
  const int barHeight = MMToPixels(KXPZipBarHeight, Ppi);
  if (!Transparent) {
    // Ends with the last bar of seven digits, 70.14 - 1.12 = 69.02 mm, whatever the length of
    // ZipCode.
    const long double backgroundWidth = KXPZipBarPitch * 6 * KXPZipBackgroundDigits - (KXPZipBarPitch - KXPZipBarWidth);
    ACanvas.fillRect(QRect(origin, QSize(MMToPixels(backgroundWidth, Ppi), barHeight)), TColorToQColor(BackColor));
  }
  const QColor bar = TColorToQColor(BarColor);
  const int barWidth = MMToPixels(KXPZipBarWidth, Ppi);
  for (qsizetype i = 0; i < ZipCode.size(); ++i) {
    const QChar character = ZipCode.at(i);
    if (character < QLatin1Char('0') || character > QLatin1Char('9'))
      break;
    const int pattern = ZipDigitPattern(character.unicode() - '0');
    for (int j = 0; j < 6; ++j) {
      if ((pattern & (32 >> j)) == 0)
        continue;
      // Measured from the code's start rather than from the previous bar, so that rounding to
      // pixels does not add up along the code.
      const long double leftMM = HundredthsToMM(FX) + KXPZipBarPitch * 6 * i + KXPZipBarPitch * j;
      const int left = MMToPixels(leftMM, Ppi) - Offset.x();
      ACanvas.fillRect(QRect(left, origin.y(), barWidth, barHeight), bar);
    }
  }
}
