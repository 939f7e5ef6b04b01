#include "printengine/KXPPrintJob.h"

#include "platform/Exceptions.h"
#include "platform/FolderWriteProblem.h"
#include "platform/PdfJoiner.h"
#include "printengine/KXPPdfPart.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintQueue.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPTempFolderWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <typeinfo>

// The PDF file a job's printer writes, under a name of its own beside the
// chosen one until the job commits it: on the same disk, so that taking the
// chosen name replaces any file of that name in one step.
class TKXPPrintJob::TPdfFileOutput {
public:
  // None when the printer writes no PDF file of its own; a device of a kind
  // of its own may take sheets its own way and is left alone.
  static std::unique_ptr<TPdfFileOutput> For(QPrinter& Device)
  {
    if (typeid(Device) != typeid(QPrinter) || Device.outputFormat() != QPrinter::PdfFormat ||
        Device.outputFileName().isEmpty())
      return nullptr;
    return std::unique_ptr<TPdfFileOutput>(new TPdfFileOutput(Device));
  }

  // The printer gets its chosen name back; a file not committed goes.
  ~TPdfFileOutput()
  {
    FDevice.setOutputFileName(FChosen);
    if (!FCommitted)
      QFile::remove(FWritten);
  }
  TPdfFileOutput(const TPdfFileOutput&) = delete;
  TPdfFileOutput& operator=(const TPdfFileOutput&) = delete;

  // The written file takes the chosen name; raises EKXError when it cannot.
  void Commit()
  {
    if (std::rename(QFile::encodeName(FWritten).constData(), QFile::encodeName(FChosen).constData()) != 0)
      throw EKXError(FolderOr(QString::fromLocal8Bit(std::strerror(errno))));
    FCommitted = true;
  }

private:
  // Names drawn at random meet a file of the same name this often at most.
  static constexpr int MostAttempts = 16;

