#include "printengine/KXPPrintPart.h"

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

TKXPPrintPart::TKXPPrintPart(const QString& File, const QPrinter& Like, const QString& Title)
    : FFile(File), FPrinter(PdfPrinterLike(File, Like)), FWriter(FPrinter, Title)
{
}

TKXPPrintPart::~TKXPPrintPart() = default;

int TKXPPrintPart::AddSheet(TKXPPreview& Preview)
{
  const int Page = FWriter.Sheets();
  FWriter.Send(Preview, Preview.CurrentPage());
  return Page;
}

void TKXPPrintPart::Finish()
{
  FEnded = true;
  FWriter.End();
}
