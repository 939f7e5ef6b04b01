#include "printengine/KXPPage.h"

#include "platform/Rounding.h"
#include "printengine/KXPKeptPictures.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"

#include <QPainter>

#include <utility>

void TKXPPage::AddObject(std::unique_ptr<TKXPBaseObject> AObject)
{
  FObjects.push_back(std::move(AObject));
}

void TKXPPage::ClearObjects()
{
  FObjects.clear();
  FObjects.shrink_to_fit();
}

std::vector<std::unique_ptr<TKXPBaseObject>> TKXPPage::TakeObjects()
{
  return std::exchange(FObjects, {});
}

QSize TKXPPage::PageSizeInPixels(double PPI) const
{
  return QSize(static_cast<int>(Round(FPreview.PageWidth().AsInches() * PPI)),
               static_cast<int>(Round(PPI * FPreview.PageHeight().AsInches())));
}

void TKXPPage::Render(QPainter& Canvas, double PPI, QPoint Offset, bool OnPaper, TKXPKeptPictures* KeptPictures) const
{
  const TKXPWindowDrawing Context(FPreview, KeptPictures);
  const QRect pageRect(-Offset, PageSizeInPixels(PPI));
  const TKXPClipping clipping{FPreview.ClippingEnabled, FPreview.ClippingOuter, FPreview.ClippingInner};
  // Hatches are anchored to the page, so every device shows the same pattern.
  Canvas.setBrushOrigin(-Offset);
  for (const auto& object : FObjects) {
    if (OnPaper && object->ShapeType() == 1 && !FPreview.BackgroundPrint)
      continue;
    ClipToItsLabel(Canvas, PPI, *object, clipping, Offset, pageRect);
    object->Draw(Canvas, PPI, Offset, Context);
  }
  // The last label's clip must not cut the header and footer.
  Canvas.setClipping(false);
  if (FPreview.Header().Visible())
    FPreview.Header().Draw(Canvas, PPI, Offset, *this, FPreview.NumPages());
  if (FPreview.Footer().Visible())
    FPreview.Footer().Draw(Canvas, PPI, Offset, *this, FPreview.NumPages());
}

QImage TKXPPage::Draw(double PPI) const
{
  const QSize size = PageSizeInPixels(PPI);
  if (size.isEmpty())
    return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  const int dotsPerMeter = DotsPerMeter(PPI);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  Render(painter, PPI, QPoint(0, 0), false);
  return image;
}

void TKXPPage::PrintDirect(TKXPPrinter& APrinter) const
{
  const QPoint offset(APrinter.GetPrinterOffsetX(), APrinter.GetPrinterOffsetY());
  Render(APrinter.Canvas(), APrinter.PixelsPerInchX(), offset, true);
}

namespace {

QRect FromEdges(int Left, int Top, int Right, int Bottom)
{
  return QRect(Left, Top, Right - Left, Bottom - Top);
}

} // namespace

QRect TKXPPage::SheetSlot(const TKXPPrinter& APrinter, int ASlot, int APagesPerSheet, int BorderPixels)
{
  const int offsetX = APrinter.GetPrinterOffsetX();
  const int offsetY = APrinter.GetPrinterOffsetY();
  const int right = APrinter.GetPrinterPhysicalWidth() - offsetX;
  const int bottom = APrinter.GetPrinterPhysicalHeight() - offsetY;
  if (APagesPerSheet != 2 && APagesPerSheet != 4)
    return FromEdges(-offsetX, -offsetY, right, bottom);
  const QRect area = FromEdges(BorderPixels - offsetX, BorderPixels - offsetY, right, bottom);
  const int areaRight = area.left() + area.width();
  const int areaBottom = area.top() + area.height();
  if (APagesPerSheet == 2) {
    if (APrinter.Orientation() == QPageLayout::Portrait) {
      const int middle = (areaBottom - area.top()) / 2;
      return ASlot == 1 ? FromEdges(area.left(), area.top(), areaRight, middle)
                        : FromEdges(area.left(), middle, areaRight, areaBottom);
    }
    const int middle = areaRight / 2;
    return ASlot == 1 ? FromEdges(area.left(), area.top(), middle, areaBottom)
                      : FromEdges(middle, area.top(), areaRight, areaBottom);
  }
  const int middleX = (area.left() + areaRight) / 2;
  const int middleY = (area.top() + areaBottom) / 2;
  switch (ASlot) {
  case 3:
    return FromEdges(area.left(), area.top(), middleX, middleY);
  case 4:
    return FromEdges(middleX, area.top(), areaRight, middleY);
  case 5:
    return FromEdges(area.left(), middleY, middleX, areaBottom);
  default:
    return FromEdges(middleX, middleY, areaRight, areaBottom);
  }
}

void TKXPPage::PrintOnSheet(TKXPPrinter& APrinter, int ASlot, int APagesPerSheet) const
{
  const int ppi = APrinter.PixelsPerInchX();
  const QSize frame = PageSizeInPixels(ppi);
  if (frame.isEmpty())
    return;
  const QRect slot =
      SheetSlot(APrinter, ASlot, APagesPerSheet, APrinter.InchesToPrinterPixels(FPreview.PrintBorder().AsInches()));
  QPainter& canvas = APrinter.Canvas();
  canvas.save();
  canvas.translate(slot.topLeft());
  canvas.scale(slot.width() / static_cast<qreal>(frame.width()), slot.height() / static_cast<qreal>(frame.height()));
  Render(canvas, ppi, QPoint(0, 0), true);
  canvas.restore();
}

void TKXPPage::PrintPage(TKXPPrinter& APrinter) const
{
  APrinter.SetTitle(FPreview.Title);
  APrinter.BeginDoc();
  PrintOnSheet(APrinter, 0, 1);
  APrinter.EndDoc();
}
