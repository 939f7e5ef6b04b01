/*
 * Writes a run of preview sheets into a PDF file of their own, through a device that copies its
 * settings from another printer. Sheets are added in order, then Finish closes the file; after it
 * neither AddSheet nor Sheets may be called.
 */
#include "printengine/KXPPrintSegment.h"

#include "printengine/KXPPreview.h"

#include <QPrinter>

#include <memory>

namespace {

std::unique_ptr<QPrinter> PdfPrinterLike(const QString& File, const QPrinter& Like)
{
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(File);
  Device->setResolution(Like.resolution());
  Device->setColorMode(Like.colorMode());
  Device->setPdfVersion(Like.pdfVersion());
  Device->setCreator(Like.creator());
  Device->setFontEmbeddingEnabled(Like.fontEmbeddingEnabled());
  return Device;
}

} // namespace

TKXPPrintSegment::TKXPPrintSegment(int Number, const QString& File, const QPrinter& Like, const QString& Title)
    : FNumber(Number), FPrinter(std::make_unique<TKXPPrinter>(PdfPrinterLike(File, Like))),
      FWriter(std::make_unique<TKXPSheetWriter>(*FPrinter, Title))
{
}

TKXPPrintSegment::~TKXPPrintSegment() = default;

int TKXPPrintSegment::AddSheet(TKXPPreview& Preview)
{
  // The count before sending is the new sheet's zero-based page: 3 after three sheets.
  const int Page = FWriter->Sheets();
  FWriter->Send(Preview, Preview.CurrentPage());
  return Page;
}

void TKXPPrintSegment::Finish()
{
  // Locals die in reverse order, so the writer goes before its printer, even if End throws.
  const std::unique_ptr<TKXPPrinter> Printer = std::move(FPrinter);
  const std::unique_ptr<TKXPSheetWriter> Writer = std::move(FWriter);
  Writer->End();
}
