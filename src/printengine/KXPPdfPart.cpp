#include "printengine/KXPPdfPart.h"

#include "platform/Exceptions.h"
#include "platform/PdfRepair.h"
#include "printengine/KXPPdfPartPrinter.h"
#include "printengine/KXPPrintSystem.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPSheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TKXPPartSettings TKXPPartSettings::Of(const QPrinter& Device, const QString& Title, const QString& Folder)
{
  return {Device.resolution(), Title, Device.creator(), Device.colorMode(), Folder};
}

namespace {

std::unique_ptr<TKXPPrinter> DeviceOf(std::unique_ptr<QPrinter> Device, const TKXPPartSettings& Settings)
{
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setResolution(Settings.Resolution);
  Device->setCreator(Settings.Creator);
  Device->setColorMode(Settings.Colors);
  return std::make_unique<TKXPPrinter>(std::move(Device));
}

} // namespace

std::unique_ptr<TKXPPrinter> TKXPPartSettings::NewDevice() const
{
  // A part is a PDF file: the print system, which may hang, is not asked for a default printer.
  const TKXPPrintSystemOutOfReach OutOfReach;
  return DeviceOf(std::make_unique<TKXPPdfPartPrinter>(), *this);
}

std::unique_ptr<TKXPPrinter> TKXPPartSettings::NewQtDevice() const
{
  return DeviceOf(NewPrintDevice(), *this);
}

TKXPPdfPart::TKXPPdfPart(TKXPPrinter& Device, const TKXPPartSettings& Settings, int SheetsBefore,
                         TKXPFreePages FreePages)
    : FSettings(Settings), FSheetsBefore(SheetsBefore), FFreePages(FreePages), FDevice(Device),
      FEngine(dynamic_cast<TKXPPdfPartPrinter&>(Device.Device()).Engine()),
      FOwnWriterRuns(TKXPPdfPartEngine::RunsOn(Settings.RunningQt))
{
}

TKXPPdfPart::~TKXPPdfPart()
{
  if (FOwnWriter)
    FDevice.Abort();
  if (FQtWriter)
    FQtDevice->Abort();
  for (const TRun& Run : FRuns)
    QFile::remove(Run.File);
}

int TKXPPdfPart::Sheets() const
{
  int Sheets = 0;
  for (const TRun& Run : FRuns)
    Sheets += Run.Sheets;
  return Sheets;
}

QStringList TKXPPdfPart::Files() const
{
  QStringList Files;
  for (const TRun& Run : FRuns)
    if (Run.Sheets > 0)
      Files << Run.File;
  return Files;
}

void TKXPPdfPart::OpenRun(bool Ours)
{
  const QString File =
      QDir(FSettings.Folder).filePath(QStringLiteral("part%1-%2.pdf").arg(FSheetsBefore + 1).arg(FRuns.size() + 1));
  FRuns.push_back({File, Ours, 0});
  if (Ours) {
    FDevice.Device().setOutputFileName(File);
    FOwnWriter = std::make_unique<TKXPSheetWriter>(FDevice, FSettings.Title, SheetsBefore(), FFreePages);
    FOwnRun = FRuns.size() - 1;
    return;
  }
  if (!FQtDevice)
    FQtDevice = FSettings.NewQtDevice();
  FQtDevice->Device().setOutputFileName(File);
  FQtWriter = std::make_unique<TKXPSheetWriter>(*FQtDevice, FSettings.Title, SheetsBefore(), FFreePages);
  FQtRun = FRuns.size() - 1;
}

void TKXPPdfPart::Send(TKXPPreview& Preview, int Page)
{
  if (FOwnWriterRuns) {
    if (!FOwnWriter)
      OpenRun(true);
    FOwnWriter->Send(Preview, Page);
    if (!FEngine.PageMissesSomething()) {
      // The sheets Qt's writer took before this one are a whole run.
      if (FQtWriter)
        EndQtRun();
      ++FRuns[FOwnRun].Sheets;
      return;
    }
    FEngine.DropPage();
    // The run ends before this sheet: the sheets after it open a run of their own.
    EndOwnRun();
  }
  if (!FQtWriter)
    OpenRun(false);
  FQtWriter->Send(Preview, Page);
  ++FRuns[FQtRun].Sheets;
}

void TKXPPdfPart::End()
{
  if (FOwnWriter)
    EndOwnRun();
  if (FQtWriter)
    EndQtRun();
}

void TKXPPdfPart::EndOwnRun()
{
  FOwnWriter.reset();
  FDevice.EndPartDoc();
  const TRun& Run = FRuns[FOwnRun];
  if (FEngine.printerState() == QPrinter::Error)
    throw EKXError(QStringLiteral("The document could not be written whole: %1 could not be written.").arg(Run.File));
  // Runs end in the order of their sheets: the last to end holds the part's last sheet.
  if (Run.Sheets == 0)
    QFile::remove(Run.File);
  else
    FLastPaper = FDevice.Device().pageLayout();
}

void TKXPPdfPart::EndQtRun()
{
  FQtWriter.reset();
  FQtDevice->EndPartDoc();
  FLastPaper = FQtDevice->Device().pageLayout();
  const QString& File = FRuns[FQtRun].File;
  // Mended here, on the thread that wrote it, each part's fonts are read
  // once and side by side with the others'. A mend that appends to the file
  // is taken back and left to the whole document: the joiner reads a part's
  // objects from its one table.
  const qint64 Written = QFileInfo(File).size();
  if (const QString Broken = MendWrittenPdf(File); !Broken.isEmpty())
    throw EKXError(QStringLiteral("The document could not be written whole: %1").arg(Broken));
  if (QFileInfo(File).size() != Written) {
    FNeedsWholeMend = true;
    if (!QFile::resize(File, Written))
      throw EKXError(QStringLiteral("The document could not be written whole: %1 cannot be cut back.").arg(File));
  }
}
