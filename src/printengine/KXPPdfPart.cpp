#include "printengine/KXPPdfPart.h"

#include "platform/Exceptions.h"
#include "platform/PdfRepair.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPSheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TKXPPartSettings TKXPPartSettings::Of(const QPrinter& Device, const QString& Title, const QString& Folder)
{
  return {Device.resolution(), Title, Device.creator(), Device.colorMode(), Folder};
}

std::unique_ptr<TKXPPrinter> TKXPPartSettings::NewDevice() const
{
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setResolution(Resolution);
  Device->setCreator(Creator);
  Device->setColorMode(Colors);
  return std::make_unique<TKXPPrinter>(std::move(Device));
}

TKXPPdfPart::TKXPPdfPart(TKXPPrinter& Device, const TKXPPartSettings& Settings, int SheetsBefore,
                         TKXPFreePages FreePages)
    : FFile(QDir(Settings.Folder).filePath(QStringLiteral("part%1.pdf").arg(SheetsBefore + 1))), FDevice(&Device)
{
  Device.Device().setOutputFileName(FFile);
  FWriter = std::make_unique<TKXPSheetWriter>(Device, Settings.Title, SheetsBefore, FreePages);
}

TKXPPdfPart::~TKXPPdfPart()
{
  if (FDevice != nullptr)
    FDevice->Abort();
  QFile::remove(FFile);
}

void TKXPPdfPart::Send(TKXPPreview& Preview, int Page)
{
  FWriter->Send(Preview, Page);
}

int TKXPPdfPart::Sheets() const
{
  return FWriter->Sheets();
}

void TKXPPdfPart::End()
{
  FDevice->EndPartDoc();
  FLastPaper = FDevice->Device().pageLayout();
  FDevice = nullptr;
  // Mended here, on the thread that wrote it, each part's fonts are read
  // once and side by side with the others'. A mend that appends to the file
  // is taken back and left to the whole document: the joiner reads a part's
  // objects from its one table.
  const qint64 Written = QFileInfo(FFile).size();
  if (const QString Broken = MendWrittenPdf(FFile); !Broken.isEmpty())
    throw EKXError(QStringLiteral("The document could not be written whole: %1").arg(Broken));
  if (QFileInfo(FFile).size() != Written) {
    FNeedsWholeMend = true;
    if (!QFile::resize(FFile, Written))
      throw EKXError(QStringLiteral("The document could not be written whole: %1 cannot be cut back.").arg(FFile));
  }
}
