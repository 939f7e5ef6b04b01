#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TKXPPdfPartEngine;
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
  // The Qt the program runs on: the part writer draws only under the Qt it
  // was built with, Qt's writer every sheet otherwise.
  QByteArray RunningQt = qVersion();

  // The settings of Device, whose parts go to Folder.
  static TKXPPartSettings Of(const QPrinter& Device, const QString& Title, const QString& Folder);
  // A device that writes parts so, one part after another, with the
  // program's own part writer. Made once for each thread writing parts:
  // making a device asks the print system for its default printer.
  std::unique_ptr<TKXPPrinter> NewDevice() const;
  // A device of Qt's own PDF writer, for sheets the part writer does not draw.
  std::unique_ptr<TKXPPrinter> NewQtDevice() const;
};

// A run of a document's sheets written as PDF files of its own, by a device
// made like the document's: runs written side by side on several threads are
// joined into the document in order. A part is written on one thread, from
// its first sheet to End, and uses its device until then. Each sheet goes to
// the program's own part writer, unless that writer cannot draw it: then
// it goes to Qt's writer, in a file of its own, after the sheets before it;
// under a Qt other than the one it was built with, every sheet does.
// Which writer takes a sheet depends only on the sheet, never on the thread.
class TKXPPdfPart {
public:
  // The part whose first sheet is sheet SheetsBefore + 1 of the document,
  // written by Device (one of Settings.NewDevice()) to files named after
  // that number; FreePages: whether its writer is alone in the print.
  TKXPPdfPart(TKXPPrinter& Device, const TKXPPartSettings& Settings, int SheetsBefore, TKXPFreePages FreePages);
  // A part not ended gives its document up; a part not joined leaves no file.
  ~TKXPPdfPart();
  TKXPPdfPart(const TKXPPdfPart&) = delete;
  TKXPPdfPart& operator=(const TKXPPdfPart&) = delete;

  // Sends page Page of Preview as the part's next sheet; raises with the
  // reason when the device cannot start or take it.
  void Send(TKXPPreview& Preview, int Page);
  // Ends the part's files, the fonts of Qt's embedded on the thread that
  // drew them and what Qt wrote mended as every PDF the program writes is
  // mended, where it stands; leaves the device free for another part.
  // Raises EKXError when a file cannot be made whole.
  void End();
  // What mending the part would append to it is left to the whole document.
  bool NeedsWholeMend() const { return FNeedsWholeMend; }
  int Sheets() const;
  // The paper of the part's last sheet, once it ended.
  const QPageLayout& LastPaper() const { return FLastPaper; }
  // The part's files in the order of their sheets, once it ended.
  QStringList Files() const;

private:
  // A file of the part: a run of its sheets that one writer wrote.
  struct TRun {
    QString File;
    bool Ours = true;
    int Sheets = 0;
  };

  void OpenRun(bool Ours);
  void EndOwnRun();
  void EndQtRun();
  int SheetsBefore() const { return FSheetsBefore + Sheets(); }

  TKXPPartSettings FSettings;
  int FSheetsBefore;
  TKXPFreePages FFreePages;
  std::vector<TRun> FRuns;
  TKXPPrinter& FDevice;
  TKXPPdfPartEngine& FEngine;
  bool FOwnWriterRuns;
  // The writers of the runs still open, the last of their kind.
  std::unique_ptr<TKXPSheetWriter> FOwnWriter;
  std::size_t FOwnRun = 0;
  std::unique_ptr<TKXPPrinter> FQtDevice;
  std::unique_ptr<TKXPSheetWriter> FQtWriter;
  std::size_t FQtRun = 0;
  QPageLayout FLastPaper;
  bool FNeedsWholeMend = false;
};
