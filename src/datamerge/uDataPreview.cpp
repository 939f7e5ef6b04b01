/*
 * Shows a drawn report in a preview control and prints it to a printer or a PDF file. Drawing,
 * file naming, device creation and printer set-up go through replaceable callbacks. Printing hides
 * the window, draws the report again in full, picks the target and sends all pages as one job.
 * Print and set-up each run under the shared wait guard FWaits, which also has a say in closing,
 * so the code asks it after a wait whether a close came meanwhile.
 */
#include "datamerge/uDataPreview.h"

#include "common/uCommonMessages.h"
#include "platform/Exceptions.h"
#include "printengine/KXPJobFollow.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrintSystem.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPPrinterChoice.h"
#include "printengine/KXPPrinterReadiness.h"
#include "printengine/KXPSetupPaper.h"
#include "printengine/KXPSheetWriter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Auto-default is switched off so that Enter in the dialog does not press whichever button comes
// first.
QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text)
{
  auto* button = new QPushButton(Text, Parent);
  button->setObjectName(QLatin1String(Name));
  button->setAutoDefault(false);
  return button;
}

} // namespace

TfrmDataPreview::TfrmDataPreview(QWidget* Owner)
    : QDialog(Owner), kxDataPreview(new TKXPPreviewControl(this)), cbPrinterName(new QComboBox(this)),
      lbNoPrinter(new QLabel(this)), btnPrevPage(Button(this, "btnPrevPage", QStringLiteral("이  전"))),
      btnNextPage(Button(this, "btnNextPage", QStringLiteral("다  음"))),
      btnZPlus(Button(this, "btnZPlus", QStringLiteral("확  대"))),
      btnZMinus(Button(this, "btnZMinus", QStringLiteral("축  소"))),
      btnZToFit(Button(this, "btnZToFit", QStringLiteral("맞  춤"))), btnPrint(Button(this, "btnPrint", "인쇄")),
      btnPrintSetup(Button(this, "btnPrintSetup", QStringLiteral("프린터설정")))
{
  setObjectName(QStringLiteral("frmDataPreview"));
  setWindowTitle(QStringLiteral("자료 미리보기"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  resize(900, 700);
  kxDataPreview->setObjectName(QStringLiteral("kxDataPreview"));
  kxDataPreview->MinZoom = 20;
  kxDataPreview->MaxZoom = 400;
  kxDataPreview->ZoomIncrement = 20;
  Preview().Margins().SetVisible(false);
  Preview().Header().SetVisible(false);
  Preview().Footer().SetVisible(false);
  cbPrinterName->setObjectName(QStringLiteral("cbPrinterName"));
  cbPrinterName->setMinimumWidth(200);
  lbNoPrinter->setObjectName(QStringLiteral("lbNoPrinter"));
  lbNoPrinter->setWordWrap(true);

  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  for (QPushButton* button : {btnPrevPage, btnNextPage, btnZPlus, btnZMinus, btnZToFit})
    row->addWidget(button);
  row->addStretch(1);
  row->addWidget(cbPrinterName);
  row->addWidget(lbNoPrinter, 1);
  row->addWidget(btnPrintSetup);
  row->addWidget(btnPrint);
  column->addLayout(row);
  column->addWidget(kxDataPreview, 1);

  // These three callbacks get working defaults that an owner may replace, and they are called
  // without a test, so they must not be set to empty. DrawReport and UsePaper have no default and
  // are tested before use.
  MakeDevice = NewPrintDevice;
  AskPdfFileName = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF file"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
  };
  ExecPrinterSetup = [this](QPrinter& Device) {
    QPageSetupDialog Setup(&Device, this);
    new TKXPSetupPaper(Setup, Device.pageLayout(), false);
    return Setup.exec() == QDialog::Accepted;
  };

  connect(btnPrevPage, &QPushButton::clicked, this, [this] {
    Preview().PreviousPage();
    UpdatePageButtons();
  });
  connect(btnNextPage, &QPushButton::clicked, this, [this] {
    Preview().NextPage();
    UpdatePageButtons();
  });
  connect(btnZPlus, &QPushButton::clicked, kxDataPreview, &TKXPPreviewControl::ZoomIn);
  connect(btnZMinus, &QPushButton::clicked, kxDataPreview, &TKXPPreviewControl::ZoomOut);
  connect(btnZToFit, &QPushButton::clicked, kxDataPreview, &TKXPPreviewControl::FitHeight);
  connect(btnPrint, &QPushButton::clicked, this, &TfrmDataPreview::btnPrintClick);
  connect(btnPrintSetup, &QPushButton::clicked, this, &TfrmDataPreview::btnPrintSetupClick);
}

TfrmDataPreview::~TfrmDataPreview() = default;

TKXPPreview& TfrmDataPreview::Preview()
{
  return kxDataPreview->Preview();
}

// The printer choice is created at the first show and only once; until then PrintersKnown answers
// false. The page buttons are refreshed at every show, because the report may have been drawn
// since the last one.
void TfrmDataPreview::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (!mbFirstShow) {
    FPrinterChoice = new TKXPPrinterChoice(*cbPrinterName, *lbNoPrinter);
    mbFirstShow = true;
  }
  UpdatePageButtons();
}

// The guard sees the event first; when it holds the close, the base handler is not reached and the
// dialog stays.
void TfrmDataPreview::closeEvent(QCloseEvent* Event)
{
  if (!FWaits.HoldClose(*Event))
    QDialog::closeEvent(Event);
}

