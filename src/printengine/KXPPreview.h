#pragma once

#include "printengine/KXPCanvas.h"
#include "printengine/KXPHeaderFooter.h"
#include "printengine/KXPObjects.h"
#include "printengine/KXPPage.h"
#include "printengine/KXPPageSetup.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TKXPPrinter;
struct TKXPPreviewDocument;

enum TPreviewState : uint8_t { KXPCreating, KXPUpdating, KXPLoading, KXPSaving, KXPZooming, KXPIdle, KXPRendering };
enum TDrawState : uint8_t { dsPreview, dsPrint, dsDirectPrint };
enum TKXPPagesPerSheet : uint8_t { KXPOnePage, KXPTwoPage, KXPFourPage };

// The engine's misuse box: the class name, " Error...", two carriage returns
// and the message, with an OK button. Nothing is raised.
void ShowPreviewError(const QString& AClassName, const QString& AMessage);

// The recorded pages of a print and everything that renders them: the
// recording canvas, the page setup, the header and footer and the printer.
// The window that shows a page at a zoom is built on top of it.
class TKXPPreview : public TKXPDrawContext {
public:
  // Prints on APrinter, which the caller keeps for the preview's life; a
  // preview given none makes its own printer when it first needs one.
  explicit TKXPPreview(TKXPPrinter* APrinter = nullptr);
  ~TKXPPreview() override;

  TKXPCanvas& Canvas() { return *FCanvas; }
  TKXPHeader& Header() { return *FHeader; }
  const TKXPHeader& Header() const { return *FHeader; }
  TKXPFooter& Footer() { return *FFooter; }
  const TKXPFooter& Footer() const { return *FFooter; }
  TKXPMargins& Margins() { return FMargins; }
  const TKXPMargins& Margins() const { return FMargins; }
  TKXPShadow& Shadow() { return FShadow; }
  const TKXPShadow& Shadow() const { return FShadow; }
  TKXPPrinter& PrinterDevice() const;

  // Pages.
  void Clear();
  // Starts afresh with one page numbered PageNum, as though the pages before
  // it had been recorded and dropped: a sheet laid out on its own shows the
  // page number it has in the whole print.
  void ClearToPage(int PageNum);
  void NewPage();
  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();
  int CurrentPage() const { return FCurrentPageNum; }
  // A number outside 1 .. NumPages is refused with the misuse box.
  void SetCurrentPage(int Value);
  int NumPages() const { return static_cast<int>(FPages.size()); }
  // Page Index (1-based), or the current page after the misuse box.
  TKXPPage& GetPage(int Index);
  TKXPPage& ActivePage() { return *FCurrentPage; }
  const TKXPPage& ActivePage() const { return *FCurrentPage; }
  void UpdatePreview();

  // Page setup.
  const TKXPValue& PageWidth() const { return FPageWidth; }
  const TKXPValue& PageHeight() const { return FPageHeight; }
  void SetPageSize(long double AWidth, long double AHeight, TKXPMeasurement AUnits);
  TKXPPaperSize PaperSize() const { return FPageSize; }
  void SetPaperSize(TKXPPaperSize Value);
  TKXPOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TKXPOrientation Value);
  void UsePrinterPageSize();
  long double FTjCWidth = 0;
  long double FTjCHeight = 0;

  // Printing.
  QStringList Printers() const;
  int PrinterIndex() const;
  void SetPrinterIndex(int Value);
  void DirectPrint();
  void DirectPrintRange(int AStartPage, int AEndPage);
  void Print();
  void PrintRange(int AStartPage, int AEndPage);
  void PrintCurrentPage();
  TKXPValue& PrintBorder() { return FPrintBorder; }
  const TKXPValue& PrintBorder() const { return FPrintBorder; }
  int PrintCopies = 1;
  // The pages (numbers as decimal text) whose labels are recorded, for a
  // print that records its pages as they are shown.
  QStringList ChkLoadedData;
  QString Title;
  TKXPPagesPerSheet PagesPerSheet = KXPOnePage;

  // Shape calls let the window repaint while a long print records; a preview
  // that records one object's ink during a paint must not.
  bool RepaintWhileRecording = true;
  // The resolution the recorded pages are drawn at, 0 when not known: text
  // measured as it is recorded is shaped there, once for both.
  double DrawnAtPpi = 0;

  // Rendering.
  bool ClippingEnabled = true;
  bool ClippingInner = false;
  bool ClippingOuter = false;
  bool BackgroundPrint = false;
  int FGraphicPrintMode = 0;
  TDrawState DrawState = dsPreview;
  TPreviewState PreviewState() const { return FPreviewState; }
  void SetPreviewState(TPreviewState Value) { FPreviewState = Value; }
  bool PreviewUpdating() const { return FUpdating; }

  QString Tokenize(const QString& AText, const TKXPPage& APage) const;
  QString Tokenize(const QString& AText, int PageNum) const override;
  int GraphicPrintMode() const override { return FGraphicPrintMode; }

  std::function<void(int)> OnPageChange;
  std::function<void()> OnNewPage;
  std::function<void(const void* Sender)> OnCanvasChange;
  std::function<void()> OnPageSizeChange;
  std::function<void()> OnChangePrinter;
  std::function<void()> OnClear;
  std::function<void()> BeforePrint;
  std::function<void()> AfterPrint;
  std::function<void(int Printed, int Total)> OnPrintProgress;
  // The window showing the current page repaints.
  std::function<void()> OnUpdatePreview;

  // Preview documents: the page setup, margins, shadow, header, footer and
  // every page. A file that cannot be opened, or a damaged one, raises and
  // leaves the preview as it was.
  void SaveToFile(const QString& AFileName);
  void SaveToStream(QIODevice& AStream);
  // Only while the preview is idle; BeforeLoad may refuse the file.
  void LoadFromFile(const QString& AFileName);
  // Blocks from the stream's position to its end, without a version.
  void LoadFromStream(QIODevice& AStream);
  std::function<void(long double FileVersion, bool& LoadFile)> BeforeLoad;
  std::function<void(int Percent)> OnLoadProgess;
  std::function<void(int Percent)> OnSaveProgress;

private:
  void ApplyDocument(TKXPPreviewDocument&& Document);
  void ShowError(const QString& AMessage) const;
  void ShowCurrentPage();

  TPreviewState FPreviewState = KXPCreating;
  bool FUpdating = false;
  TKXPPrinter* FPrinter;
  mutable std::unique_ptr<TKXPPrinter> FOwnPrinter;
  TKXPMargins FMargins;
  TKXPShadow FShadow;
  TKXPValue FPageWidth;
  TKXPValue FPageHeight;
  TKXPPaperSize FPageSize = A4;
  TKXPOrientation FOrientation = KXPPortrait;
  TKXPValue FPrintBorder;
  std::unique_ptr<TKXPCanvas> FCanvas;
  std::unique_ptr<TKXPHeader> FHeader;
  std::unique_ptr<TKXPFooter> FFooter;
  std::vector<std::unique_ptr<TKXPPage>> FPages;
  TKXPPage* FCurrentPage = nullptr;
  int FCurrentPageNum = 0;
  // Pages dropped before the first one held.
  int FPagesBefore = 0;
};
