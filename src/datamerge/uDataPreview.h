#pragma once

#include "printengine/KXPWaitGuard.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPageLayout;
class QPrinter;
class QPushButton;
class TKXPPreview;
class TKXPPrinter;
class TKXPPreviewControl;
class TKXPPrinterChoice;

// The preview of a data-list report: its pages at a zoom, page buttons, the
// printer choice (a PDF file among the printers, filled in once the print
// system answers) and Print, which draws the report again whole and sends
// every page.
class TfrmDataPreview : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDataPreview(QWidget* Owner = nullptr);
  ~TfrmDataPreview() override;

  TKXPPreview& Preview();
  // Previous and next enabled exactly when there is a page that way.
  void UpdatePageButtons();
  void btnPrintClick();
  // The print system named its printers.
  bool PrintersKnown() const;

  // Draws the report into the preview; false when it failed or was stopped.
  std::function<bool(TKXPPreview& Preview, bool FirstPageOnly)> DrawReport;
  // The PDF file a print to the PDF entry writes; empty cancels the print.
  std::function<QString()> AskPdfFileName;
  // The device a print to a PDF file writes with.
  std::function<std::unique_ptr<QPrinter>()> MakeDevice;
  // The system's printer set-up for Device; true when the user confirmed.
  std::function<bool(QPrinter& Device)> ExecPrinterSetup;
  // Lays the report out again on the paper and orientation the printer
  // set-up chose, so that the preview shows what prints; false when the
  // report cannot be printed on that paper.
  std::function<bool(const QPageLayout& Paper)> UsePaper;

  TKXPPreviewControl* kxDataPreview;
  QComboBox* cbPrinterName;
  // Says when the print system does not answer or has no printer.
  QLabel* lbNoPrinter;
  QPushButton *btnPrevPage, *btnNextPage, *btnZPlus, *btnZMinus, *btnZToFit, *btnPrint, *btnPrintSetup;
  bool mbFirstShow = false;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void btnPrintSetupClick();
  // The chosen printer (the preview's own) or a PDF file the user names; none
  // when cancelled, or after a message naming a printer that takes no jobs.
  TKXPPrinter* ChosenPrinter();
  std::unique_ptr<TKXPPrinter> ChosenFile();
  void PrintReport();

  std::unique_ptr<TKXPPrinter> FFilePrinter;
  TKXPPrinterChoice* FPrinterChoice = nullptr;
  TKXPWaitGuard FWaits{*this};
};
