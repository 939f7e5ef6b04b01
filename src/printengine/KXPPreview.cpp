/*
 * Keeps a document as a list of pages, one of them current, and draws a range of them on a
 * printer. Pages are added at the end by NewPage, which makes the new page current, and callers
 * number them from one while the list counts from zero. Construction and Clear both end by making
 * a page, so drawing code has a current page to work on. Size and orientation are kept here for
 * the whole document, and changes to them run through UpdatePreview, which tells the listener to
 * redraw. Printing sets DrawState for the length of the job and puts it back to dsPreview.
 */
#include "printengine/KXPPreview.h"

#include "platform/MessagePresenter.h"
#include "platform/Rounding.h"
#include "printengine/KXPPrinter.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QTime>

#include <algorithm>

void ShowPreviewError(const QString& AClassName, const QString& AMessage)
{
  PresentMessage(nullptr, QGuiApplication::applicationDisplayName(), AClassName + " Error...\r\r" + AMessage,
                 TMessageIcon::Information, TMessageButtons::Ok);
}

TKXPPreview::TKXPPreview(TKXPPrinter* APrinter)
    : FPrinter(APrinter), FCanvas(std::make_unique<TKXPCanvas>(*this)), FHeader(std::make_unique<TKXPHeader>(*this)),
      FFooter(std::make_unique<TKXPFooter>(*this))
{
  FUpdating = true;
  FPrintBorder.SetAsUnits(1200);
  // The size is set before the first page is made, so that page and its OnNewPage find the
  // document's dimensions in place.
  SetPaperSize(A4);
  NewPage();
  FUpdating = false;
  FPreviewState = KXPIdle;
  UpdatePreview();
}

TKXPPreview::~TKXPPreview() = default;

// The printer given at construction wins; without one, a printer is made at the first call and
// kept, so settings made through one call hold for the next.
TKXPPrinter& TKXPPreview::PrinterDevice() const
{
  if (FPrinter)
    return *FPrinter;
  if (!FOwnPrinter)
    FOwnPrinter = std::make_unique<TKXPPrinter>();
  return *FOwnPrinter;
}

void TKXPPreview::ShowError(const QString& AMessage) const
{
  ShowPreviewError(QStringLiteral("TKXPPreview"), AMessage);
}

void TKXPPreview::ShowCurrentPage()
{
  if (OnUpdatePreview)
    OnUpdatePreview();
}

void TKXPPreview::NewPage()
{
  // The earlier value is put back at the end, so a call made while the constructor is updating
  // does not end that update early.
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  FPages.push_back(std::make_unique<TKXPPage>(*this));
  // NumPages already counts the page just added: with FPagesBefore at 4, the first page gets
  // number 5.
  FPages.back()->SetPageNum(FPagesBefore + NumPages());
  SetCurrentPage(NumPages());
  if (OnNewPage)
    OnNewPage();
  FUpdating = wasUpdating;
}

// A number outside 1 to NumPages shows an error and leaves the current page as it was. The
// listeners run after both fields are set, so they see the new page.
void TKXPPreview::SetCurrentPage(int Value)
{
  if (Value < 1 || Value > NumPages()) {
    ShowError(QStringLiteral("Page is out of range."));
    return;
  }
  FCurrentPageNum = Value;
  FCurrentPage = FPages.at(Value - 1).get();
  ShowCurrentPage();
  if (OnPageChange)
    OnPageChange(Value);
}

void TKXPPreview::FirstPage()
{
  if (FCurrentPageNum < 2)
    return;
  SetCurrentPage(1);
  if (OnPageChange)
    OnPageChange(FCurrentPageNum);
}

void TKXPPreview::PreviousPage()
{
  if (FCurrentPageNum < 2)
    return;
  SetCurrentPage(FCurrentPageNum - 1);
  if (OnPageChange)
    OnPageChange(FCurrentPageNum);
}

void TKXPPreview::NextPage()
{
  if (FCurrentPageNum >= NumPages())
    return;
  SetCurrentPage(FCurrentPageNum + 1);
  if (OnPageChange)
    OnPageChange(FCurrentPageNum);
}

void TKXPPreview::LastPage()
{
  if (FCurrentPageNum >= NumPages())
    return;
  SetCurrentPage(NumPages());
  if (OnPageChange)
    OnPageChange(FCurrentPageNum);
}

