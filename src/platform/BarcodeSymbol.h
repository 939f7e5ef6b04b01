#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

// A line of human-readable text of a symbol, in modules.
struct TBarcodeSymbolText {
  QString Text;
  // The point on the baseline the text is aligned to.
  QPointF BaselineModules;
  // The height of the font.
  double SizeModules = 0;
  // 0 centred on the point, 1 starting at it, 2 ending at it.
  int HAlign = 0;
};

// An encoded symbol as vector geometry in modules (narrow bar widths), with
// its quiet zones inside its size. It never changes once made, so every label
// printing the same content shares one.
class TBarcodeSymbol {
public:
  TBarcodeSymbol(QSizeF SizeModules, std::vector<QRectF> Bars, std::vector<TBarcodeSymbolText> Texts);

  QSizeF SizeModules() const { return FSizeModules; }
  const std::vector<QRectF>& Bars() const { return FBars; }
  const std::vector<TBarcodeSymbolText>& Texts() const { return FTexts; }
  // The empty space between the symbol's edge and its first and last bar.
  double QuietLeftModules() const { return FQuietLeftModules; }
  double QuietRightModules() const { return FQuietRightModules; }

private:
  QSizeF FSizeModules;
  std::vector<QRectF> FBars;
  std::vector<TBarcodeSymbolText> FTexts;
  double FQuietLeftModules = 0;
  double FQuietRightModules = 0;
};

using TBarcodeSymbolPtr = std::shared_ptr<const TBarcodeSymbol>;