bool TfrmDataPreview::PrintersKnown() const
{
  return FPrinterChoice != nullptr && FPrinterChoice->PrintersKnown();
}

// Pages count from 1: on page 1 of 3 only Next is enabled, on page 3 only Previous, and with a
// single page neither.
void TfrmDataPreview::UpdatePageButtons()
{
  btnPrevPage->setEnabled(Preview().CurrentPage() > 1);
  btnNextPage->setEnabled(Preview().CurrentPage() < Preview().NumPages());
}

// The set-up works on the preview's own printer, so the next print keeps
// every choice made there; it opens on the report's paper, and the paper and
// orientation chosen there become the report's.
void TfrmDataPreview::btnPrintSetupClick()
{
  const TKXPWaitGuard::TRun Run(FWaits);
  const QString Name = cbPrinterName->currentText();
  // Stops when the guard does not let this run in, and when the chosen entry is the PDF file or
  // blank, since neither is a printer with a set-up.
  if (!Run.Entered() || Name == PdfFileEntry || Name.isEmpty())
    return;
  QPrinter& Device = Preview().PrinterDevice().Device();
  const QString Refusal = PointAtAnsweringPrinter(Device, Name);
  // Checked before the refusal is shown, so that a user who has asked to close meanwhile gets no
  // further message.
  if (FWaits.CloseCame())
    return;
  if (!Refusal.isEmpty()) {
    WarningBoxOwned(this, Refusal);
    return;
  }
  Device.setFullPage(true);
  Device.setPageLayout(SheetPaper(Preview()));
  if (!ExecPrinterSetup(Device))
    return;
  // The printer may have been changed inside the set-up dialog. The list follows it when it has
  // that name; findText gives -1 otherwise and the selection stays.
  const int Found = cbPrinterName->findText(Device.printerName());
  if (Found >= 0)
    cbPrinterName->setCurrentIndex(Found);
  // The preview is repainted only when the report accepted the paper. The page buttons follow
  // because another paper can change the number of pages.
  if (UsePaper && UsePaper(Device.pageLayout())) {
    kxDataPreview->update();
    UpdatePageButtons();
  }
}

// A PDF file gets a device of its own; a printer is the preview's own, as set up.
std::unique_ptr<TKXPPrinter> TfrmDataPreview::ChosenFile()
{
  // An empty name means the user cancelled; the null pointer passes through ChosenPrinter to
  // PrintReport, which then sends nothing.
  const QString File = AskPdfFileName();
  if (File.isEmpty())
    return nullptr;
  std::unique_ptr<QPrinter> Device = MakeDevice();
  // Format and file name are set while the device is still held here; the move below hands it to
  // the printer object and leaves Device empty.
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(File);
  return std::make_unique<TKXPPrinter>(std::move(Device));
}

// The caller borrows the result and must not delete it. A PDF printer is owned by FFilePrinter and
// lasts until the next PDF choice replaces it, even a cancelled one; a real printer belongs to the
// preview.
TKXPPrinter* TfrmDataPreview::ChosenPrinter()
{
  const QString Name = cbPrinterName->currentText();
  if (Name == PdfFileEntry || Name.isEmpty()) {
    FFilePrinter = ChosenFile();
    return FFilePrinter.get();
  }
  TKXPPrinter& Own = Preview().PrinterDevice();
  const QString Refusal = PointAtAnsweringPrinter(Own.Device(), Name);
  if (FWaits.CloseCame())
    return nullptr;
  if (!Refusal.isEmpty()) {
    // The parent owns the message because this window is hidden while it prints.
    WarningBoxOwned(parentWidget(), Refusal);
    return nullptr;
  }
  return &Own;
}

void TfrmDataPreview::PrintReport()
{
  // The second argument asks for the whole report rather than its first page. A missing callback
  // or a failed or stopped drawing ends the print before any printer or file name is asked for.
  if (!DrawReport || !DrawReport(Preview(), false))
    return;
  // The current title goes inside the brackets, and the result is also the name of the print job
  // below.
  Preview().Title = QStringLiteral("Quorvel Report [%1]").arg(Preview().Title);
  if (parentWidget()) {
    parentWidget()->raise();
    parentWidget()->activateWindow();
  }
  TKXPPrinter* printer = ChosenPrinter();
  if (printer == nullptr)
    return;
  TKXPPrintJob job(*printer, Preview().Title);
  job.AddPages(Preview());
  job.Finish();
  // Only a job with a positive id can be followed. The warning appears when following it shows
  // that the job is not on its way.
  if (printer->SentJob().Id > 0)
    if (const TKXPJobOutcome outcome = FollowSentJob(printer->SentJob()); !outcome.OnItsWay)
      WarningBoxOwned(parentWidget(), outcome.Message);
}

// The window goes away while the report is drawn again and printed, and
// closes afterwards whatever happened.
void TfrmDataPreview::btnPrintClick()
{
  // Lives until the function returns, so the guard covers the drawing, the printing and the error
  // boxes. A click that comes while another run is active is not let in and leaves the window as
  // it is.
  const TKXPWaitGuard::TRun Run(FWaits);
  if (!Run.Entered())
    return;
  hide();
  try {
    PrintReport();
  } catch (const EKXError& error) {
    ErrorBoxOwned(parentWidget(), error.Message());
  } catch (const std::exception& error) {
    ErrorBoxOwned(parentWidget(), QString::fromLocal8Bit(error.what()));
  }
  accept();
}