// Index is the place in this document counted from one, not the printed number, which FPagesBefore
// shifts. Out of range, it shows an error and gives the current page.
TKXPPage& TKXPPreview::GetPage(int Index)
{
  if (Index < 1 || Index > NumPages()) {
    ShowError(QStringLiteral("Page is out of range."));
    return *FCurrentPage;
  }
  return *FPages.at(Index - 1);
}

void TKXPPreview::Clear()
{
  FUpdating = true;
  // Done before the objects are destroyed, so the canvas keeps no hold on one of them.
  FCanvas->ForgetLastObject();
  for (const auto& page : FPages) {
    page->ClearObjects();
    if (OnCanvasChange)
      OnCanvasChange(this);
  }
  FPages.clear();
  ChkLoadedData.clear();
  // FCurrentPage only points into FPages, so it dangles once the list is emptied; NewPage below
  // sets it again.
  FCurrentPage = nullptr;
  FCurrentPageNum = 0;
  FPagesBefore = 0;
  FUpdating = false;
  NewPage();
  UpdatePreview();
  if (OnClear)
    OnClear();
}

void TKXPPreview::ClearToPage(int PageNum)
{
  Clear();
  // This must follow Clear, which resets FPagesBefore to 0 and numbers its new page 1. For PageNum
  // 5 it becomes 4, the page is renumbered 5 and the next one gets 6; zero or less counts as 1.
  FPagesBefore = std::max(0, PageNum - 1);
  ActivePage().SetPageNum(FPagesBefore + 1);
}

void TKXPPreview::UpdatePreview()
{
  // Keeps a listener that changes the document during the redraw from starting another redraw
  // inside it.
  if (FPreviewState != KXPIdle)
    return;
  FPreviewState = KXPUpdating;
  FUpdating = true;
  ShowCurrentPage();
  FUpdating = false;
  FPreviewState = KXPIdle;
}

void TKXPPreview::SetPageSize(long double AWidth, long double AHeight, TKXPMeasurement AUnits)
{
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  const int width = MeasureToUnits(AUnits, AWidth);
  const int height = MeasureToUnits(AUnits, AHeight);
  // The sizes are taken as for an upright page: 10 by 20 given in landscape makes a page 20 wide
  // and 10 high.
  FPageWidth.SetAsUnits(FOrientation == KXPPortrait ? width : height);
  FPageHeight.SetAsUnits(FOrientation == KXPPortrait ? height : width);
  FPageSize = Custom;
  FUpdating = wasUpdating;
  UpdatePreview();
  if (OnPageSizeChange)
    OnPageSizeChange();
}

void TKXPPreview::SetPaperSize(TKXPPaperSize Value)
{
  const TKXPPaperDimensions size = PaperDimensions(Value, FTjCWidth, FTjCHeight);
  SetPageSize(size.Width, size.Height, size.Units);
  // Set last, since SetPageSize marks the size as Custom.
  FPageSize = Value;
}

void TKXPPreview::SetOrientation(TKXPOrientation Value)
{
  if (FOrientation == Value)
    return;
  FOrientation = Value;
  // Sorting the two sides rather than swapping them gives the right shape whichever way the page
  // lay before.
  const int larger = std::max(FPageWidth.AsUnits(), FPageHeight.AsUnits());
  const int smaller = std::min(FPageWidth.AsUnits(), FPageHeight.AsUnits());
  FPageWidth.SetAsUnits(Value == KXPLandscape ? larger : smaller);
  FPageHeight.SetAsUnits(Value == KXPLandscape ? smaller : larger);
  UpdatePreview();
}

void TKXPPreview::UsePrinterPageSize()
{
  const TKXPPrinter& printer = PrinterDevice();
  FPageWidth.SetAsUnits(
      static_cast<int>(PixelsToHundredths(printer.GetPrinterPhysicalWidth(), printer.PixelsPerInchX())));
  FPageHeight.SetAsUnits(
      static_cast<int>(PixelsToHundredths(printer.GetPrinterPhysicalHeight(), printer.PixelsPerInchY())));
  FPageSize = Custom;
  if (OnPageSizeChange)
    OnPageSizeChange();
  UpdatePreview();
}

QStringList TKXPPreview::Printers() const
{
  QList<TKXPPrinterInfo> printers;
  EnumeratePrinters(printers);
  QStringList names;
  for (const TKXPPrinterInfo& info : printers)
    names.append(info.PrinterName);
  return names;
}

int TKXPPreview::PrinterIndex() const
{
  return PrinterDevice().PrinterIndex();
}

