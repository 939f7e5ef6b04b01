#pragma once

#include "printengine/KXPObjects.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <vector>

class TKXPPreview;
class TKXPPrinter;

// One recorded page: its printables in recording order, drawn on any device.
class TKXPPage {
public:
  explicit TKXPPage(const TKXPPreview& AOwner) : FPreview(AOwner) {}

  const std::vector<std::unique_ptr<TKXPBaseObject>>& Objects() const { return FObjects; }
  int PageNum() const { return FPageNum; }
  void SetPageNum(int Value) { FPageNum = Value; }

  void AddObject(std::unique_ptr<TKXPBaseObject> AObject);
  void ClearObjects();
  // Hands the printables over and leaves the page empty.
  std::vector<std::unique_ptr<TKXPBaseObject>> TakeObjects();

  // The page's size at PPI pixels per inch.
  QSize PageSizeInPixels(double PPI) const;

  // Draws the printables, then the header and the footer, on Canvas at PPI with
  // Offset pixels subtracted from every position. Paper leaves the sheet
  // background off unless the preview's BackgroundPrint asks for it. A window
  // passes where it keeps its costly pictures.
  void Render(QPainter& Canvas, double PPI, QPoint Offset, bool OnPaper,
              TKXPKeptPictures* KeptPictures = nullptr) const;

  // The page as the screen shows it: a white image of the page's size at PPI.
  QImage Draw(double PPI) const;

  // The page on the printer's current sheet, positions measured from the
  // physical edge of the paper.
  void PrintDirect(TKXPPrinter& APrinter) const;
  // The page scaled into slot ASlot of a sheet of one, two or four pages.
  void PrintOnSheet(TKXPPrinter& APrinter, int ASlot, int APagesPerSheet) const;
  // This page alone as one document.
  void PrintPage(TKXPPrinter& APrinter) const;

  // The rectangle of slot ASlot on the sheet, in printer pixels.
  static QRect SheetSlot(const TKXPPrinter& APrinter, int ASlot, int APagesPerSheet, int BorderPixels);

  QString FText;

private:
  const TKXPPreview& FPreview;
  std::vector<std::unique_ptr<TKXPBaseObject>> FObjects;
  int FPageNum = 0;
};
