#pragma once

#include "printengine/KXPPdfPartEngine.h"

#include <QPrinter>

#include <memory>

// A printer whose documents TKXPPdfPartEngine writes: parts of a merged
// print, set up and drawn on as any PDF printer of Qt's.
class TKXPPdfPartPrinter : public QPrinter {
public:
  TKXPPdfPartPrinter();
  ~TKXPPdfPartPrinter() override;
  TKXPPdfPartPrinter(const TKXPPdfPartPrinter&) = delete;
  TKXPPdfPartPrinter& operator=(const TKXPPdfPartPrinter&) = delete;

  TKXPPdfPartEngine& Engine() { return *FEngine; }

private:
  std::unique_ptr<TKXPPdfPartEngine> FEngine;
};
