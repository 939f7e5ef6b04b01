#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

class TKXPPreview;
class TKXPPrinter;
class TKXPSheetWriter;
enum class TKXPFreePages;

// How the parts of one document are written: as the document's own device
// would write its sheets, each part a PDF file in Folder.
struct TKXPPartSettings {
  int Resolution = 1200;
  QString Title;
  QString Creator;
  QPrinter::ColorMode Colors = QPrinter::Color;
  QString Folder;

  // The settings of Device, whose parts go to Folder.
  static TKXPPartSettings Of(const QPrinter& Device, const QString& Title, const QString& Folder);
  // A device that writes parts so, one part after another. Made once for
  // each thread writing parts: making a device asks the print system for
  // its default printer.
  std::unique_ptr<TKXPPrinter> NewDevice() const;
};

// A run of a document's sheets written as a PDF file of its own, by a device
// made like the document's: runs written side by side on several threads are
// joined into the document in order. A part is written on one thread, from
// its first sheet to End, and uses its device until then.
class TKXPPdfPart {
public:
  // The part whose first sheet is sheet SheetsBefore + 1 of the document,
  // written by Device (one of Settings.NewDevice()) to a file named after
  // that number; FreePages: whether its writer is alone in the print.
  TKXPPdfPart(TKXPPrinter& Device, const TKXPPartSettings& Settings, int SheetsBefore, TKXPFreePages FreePages);
  // A part not ended gives its document up; a part not joined leaves no file.
  ~TKXPPdfPart();
  TKXPPdfPart(const TKXPPdfPart&) = delete;
  TKXPPdfPart& operator=(const TKXPPdfPart&) = delete;

  // Sends page Page of Preview as the part's next sheet; raises with the
  // reason when the device cannot start or take it.
  void Send(TKXPPreview& Preview, int Page);
  // Ends the part's file, its fonts embedded on the thread that drew them,
  // and mends it as every PDF the program writes is mended, where it
  // stands; leaves the device free for another part. Raises EKXError when
  // the file cannot be made whole.
  void End();
  // What mending the part would append to it is left to the whole document.
  bool NeedsWholeMend() const { return FNeedsWholeMend; }
  int Sheets() const;
  // The paper of the part's last sheet, once it ended.
  const QPageLayout& LastPaper() const { return FLastPaper; }
  const QString& File() const { return FFile; }

private:
  QString FFile;
  TKXPPrinter* FDevice;
  std::unique_ptr<TKXPSheetWriter> FWriter;
  QPageLayout FLastPaper;
  bool FNeedsWholeMend = false;
};