  explicit TPdfFileOutput(QPrinter& Device) : FDevice(Device), FChosen(Device.outputFileName())
  {
    const QFileInfo Chosen(FChosen);
    // Made new here, with the permissions any new file of the user's gets.
    for (int Attempt = 1; FWritten.isEmpty(); ++Attempt) {
      const QString Name =
          Chosen.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(Chosen.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
      QFile Reserved(Name);
      if (Reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FWritten = Name;
      else if (!QFile::exists(Name) || Attempt == MostAttempts)
        throw EKXError(FolderOr(Reserved.errorString()));
    }
    FDevice.setOutputFileName(FWritten);
  }

  // What keeps the chosen file's folder from taking it, in the folder's words
  // when it shows the cause, else in the system's Reason.
  QString FolderOr(const QString& Reason) const
  {
    const QString Problem = FolderWriteProblem(QFileInfo(FChosen).absolutePath());
    return Problem.isEmpty() ? QStringLiteral("The PDF file could not be put in its folder: %1.").arg(Reason) : Problem;
  }

  QPrinter& FDevice;
  QString FChosen;
  QString FWritten;
  bool FCommitted = false;
};

// The document of a job written in parts: the part its own sheets go into
// and the joiner that puts every part into the device's file in turn.
class TKXPPrintJob::TPartDocument {
public:
  // None unless Printer's device is one of Qt's own writing a PDF: a PDF
  // file, or the spool of a queue the job hands its document to itself.
  static std::unique_ptr<TPartDocument> For(TKXPPrinter& Printer, const QString& Title)
  {
    const QPrinter& Device = Printer.Device();
    const bool PdfFile = Device.outputFormat() == QPrinter::PdfFormat && !Device.outputFileName().isEmpty();
    if (typeid(Device) != typeid(QPrinter) || (!PdfFile && !TKXPQueueHandOver::PrintsToQueue(Device)))
      return nullptr;
    return std::unique_ptr<TPartDocument>(new TPartDocument(Printer, Title, !PdfFile));
  }

  const TKXPPartSettings& Settings() const { return FSettings; }
  int Sheets() const { return FJoinedSheets + (FOwnPart ? FOwnPart->Sheets() : 0); }

  void Send(TKXPPreview& Preview, int Page, int SheetsPerPart)
  {
    if (!FOwnDevice)
      FOwnDevice = FSettings.NewDevice();
    if (!FOwnPart)
      FOwnPart = std::make_unique<TKXPPdfPart>(*FOwnDevice, FSettings, FJoinedSheets, TKXPFreePages::GiveBack);
    FOwnPart->Send(Preview, Page);
    if (FOwnPart->Sheets() == SheetsPerPart)
      JoinOwnPart();
  }

  void Join(TKXPPdfPart& Part)
  {
    if (!FJoiner) {
      FPrinter.SetTitle(FSettings.Title);
      FPrinter.BeginWrittenDoc();
      FDocument.setFileName(FPrinter.DocumentFile());
      if (!FDocument.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKXError(QStringLiteral("The document \"%1\" could not be written: %2")
                           .arg(FSettings.Title, FDocument.errorString()));
      FJoiner = std::make_unique<TPdfJoiner>(FDocument);
    }
    Writing([&] {
      for (const QString& File : Part.Files())
        FJoiner->Append(File);
    });
    FJoinedSheets += Part.Sheets();
    FNeedsWholeMend = FNeedsWholeMend || Part.NeedsWholeMend();
    // The device ends on the last sheet's paper, which a queue's job is
    // given as its media.
    QPrinter& Device = FPrinter.Device();
    Device.setFullPage(true);
    Device.setPageLayout(Part.LastPaper());
  }

  // The document's last part joined, its file ends and goes where it was
  // printed to; false when no sheet was sent.
  bool End()
  {
    if (FOwnPart)
      JoinOwnPart();
    if (!FJoiner)
      return false;
    Writing([&] {
      FJoiner->End();
      if (!FDocument.flush())
        throw EKXError(QStringLiteral("The document \"%1\" could not be written: %2")
                           .arg(FSettings.Title, FDocument.errorString()));
    });
    FDocument.close();
    // Joined from mended parts, the document is mended whole only where a
    // part could not be mended where it stood.
    if (FNeedsWholeMend)
      FPrinter.EndDoc();
    else
      FPrinter.EndMendedDoc();
    return true;
  }

  void Abort()
  {
    FOwnPart.reset();
    FDocument.close();
    FPrinter.Abort();
  }

private:
  TPartDocument(TKXPPrinter& Printer, const QString& Title, bool Spooled)
      : FPrinter(Printer), FSettings(TKXPPartSettings::Of(Printer.Device(), Title, FFolder.path())), FSpooled(Spooled)
  {
    if (!FFolder.isValid())
      throw EKXError(QStringLiteral("The document \"%1\" could not be written: %2").arg(Title, FFolder.errorString()));
  }

  // A write into the document that failed because of its folder (full,
  // read-only) says so: the file's own error may say no more than "Unknown error".
  template <typename TWrite> void Writing(TWrite Write)
  {
    try {
      Write();
    } catch (const EKXError&) {
      // A queue's spool lies in a folder of the print's own in the temporary
      // folder, which goes with the print: the temporary folder is named.
      const QString Problem =
          FSpooled ? TempFolderProblem() : FolderWriteProblem(QFileInfo(FDocument.fileName()).absolutePath());
      if (Problem.isEmpty())
        throw;
      throw EWriteError(Problem);
    }
  }

  void JoinOwnPart()
  {
    const std::unique_ptr<TKXPPdfPart> Part = std::move(FOwnPart);
    // Told while the part still takes its room in the temporary folder.
    WritingThroughTempFolder([&] { Part->End(); });
    Join(*Part);
  }

  TKXPPrinter& FPrinter;
  QTemporaryDir FFolder;
  TKXPPartSettings FSettings;
  std::unique_ptr<TKXPPrinter> FOwnDevice;
  std::unique_ptr<TKXPPdfPart> FOwnPart;
  QFile FDocument;
  std::unique_ptr<TPdfJoiner> FJoiner;
  int FJoinedSheets = 0;
  bool FNeedsWholeMend = false;
  // The document is a queue's spool rather than a PDF file the user named.
  bool FSpooled;
};

TKXPPrintJob::TKXPPrintJob(TKXPPrinter& Printer, const QString& Title)
    : FPrinter(Printer), FWriter(Printer, Title), FPdfFile(TPdfFileOutput::For(Printer.Device())),
      FParts(TPartDocument::For(Printer, Title))
{
}

TKXPPrintJob::~TKXPPrintJob()
{
  Stop();
}

int TKXPPrintJob::PixelsPerInch() const
{
  return FPrinter.PixelsPerInchX();
}

int TKXPPrintJob::SheetsSent() const
{
  return FParts ? FParts->Sheets() : FWriter.Sheets();
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview, int First, int Last)
{
  WritingThroughTempFolder([&] {
    for (int Page = First; Page <= Last; ++Page) {
      if (FParts)
        FParts->Send(Preview, Page, FSheetsPerPart);
      else
        FWriter.Send(Preview, Page);
    }
  });
}

void TKXPPrintJob::AddPages(TKXPPreview& Preview)
{
  AddPages(Preview, 1, Preview.NumPages());
}

int TKXPPrintJob::SheetsToPartEnd() const
{
  return (FSheetsPerPart - SheetsSent() % FSheetsPerPart) % FSheetsPerPart;
}

std::unique_ptr<TKXPPrinter> TKXPPrintJob::NewPartDevice() const
{
  return FParts->Settings().NewDevice();
}

std::unique_ptr<TKXPPdfPart> TKXPPrintJob::NewPart(TKXPPrinter& Device, int SheetsBefore) const
{
  return std::make_unique<TKXPPdfPart>(Device, FParts->Settings(), SheetsBefore, TKXPFreePages::Keep);
}

void TKXPPrintJob::AddPart(TKXPPdfPart& Part)
{
  WritingThroughTempFolder([&] { FParts->Join(Part); });
}

void TKXPPrintJob::EndDocument(bool Deliver)
{
  FFinished = true;
  if (FParts) {
    if (!Deliver || !FParts->End())
      FParts->Abort();
    return;
  }
  if (Deliver)
    FWriter.End();
  else
    FWriter.Abort();
}

void TKXPPrintJob::Finish()
{
  if (FFinished)
    return;
  WritingThroughTempFolder([&] { EndDocument(true); });
  if (FPdfFile) {
    // A job that sent nothing made no document: there is no file to put in place.
    if (SheetsSent() > 0)
      FPdfFile->Commit();
    FPdfFile.reset();
  }
}

void TKXPPrintJob::Stop()
{
  if (FFinished)
    return;
  try {
    EndDocument(false);
  } catch (...) {
    // What was sent is given up whatever ending it raised.
  }
  FPdfFile.reset();
}
