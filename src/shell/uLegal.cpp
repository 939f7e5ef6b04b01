/*
 * Shows the licence agreement as HTML and prints the very document on view. The Print button asks
 * ChosenPrinter for a device and stops quietly when it gets none. The constructor's ChosenPrinter
 * offers the system's print dialog when the print system answers and a PDF file when it does not;
 * as a public member it can be replaced from outside.
 */
#include "shell/uLegal.h"

#include "platform/DesktopServices.h"
#include "platform/FileChooser.h"
#include "platform/MessagePresenter.h"
#include "printengine/KXPPrintSystem.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// The header declares this extern, which gives it external linkage; a const at namespace scope
// would otherwise be visible in this file only.
const QString LicenceTitle = QString::fromUtf8("Quorvel 소프트웨어 최종 사용자 사용권 계약");

namespace {

// Title and address are escaped because they go into HTML. One arg call with both values fills the
// markers in a single pass, so text in the title that looks like a marker is not replaced in turn.
QString LicenceText(const QString& SupportMail)
{
  return QStringLiteral(
             "<h2>%1</h2>"
             "<p>This End User License Agreement is an agreement between you and Quorvel for the Vanta Mark 9 "
             "software, the label catalogue and the documentation that come with it (the software).</p>"
             "<p><b>1. Licence.</b> You may install and use the software on the computers you use for your own "
             "labels, business cards and badges.</p>"
             "<p><b>2. Restrictions.</b> You may not sell, rent or lend the software, nor take it apart beyond "
             "what the law allows.</p>"
             "<p><b>3. Your designs.</b> The designs and data files you make with the software are yours.</p>"
             "<p><b>4. Updates.</b> Updates the software installs are part of the software and fall under this "
             "agreement.</p>"
             "<p><b>5. No warranty.</b> The software is provided as it is. Quorvel is not liable for damage from its "
             "use beyond what the law requires.</p>"
             "<p>Questions about this agreement: <a href=\"mailto:%2\">%2</a></p>")
      .arg(LicenceTitle.toHtmlEscaped(), SupportMail.toHtmlEscaped());
}

} // namespace

TfrmLegal::TfrmLegal(QWidget* Owner, QString SupportMail)
    : QDialog(Owner), memLegal(nullptr), btnPrint(new QPushButton(QStringLiteral("Print"), this)),
      btnOk(new QPushButton(QStringLiteral("Confirm"), this)), FSupportMail(std::move(SupportMail))
{
  setObjectName(QStringLiteral("frmLegal"));
  setWindowTitle(LicenceTitle);
  auto* Text = new QTextBrowser(this);
  Text->setObjectName(QStringLiteral("memLegal"));
  // The browser must not follow links itself, or a click would make it try to load the target in
  // place of the agreement. anchorClicked is emitted all the same.
  Text->setOpenLinks(false);
  // The member is read here because the parameter was already moved from in the initialiser list.
  Text->setHtml(LicenceText(FSupportMail));
  // Any link in the text writes to the maker's support.
  connect(Text, &QTextBrowser::anchorClicked, this,
          [this](const QUrl&) { DesktopServices().OpenUrl(QUrl(QStringLiteral("mailto:") + FSupportMail)); });
  memLegal = Text;
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  ChosenPrinter = [this]() -> std::unique_ptr<QPrinter> {
    // The system's print dialog, and a printer made for it, ask the print
    // system on the window's thread: they come once it answered.
    if (PrintSystemAnswers()) {
      auto Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      // The dialog writes the user's choices into Printer, so that same object is what gets
      // returned.
      QPrintDialog Dialog(Printer.get(), this);
      if (Dialog.exec() != QDialog::Accepted)
        return nullptr;
      return Printer;
    }
    if (PresentMessage(this, QStringLiteral("Print"),
                       QStringLiteral("The print system is not answering, so the agreement cannot go to a printer "
                                      "now. Print it to a PDF file instead?"),
                       TMessageIcon::Question, TMessageButtons::YesNo) != TMessageAnswer::Yes)
      return nullptr;
    const std::optional<TFileChoice> File = FileChooser().Choose({.Owner = this,
                                                                  .Title = QStringLiteral("Print to PDF file"),
                                                                  .Filter = QStringLiteral("PDF (*.pdf)|*.pdf"),
                                                                  .FileName = QStringLiteral("Licence.pdf"),
                                                                  .Kind = TFileDialogKind::Save});
    if (!File)
      return nullptr;
    std::unique_ptr<QPrinter> Printer = NewPrintDevice();
    // With an output file name set, the printer writes to that file instead of a device.
    Printer->setOutputFileName(File->FileName);
    return Printer;
  };
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(btnPrint);
  Buttons->addWidget(btnOk);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(memLegal, 1);
  Column->addLayout(Buttons);
  resize(560, 480);
  connect(btnPrint, &QPushButton::clicked, this, &TfrmLegal::btnPrintClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// A cancelled print dialog, a declined PDF question, a cancelled file choice and an empty
// ChosenPrinter all end here as null, and nothing is printed.
void TfrmLegal::btnPrintClick()
{
  const std::unique_ptr<QPrinter> Printer = ChosenPrinter ? ChosenPrinter() : nullptr;
  if (!Printer)
    return;
  Printer->setDocName(LicenceTitle);
  memLegal->document()->print(Printer.get());
}
