#include "printengine/KXPPdfPartPrinter.h"

TKXPPdfPartPrinter::TKXPPdfPartPrinter()
    : QPrinter(QPrinter::HighResolution), FEngine(std::make_unique<TKXPPdfPartEngine>())
{
  // Set first, the format stays when a file name ending in ".pdf" is given,
  // which would otherwise bring Qt's own writer back.
  setOutputFormat(QPrinter::PdfFormat);
  setEngines(FEngine.get(), FEngine.get());
}

// The printer no longer refers to its engine once the engine goes.
TKXPPdfPartPrinter::~TKXPPdfPartPrinter()
{
  setEngines(nullptr, nullptr);
}
