#include "datamerge/uDataPreview.h"

#include "common/uCommonMessages.h"
#include "platform/Exceptions.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
      btnPrevPage(Button(this, "btnPrevPage", QStringLiteral("이  전"))),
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

  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  for (QPushButton* button : {btnPrevPage, btnNextPage, btnZPlus, btnZMinus, btnZToFit})
    row->addWidget(button);
  row->addStretch(1);
  row->addWidget(cbPrinterName);
  row->addWidget(btnPrintSetup);
  row->addWidget(btnPrint);
  column->addLayout(row);
  column->addWidget(kxDataPreview, 1);

  MakeDevice = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
  AskPdfFileName = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF file"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
  };
  ExecPrinterSetup = [this](QPrinter& Device) { return QPageSetupDialog(&Device, this).exec() == QDialog::Accepted; };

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

void TfrmDataPreview::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (!mbFirstShow) {
    FillPrinters();
    mbFirstShow = true;
  }
  UpdatePageButtons();
}

// Without a reachable printer service only the PDF file remains.
void TfrmDataPreview::FillPrinters()
{
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  cbPrinterName->clear();
  cbPrinterName->addItems(printers);
  cbPrinterName->addItem(PdfFileEntry);
  const int current = static_cast<int>(printers.indexOf(QPrinterInfo::defaultPrinterName()));
  cbPrinterName->setCurrentIndex(current >= 0 ? current : cbPrinterName->count() - 1);
}

void TfrmDataPreview::UpdatePageButtons()
{
  btnPrevPage->setEnabled(Preview().CurrentPage() > 1);
  btnNextPage->setEnabled(Preview().CurrentPage() < Preview().NumPages());
}

void TfrmDataPreview::btnPrintSetupClick()
{
  if (cbPrinterName->currentText() == PdfFileEntry)
    return;
  std::unique_ptr<QPrinter> device = MakeDevice();
  device->setPrinterName(cbPrinterName->currentText());
  if (!ExecPrinterSetup(*device))
    return;
  const int found = cbPrinterName->findText(device->printerName());
  if (found >= 0)
    cbPrinterName->setCurrentIndex(found);
}

std::unique_ptr<QPrinter> TfrmDataPreview::ChosenDevice()
{
  const QString name = cbPrinterName->currentText();
  std::unique_ptr<QPrinter> device = MakeDevice();
  if (name == PdfFileEntry || name.isEmpty()) {
    const QString file = AskPdfFileName();
    if (file.isEmpty())
      return nullptr;
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(file);
    return device;
  }
  device->setPrinterName(name);
  if (!device->isValid()) {
    WarningBoxOwned(
        parentWidget(),
        QStringLiteral("The printer \"%1\" cannot be used: it is not installed or not reachable.").arg(name));
    return nullptr;
  }
  return device;
}

void TfrmDataPreview::PrintReport()
{
  if (!DrawReport || !DrawReport(Preview(), false))
    return;
  Preview().Title = QStringLiteral("Quorvel Report [%1]").arg(Preview().Title);
  if (parentWidget()) {
    parentWidget()->raise();
    parentWidget()->activateWindow();
  }
  std::unique_ptr<QPrinter> device = ChosenDevice();
  if (!device)
    return;
  TKXPPrinter printer(std::move(device));
  TKXPPrintJob job(printer, Preview().Title);
  job.AddPages(Preview());
  job.Finish();
}

// The window goes away while the report is drawn again and printed, and
// closes afterwards whatever happened.
void TfrmDataPreview::btnPrintClick()
{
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
