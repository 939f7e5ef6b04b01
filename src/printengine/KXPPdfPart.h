#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

class TKXPPreview;
class TKXPPrinter;
class TKXPSheetWriter;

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
};

// A run of a document's sheets written as a PDF file of its own, by a device
// made like the document's: runs written side by side on several threads are
// joined into the document in order. A part is written on one thread, from
// its first sheet to End.
class TKXPPdfPart {
public:
  // The part whose first sheet is sheet SheetsBefore + 1 of the document,
  // written to a file named after that number.
  TKXPPdfPart(const TKXPPartSettings& Settings, int SheetsBefore);
  // A part not joined leaves no file.
  ~TKXPPdfPart();
  TKXPPdfPart(const TKXPPdfPart&) = delete;
  TKXPPdfPart& operator=(const TKXPPdfPart&) = delete;

  // Sends page Page of Preview as the part's next sheet; raises with the
  // reason when the device cannot start or take it.
  void Send(TKXPPreview& Preview, int Page);
  // Ends the part's file: its fonts are embedded on the thread that drew them.
  void End();
  int Sheets() const;
  // The paper of the part's last sheet.
  QPageLayout LastPaper() const;
  const QString& File() const { return FFile; }

private:
  QString FFile;
  std::unique_ptr<TKXPPrinter> FPrinter;
  std::unique_ptr<TKXPSheetWriter> FWriter;
};
