#include "printengine/KXPPdfPart.h"

#include "platform/FreeMemory.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPSheetWriter.h"

#include <QDir>
#include <QFile>

TKXPPartSettings TKXPPartSettings::Of(const QPrinter& Device, const QString& Title, const QString& Folder)
{
  return {Device.resolution(), Title, Device.creator(), Device.colorMode(), Folder};
}

namespace {

std::unique_ptr<QPrinter> PartDevice(const TKXPPartSettings& Settings, const QString& File)
{
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(File);
  Device->setResolution(Settings.Resolution);
  Device->setCreator(Settings.Creator);
  Device->setColorMode(Settings.Colors);
  return Device;
}

} // namespace

TKXPPdfPart::TKXPPdfPart(const TKXPPartSettings& Settings, int SheetsBefore)
    : FFile(QDir(Settings.Folder).filePath(QStringLiteral("part%1.pdf").arg(SheetsBefore + 1))),
      FPrinter(std::make_unique<TKXPPrinter>(PartDevice(Settings, FFile))),
      FWriter(std::make_unique<TKXPSheetWriter>(*FPrinter, Settings.Title, SheetsBefore))
{
}

TKXPPdfPart::~TKXPPdfPart()
{
  FPrinter->Abort();
  QFile::remove(FFile);
}

void TKXPPdfPart::Send(TKXPPreview& Preview, int Page)
{
  FWriter->Send(Preview, Page);
}

void TKXPPdfPart::End()
{
  FPrinter->EndPartDoc();
  // Each thread writing parts has a heap of its own, which would keep the
  // most a part ever took.
  GiveBackFreeMemory();
}

int TKXPPdfPart::Sheets() const
{
  return FWriter->Sheets();
}

QPageLayout TKXPPdfPart::LastPaper() const
{
  return FPrinter->Device().pageLayout();
}