void TKXPPreview::SetPrinterIndex(int Value)
{
  if (!PrinterDevice().SelectPrinter(Value)) {
    ShowError(QStringLiteral("Printer index is out of range."));
    return;
  }
  if (OnChangePrinter)
    OnChangePrinter();
  UpdatePreview();
}

void TKXPPreview::DirectPrint()
{
  DirectPrintRange(1, NumPages());
}

void TKXPPreview::DirectPrintRange(int AStartPage, int AEndPage)
{
  if (BeforePrint)
    BeforePrint();
  TKXPPrinter& printer = PrinterDevice();
  printer.SetOrientation(FOrientation == KXPPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.SetTitle(Title);
  DrawState = dsDirectPrint;
  printer.BeginDoc();
  int printed = 0;
  for (int copy = 1; copy <= PrintCopies; ++copy) {
    for (int k = AStartPage; k <= AEndPage; ++k) {
      GetPage(k).PrintDirect(printer);
      // Asked for only between pages, so no blank sheet trails the job: three pages in two copies
      // make five calls for six sheets.
      if (k < AEndPage)
        printer.NewPage();
      ++printed;
      if (OnPrintProgress)
        OnPrintProgress(printed + 1, NumPages());
    }
    if (copy < PrintCopies)
      printer.NewPage();
  }
  printer.EndDoc();
  DrawState = dsPreview;
  if (AfterPrint)
    AfterPrint();
}

void TKXPPreview::Print()
{
  PrintRange(1, NumPages());
}

void TKXPPreview::PrintCurrentPage()
{
  PrintRange(FCurrentPageNum, FCurrentPageNum);
}

void TKXPPreview::PrintRange(int AStartPage, int AEndPage)
{
  if (BeforePrint)
    BeforePrint();
  TKXPPrinter& printer = PrinterDevice();
  const bool portrait = FOrientation == KXPPortrait;
  const bool turned = PagesPerSheet == KXPTwoPage;
  // Two pages side by side need the sheet turned: portrait pages go on a landscape sheet, and
  // landscape pages on a portrait one.
  printer.SetOrientation(portrait != turned ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.SetTitle(Title);
  DrawState = dsPrint;
  printer.BeginDoc();
  int placed = 0;
  for (int copy = 1; copy <= PrintCopies; ++copy) {
    for (int k = AStartPage; k <= AEndPage; ++k) {
      const TKXPPage& page = GetPage(k);
      bool sheetFull = true;
      if (PagesPerSheet == KXPOnePage) {
        page.PrintOnSheet(printer, 0, 1);
      } else if (PagesPerSheet == KXPTwoPage) {
        page.PrintOnSheet(printer, placed % 2 + 1, 2);
        sheetFull = placed % 2 == 1;
      } else {
        // The second argument tells PrintOnSheet the place on the sheet: 0 for a single page, 1
        // and 2 for two, 3 to 6 for four.
        page.PrintOnSheet(printer, placed % 4 + 3, 4);
        sheetFull = placed % 4 == 3;
      }
      // With four to a sheet, pages 1 to 5 start a new sheet only after page 4; page 5 is the last
      // and asks for none.
      if (k < AEndPage && sheetFull)
        printer.NewPage();
      if (OnPrintProgress)
        OnPrintProgress(placed + 2, NumPages());
      ++placed;
    }
    if (copy < PrintCopies)
      printer.NewPage();
  }
  printer.EndDoc();
  DrawState = dsPreview;
  // Undoes the turn made for two pages a sheet, so the printer is left matching the document.
  if (turned)
    printer.SetOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  if (AfterPrint)
    AfterPrint();
}

QString TKXPPreview::Tokenize(const QString& AText, const TKXPPage& APage) const
{
  return Tokenize(AText, APage.PageNum());
}

QString TKXPPreview::Tokenize(const QString& AText, int PageNum) const
{
  if (!AText.contains(QLatin1Char('{')))
    return AText;
  QString text = AText;
  text.replace(QLatin1String("{DATE}"), QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));
  text.replace(QLatin1String("{TIME}"), QTime::currentTime().toString(QStringLiteral("HH:mm")));
  text.replace(QLatin1String("{PAGE}"), QString::number(PageNum));
  // Counts the pages before this document too, in step with page numbers: 4 before and 3 here give
  // 7. PageNum above is written as given, so the caller's number must already include them.
  text.replace(QLatin1String("{NUMPAGES}"), QString::number(FPagesBefore + NumPages()));
  return text;
}
